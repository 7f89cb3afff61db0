#include "game/world/TriggerAreaScript.hpp"

#include <algorithm>

#include "engine/physics/Collider.hpp"
#include "game/core/Layers.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"

namespace rudire {

void TriggerAreaScript::Start() {
    gameObject().layer = layers::kTriggers;
}

// Presence freezes while a dialogue, a gift or a cutscene has the player.
bool TriggerAreaScript::Recording() const {
    const MainControl& hub = *MainControl::MCtrl;
    return hub.PlayerControl && !hub.Cutscene && EnterTrigger;
}

void TriggerAreaScript::OnTriggerStay(engine::Collider& other) {
    if (!Recording()) return;
    ControllerMK* controller = other.GetComponent<ControllerMK>();
    if (controller && std::find(InArea.begin(), InArea.end(), controller) == InArea.end())
        InArea.emplace_back(controller);
}

// Any controller leaving empties the whole list.
void TriggerAreaScript::OnTriggerExit(engine::Collider& other) {
    if (!Recording()) return;
    if (other.GetComponent<ControllerMK>() && !InArea.empty()) InArea.clear();
}

}  // namespace rudire
