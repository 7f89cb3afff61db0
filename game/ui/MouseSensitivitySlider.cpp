/*
 * Ties a settings slider to one float in the hub, chosen by SliderID. Showing the slider loads the
 * hub's value into it, and EditMS writes the slider's value back.
 */
#include "game/ui/MouseSensitivitySlider.hpp"

#include "game/core/MainControl.hpp"

namespace rudire {

namespace {

float* BoundSetting(MainControl& hub, int id) {
    switch (id) {
        case 0:
            return &hub.GlobalMouseSensitivity;
        case 1:
            return &hub.GlobalSoundVol;
        case 2:
            return &hub.GlobalAmbientVol;
        default:
            return nullptr;
    }
}

}  // namespace

void MouseSensitivitySlider::EditMS() {
    if (float* setting = BoundSetting(*MainControl::MCtrl, SliderID))
        *setting = thisSilder->value();
    StartingWait = false;
}

// Each showing of the settings screen starts the slider at the setting in force.
void MouseSensitivitySlider::OnEnable() {
    StartingWait = true;
    if (!thisSilder) thisSilder = GetComponent<engine::Slider>();
    if (!MainControl::MCtrl) return;
    const float* setting = BoundSetting(*MainControl::MCtrl, SliderID);
    if (!setting) return;
    thisSilder->SetValue(*setting);
    // Called directly, so StartingWait is cleared even if setting the value raised no change
    // event.
    EditMS();
}

}  // namespace rudire
