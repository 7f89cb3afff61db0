/*
 * Initializes advertising in Awake, before Start shows the banner and leaves the scene.
 */
#include "game/scenes/SceneLoaderScript.hpp"

#include "engine/core/Engine.hpp"
#include "engine/platform/Ads.hpp"

namespace rudire {

engine::Ref<SceneLoaderScript> SceneLoaderScript::instance;

void SceneLoaderScript::Awake() {
    engine::Advertisement::Initialize();
    if (!instance) instance = this;
}

void SceneLoaderScript::Start() {
    engine::Advertisement::ShowBanner(engine::BannerPosition::Top, engine::BannerSize::Smart);
    // From build index 0 this loads 1, so build order decides what follows.
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex() + 1);
}

}  // namespace rudire
