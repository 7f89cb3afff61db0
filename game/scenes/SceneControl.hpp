#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"

namespace engine {
class Animator;
}

namespace rudire {

class CutsceneCharacter;
class ClosetDoorScript;
class DialogControl;
class DoorScript;
struct CutsceneLines;

// The scene director: runs the title screen, watches the skip key during the intro, swings the
// front door open when told, and carries the night's cutscenes. Registers itself on the hub at
// start.
class SceneControl : public engine::Cloneable<SceneControl> {
    engine::Ref<DialogControl> thisDC;

public:
    engine::Ref<CutsceneCharacter> TheGuy;
    int IncorrectRoomNo = -1;
    engine::Ref<engine::Transform> FrontDoor;
    bool DoorOpen = false;
    engine::Ref<ClosetDoorScript> TheCloset;
    engine::Ref<DoorScript> RudireDoor;
    engine::Ref<engine::Animator> EntityArm;
    bool CanSkip = false;
    bool ShowSkipPrompt = false;
    engine::Ref<engine::GameObject> skipp;
    // What the cutscenes say; the scene supplies it.
    std::shared_ptr<const CutsceneLines> Lines;

    // Called back when a rewarded video closes; only reports how it went.
    void CompleteMethod(bool completed, const std::string& advertiser);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

protected:
    engine::Sequence MakeSequence(std::string_view name) override;

private:
    engine::Sequence TitleScreen();
    engine::Sequence ShowSkipTimer();

    void SkipIntro();
};

}  // namespace rudire
