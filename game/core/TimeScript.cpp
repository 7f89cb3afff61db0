#include "game/core/TimeScript.hpp"

#include "engine/ui/Widgets.hpp"
#include "game/core/Layers.hpp"
#include "game/core/MainControl.hpp"

namespace rudire {

void TimeScript::Awake() {
    DisplayTxt = GetComponent<engine::Text>();
}

void TimeScript::Update() {
    const MainControl& hub = *MainControl::MCtrl;
    // Microwave displays are told by their layer: no suffix, and dark once the lights are out.
    const bool suffixless = gameObject().layer == layers::kPassedOver;
    if (Active) DisplayTxt->text = suffixless ? hub.TimeStringNoEnding : hub.TimeString;
    if (hub.LightsOut && suffixless) DisplayTxt->text.clear();
}

}  // namespace rudire
