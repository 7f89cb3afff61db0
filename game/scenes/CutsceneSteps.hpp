#pragma once
#include <string_view>

#include "engine/audio/Audio.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Sequence.hpp"

namespace engine {
class Transform;
}

namespace rudire {

class DialogControl;
class MainControl;
class TrackPlayerScript;

// The moves the cutscenes are written in: taking control, the camera target and its speeds,
// shakes, speakers, lines, the click wait and closing the dialogue box. Each call is one action;
// the waits between them stay in the cutscene's own steps.
class CutsceneSteps {
public:
    enum class Beep { No, Yes };

    CutsceneSteps(MainControl& hub, DialogControl& dc);

    void TakeControl();
    void HandBack();

    // A new empty object at the scene root, which the hub's camera follows from now on.
    engine::Transform& CreateCameraTarget();
    void CameraTo(const engine::Vector3& position, const engine::Vector3& euler);
    // A cut: the main camera takes the target's pose at once.
    void Snap();
    void Speeds(float position, float rotation);
    void Shake(float seconds);

    // Opens the box for the speaker; "" is the narrator, without a portrait.
    void Speaker(std::string_view name);
    // The shown name and its portrait only.
    void SwitchSpeaker(std::string_view name);
    // The shown name alone; the portrait stays.
    void SwitchName(std::string_view name);
    void Line(std::string_view text, Beep beep);
    void NarrationLine(std::string_view text, Beep beep);
    void CloseBox();

    // Holds until the primary button is released over a finished line while not paused; goes
    // on in that same frame.
    engine::Until Click() const;
    void PlaySound(const engine::AudioClipPtr& clip, float volumeFactor);
    // The night starts over: the active scene is loaded again at the end of the frame.
    void ReloadScene();

    engine::Transform& cameraTarget() const { return *target_; }

private:
    void MenuBeep();

    MainControl& hub_;
    DialogControl& dc_;
    TrackPlayerScript& bank_;
    engine::Ref<engine::Transform> target_;
};

}  // namespace rudire
