#pragma once
#include "engine/core/GameObject.hpp"

namespace rudire {
class DialogControl;
}

namespace rudire::content {

// The title and the menus on the dialogue box's canvas: the title, the main menu with its star,
// the controls and settings screens with their back button and the pause menu, each widget bound
// to its menu component. Adds the scene director that runs the title and the event system that
// takes the menus' presses.
void BuildTitleMenus(engine::GameObject& canvas, DialogControl& dc);

}  // namespace rudire::content
