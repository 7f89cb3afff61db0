#pragma once

namespace rudire {

// The settings that outlive a run, as the settings file holds them.
struct SavedData {
    float GlobalMouseSensitivity = 0;
    float GlobalAmbientVol = 0;
    float GlobalSoundVol = 0;
    bool xGameComplete = false;
};

}  // namespace rudire
