#pragma once
#include "engine/core/Component.hpp"

namespace engine {
class Text;
}

namespace rudire {

// A clock display: copies the night clock's text into its own text widget every frame.
class TimeScript final : public engine::Cloneable<TimeScript> {
public:
    engine::Ref<engine::Text> DisplayTxt;
    bool Active = true;

    void Awake() override;
    void Update() override;
};

}  // namespace rudire
