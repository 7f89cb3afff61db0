#pragma once
#include "engine/core/Scene.hpp"

namespace rudire {
class MainControl;
}

namespace rudire::content {

// The night: the hub with the settings file, the sound bank and the dialogue box canvas, the
// house with its guest rooms, Rudire, the intruder, the puzzle and the scene director.
void BuildMainScene(engine::Scene& scene);

// The hub as the main scene holds it: settings, sound bank, the dialogue box canvas with the
// title, menus and HUD, and the scene director.
MainControl& BuildHub(engine::Scene& scene);

}  // namespace rudire::content
