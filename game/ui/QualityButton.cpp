#include "game/ui/QualityButton.hpp"

#include "engine/core/Engine.hpp"
#include "game/core/MainControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire {

void QualityButton::QualitySwitch() {
    MainControl& hub = *MainControl::MCtrl;
    hub.TrackPlayer->PlayBeep(hub.TrackPlayer->Menuing2);
    thisTxt = GetComponentInChildren<engine::Text>();
    ButtonName = thisTxt->text;
    // Counts the names that differ, so a label that matches none leaves the level alone.
    int level = 0;
    for (const std::string& name : SettingNames) {
        if (name != ButtonName) {
            ++level;
        } else {
            engine::QualitySettings::SetQualityLevel(level);
        }
    }
    hub.DC->QBRepaint();
}

void QualityButton::Start() {
    SettingNames = engine::QualitySettings::names();
}

}  // namespace rudire
