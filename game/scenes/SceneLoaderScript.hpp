#pragma once
#include "engine/core/Component.hpp"

namespace rudire {

// The boot scene's one component: starts the advertising, shows the banner and loads the next
// scene.
class SceneLoaderScript final : public engine::Cloneable<SceneLoaderScript> {
public:
    static engine::Ref<SceneLoaderScript> instance;
    bool InitialDestroy = false;

    void Awake() override;
    void Start() override;
};

}  // namespace rudire
