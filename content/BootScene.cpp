/*
 * Fills the given scene with a single object that carries the scene loader component.
 */
#include "content/BootScene.hpp"

#include "engine/core/Scene.hpp"
#include "game/scenes/SceneLoaderScript.hpp"

namespace rudire::content {

void BuildBootScene(engine::Scene& scene) {
    scene.CreateObject("SceneLoader").AddComponent<SceneLoaderScript>();
}

}  // namespace rudire::content
