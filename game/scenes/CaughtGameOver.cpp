/*
 * Plays the scene that follows a wrong gift, from the fade to black to the aftermath. GiftScript
 * stores the room number in the director before it asks for the sequence of this name. Behind the
 * black screen the doors, both characters and the camera are set up in that room; then the picture
 * returns and the intruder walks up to her. The steps share the hub's camera and cutscene state,
 * so their order matters.
 */
#include "game/scenes/CaughtGameOver.hpp"

#include <string_view>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/CutsceneLines.hpp"
#include "game/scenes/CutsceneSteps.hpp"
#include "game/scenes/GameOverAftermath.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/CutsceneCharacter.hpp"
#include "game/world/DoorScript.hpp"
#include "game/world/StandPoint.hpp"
#include "game/world/TrackPlayerScript.hpp"
#include "game/world/TurningScript.hpp"

namespace rudire {

namespace {

using engine::EndOfFrame;
using engine::Seconds;

// About five seconds at 60 frames a second.
constexpr int kApproachFrames = 300;
constexpr float kReach = 1.8f;
constexpr float kCandleNudge = 0.33f;

// The mute is set before the door opens, so the opening is already silent.
void OpenSilently(DoorScript& door) {
    door.SoundMute = true;
    door.DoorOpen = true;
}

void Place(engine::Transform& who, const engine::Transform& spot) {
    who.SetPosition(spot.position());
    who.SetRotation(spot.rotation());
}

void PlaceRudire(ControllerMK& rudire, const StandPoint& spot) {
    // The body is off while the transform is set, so it takes no part in the jump.
    rudire.CC->SetEnabled(false);
    Place(rudire.transform(), spot.transform());
    rudire.CC->SetEnabled(true);
}

// She lets go of the candle: it falls from her hand as a body of its own.
void DropCandle(engine::GameObject& candle) {
    candle.transform().SetParent(nullptr, true);
    auto& body = candle.AddComponent<engine::Rigidbody>();
    // Continuous detection keeps a small falling body from passing through thin floors between
    // steps.
    body.collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
    // A velocity change ignores mass, so the candle gets 0.33 units a second along its own right
    // axis whatever it weighs.
    body.AddForce(candle.transform().right() * kCandleNudge, engine::ForceMode::VelocityChange);
}

}  // namespace

engine::Sequence CaughtGameOver(SceneControl& director, DialogControl& dc) {
    MainControl& hub = *MainControl::MCtrl;
    CutsceneSteps steps(hub, dc);
    const CaughtLines& say = director.Lines->Caught;
    TrackPlayerScript& bank = *hub.TrackPlayer;
    ControllerMK& rudire = *hub.ActiveController;
    CutsceneCharacter& guy = *director.TheGuy;
    // IncorrectRoomNo must already be a valid room index: the cast would turn -1 into a huge one,
    // and the subscript is used as it is.
    RoomScript& room = *hub.RMS->AllRooms[static_cast<size_t>(director.IncorrectRoomNo)];

    bank.AmbianceIndexNo = -1;
    co_await steps.FadeToBlack(7);
    OpenSilently(*room.MainDoor);
    OpenSilently(*room.BathroomDoor);
    co_await Seconds{1};

    PlaceRudire(rudire, *room.RudirePoint);
    Place(guy.transform(), room.EntityPoint->transform());
    // His goal is his own spot, so he stands still until the approach begins.
    guy.GoToPosition = guy.transform().position();
    guy.gameObject().SetActive(true);
    hub.Cutscene = true;
    hub.CamPositionLerpSpeed = 999;
    hub.CamRotationLerpSpeed = 999;
    hub.CutsceneCameraTarget = guy.CameraLatch;
    // Set directly as well as through the target, so the camera is in place before the fade-in.
    hub.MainCam->transform().SetPosition(guy.CameraLatch->position());
    hub.MainCam->transform().SetRotation(guy.CameraLatch->rotation());
    co_await Seconds{0.25f};

    steps.FadeIn();
    co_await Seconds{0.5f};

    auto& turning = rudire.gameObject().AddComponent<TurningScript>();
    turning.turnSpeed = 7;
    turning.lookAtTarget = guy.transform();

    co_await steps.UntilClear();

    steps.PlaySound(bank.CaughtSound, 1);
    co_await Seconds{0.25f};

    // This is her position at this moment; the loop below measures to that point, not to her.
    guy.GoToPosition = rudire.transform().position();
    guy.NewPosition();
    co_await Seconds{0.35f};

    rudire.AC->SetTrigger("Ready");
    if (rudire.HeldCandle->activeSelf()) DropCandle(*rudire.HeldCandle);
    int Failsafe = kApproachFrames;

    // Bounded, so that an intruder who cannot reach her still ends the night.
    while (glm::distance(guy.transform().position(), guy.GoToPosition) > kReach) {
        co_await EndOfFrame{};
        // Counting down from 300, the loop gives up after the 300th wait.
        if (--Failsafe < 1) break;
    }
    guy.StepMute = true;
    dc.ScreenOut();
    co_await Seconds{1.75f};

    // The views do not own their text, so the director's lines must outlive the aftermath.
    const std::vector<std::string_view> story{say.Silence, say.Dots,   say.Hospital, say.CarriedOn,
                                              say.Cane,    say.Doctor, say.Christmas};
    co_await GameOverAftermath(steps, say.ClosesIn, say.Thud, story);
}

}  // namespace rudire
