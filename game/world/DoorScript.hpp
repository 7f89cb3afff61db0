#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class AudioSource;
}

namespace rudire {

// A door leaf that eases toward its wanted state, with a sound each time that state changes;
// the player's click and the cutscenes flip it.
class DoorScript : public engine::Cloneable<DoorScript> {
public:
    engine::Quaternion DefaultRotation{1, 0, 0, 0};
    engine::Quaternion OpenRotation{1, 0, 0, 0};
    // Absolute, not relative to the rest rotation.
    engine::Vector3 OpenEulerAngle{0, 0, 0};
    bool DoorOpen = false;
    float OpeningSpeed = 2;
    float DefaultSpeed = 0;
    bool LastDoorState = false;
    engine::Ref<engine::AudioSource> thisAS;
    bool SoundMute = false;

    void Start() override;
    void Update() override;

private:
    void RestoreSpeed();
    void Swing();
    void SoundChange() const;
};

}  // namespace rudire
