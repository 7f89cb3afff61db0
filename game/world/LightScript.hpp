#pragma once
#include "engine/core/Component.hpp"

namespace engine {
class Light;
}

namespace rudire {

// A room's ceiling light or its bathroom light, ramped toward its wanted state after every
// frame's updates; the owning room decides the state.
class LightScript final : public engine::Cloneable<LightScript> {
public:
    bool BathroomLight = false;
    engine::Ref<engine::Light> thisLight;
    bool LightActive = false;
    float DefaultIntensity = 0;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace rudire
