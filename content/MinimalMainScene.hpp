#pragma once
#include "engine/core/Scene.hpp"

namespace rudire::content {

// The main scene's core: the hub with the settings file and the sound bank, the dialogue box
// canvas with its screens and HUD, the scene director with the title, and the main camera.
void BuildMinimalMainScene(engine::Scene& scene);

}  // namespace rudire::content
