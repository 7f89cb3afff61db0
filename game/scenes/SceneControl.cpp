#include "game/scenes/SceneControl.hpp"

#include "game/core/MainControl.hpp"

namespace rudire {

void SceneControl::Start() { MainControl::MCtrl->SC = this; }

}  // namespace rudire
