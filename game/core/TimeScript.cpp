#include "game/core/TimeScript.hpp"

#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"

namespace rudire {

namespace {
// Microwave displays sit on this layer: no suffix, and dark once the lights are out.
constexpr int kSuffixlessLayer = 1;
}  // namespace

void TimeScript::Awake() {
    DisplayTxt = GetComponent<engine::Text>();
}

void TimeScript::Update() {
    const MainControl& hub = *MainControl::MCtrl;
    const bool suffixless = gameObject().layer == kSuffixlessLayer;
    if (Active) DisplayTxt->text = suffixless ? hub.TimeStringNoEnding : hub.TimeString;
    if (hub.LightsOut && suffixless) DisplayTxt->text.clear();
}

}  // namespace rudire
