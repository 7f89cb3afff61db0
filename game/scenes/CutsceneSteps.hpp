#pragma once
#include <functional>
#include <string_view>
#include <vector>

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
// shakes, the dialogue box and the screen fade. Each call is one action and the waits between
// them stay in the cutscene's own steps, but for the pieces that every cutscene plays the same
// way, which are sequences to await: a conversation, and the waits on the fade.
class CutsceneSteps {
public:
    // One line of a conversation.
    struct Said {
        std::string_view text;
        // A new speaker with it, name and portrait; or a new name alone, the portrait kept.
        std::string_view speaker = {};
        std::string_view name = {};
        // Done as the line comes, after the click that brings it: a camera move, a door.
        std::function<void()> with = {};
        // Done once the line has had its quarter second, as clicks begin to count.
        std::function<void()> then = {};
    };
    enum class Voice { Spoken, Narrated };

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
    // The lines in turn, the first at once, each later one on a click with the menu beep, every
    // one given a quarter second before a click counts; the last click closes the box.
    engine::Sequence Say(std::vector<Said> lines, Voice voice = Voice::Spoken);
    // Opens the box for the speaker ("" for the narrator, whose lines are in italics) and says
    // the lines after a pause.
    engine::Sequence Conversation(std::string_view speaker, std::vector<Said> lines);

    // The screen fades toward black or clear at the speed given, or at the one last set.
    void FadeOut(float speed);
    void FadeIn(float speed);
    void FadeIn();
    // Each ends at the first end of frame at which the screen counts as black, or as clear.
    engine::Sequence UntilBlack();
    engine::Sequence UntilClear();
    // Fades out and, once the screen counts as black, holds it fully black.
    engine::Sequence FadeToBlack(float speed);

    void PlaySound(const engine::AudioClipPtr& clip, float volumeFactor);
    // The night starts over: the active scene is loaded again at the end of the frame.
    void ReloadScene();

private:
    enum class Beep { No, Yes };

    void SayInTurn(const Said& said, Voice voice, Beep beep);
    // The shown name and its portrait only.
    void SwitchSpeaker(std::string_view name);
    // The shown name alone; the portrait stays.
    void SwitchName(std::string_view name);
    void Line(std::string_view text, Beep beep);
    void CloseBox();
    // Holds until the primary button is released over a finished line while not paused; goes
    // on in that same frame.
    engine::Until Click() const;
    void MenuBeep();
    TrackPlayerScript& Bank() const;

    MainControl& hub_;
    DialogControl& dc_;
    engine::Ref<engine::Transform> target_;
};

}  // namespace rudire
