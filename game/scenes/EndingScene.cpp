/*
 * Plays the ending as one long sequence: Rudire walks to the closet, the intruder comes out, they
 * talk, the house is rearranged behind a black screen, they talk again, and he leaves while she
 * goes to bed. The scene drives both characters by setting GoToPosition and calling NewPosition,
 * and turns her with a TurningScript it adds on the way. Timing rests on fixed waits, except for
 * the clicks and the fades. Control is not handed back; the sequence ends by saving completion and
 * reloading the scene.
 */
#include "game/scenes/EndingScene.hpp"

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavObstacle.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "game/core/MainControl.hpp"
#include "game/core/SaveDataScript.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/scenes/CutsceneLines.hpp"
#include "game/scenes/CutsceneSteps.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/world/ClosetDoorScript.hpp"
#include "game/world/CutsceneCharacter.hpp"
#include "game/world/DoorScript.hpp"
#include "game/world/MoveTowardsScript.hpp"
#include "game/world/StageMarks.hpp"
#include "game/world/TrackPlayerScript.hpp"
#include "game/world/TurningScript.hpp"
#include "game/world/UnsetMarker.hpp"

namespace rudire {

namespace {

using engine::EndOfFrame;
using engine::Seconds;
using engine::Vector3;

// Set on the intruder's agent after his first destination is given, and not changed again in this
// scene.
constexpr float kApproachSpeed = 1.5f;

using Said = CutsceneSteps::Said;

std::vector<Said> FirstConversation(const EndingLines& say) {
    return {{say.CaughtYou},         {say.Dots},
            {say.WaitAMinute},       {say.NotTheMan},
            {say.What, "Rudire"},    {say.SupposedToBeHere, "???"},
            {say.Address},           {say.OtherNumber, "Rudire"},
            {say.WrongHouse, "???"}, {say.ExplainYourself, "Rudire"}};
}

// Ambiance comes back as he begins.
std::vector<Said> SecondConversation(const EndingLines& say, TrackPlayerScript& bank) {
    return {{.text = say.Commune, .with = [&bank] { bank.AmbianceIndexNo = 0; }},
            {say.Tree},
            {say.Sacred},
            {say.CutAnyway},
            {say.ReadyToFight},
            {say.ElderHeldBack},
            {.text = say.TrackedDown, .name = "Daduzo"},
            {say.OnlyToScare},
            {say.WrongAddress},
            {say.Sorry},
            {say.MustFindHim},
            {say.AreYouMad, "Rudire"},
            {say.Huh, "Daduzo"},
            {say.NoBarging, "Rudire"},
            {say.GetHurt},
            {say.WhatAboutHim, "Daduzo"},
            {say.ForgetHim, "Rudire"},
            {say.TooYoung},
            {say.NotTheLaw},
            {say.RightWay},
            {say.WrongWay},
            {say.Enough},
            {say.LetMeSleep},
            {say.NeverAgain},
            {say.Thanks, "Daduzo"}};
}

// Clears both the target to look at and the angles to turn to, but keeps the component, so the
// scene can give it a new target later, as it does when he walks away.
void Idle(TurningScript& turning) {
    turning.lookAtTarget = {};
    turning.EulerLerpVector = kUnsetMarker;
}

// Behind the black screen: the house lit, the two of them face to face outside her room.
void SetTheLitScene(MainControl& hub, ControllerMK& rudire, CutsceneCharacter& guy,
                    TurningScript* turning) {
    // The order for each of the two is the same: warp, set the facing, then make the reached
    // position the destination, so that no goal from the dark scene is left to walk to.
    for (const engine::Ref<engine::Light>& light : hub.MainLights)
        light->SetEnabled(true);
    if (turning) Idle(*turning);
    rudire.PlayerNMA->Warp(house::kRudireInTheLight);
    rudire.transform().SetEulerAngles({0, 90, 0});
    rudire.GoToPosition = rudire.transform().position();
    rudire.AC->SetAnimationSet(rudire.DefaultAC);
    rudire.HeldCandle->SetActive(false);
    guy.NMA->Warp(house::kIntruderInTheLight);
    guy.transform().SetEulerAngles({0, -90, 0});
    guy.GoToPosition = guy.transform().position();
    guy.StepMute = false;
}

}  // namespace

engine::Sequence EndingScene(SceneControl& director, DialogControl& dc) {
    MainControl& hub = *MainControl::MCtrl;
    CutsceneSteps steps(hub, dc);
    const EndingLines& say = director.Lines->Ending;
    TrackPlayerScript& bank = *hub.TrackPlayer;
    ControllerMK& rudire = *hub.ActiveController;
    CutsceneCharacter& guy = *director.TheGuy;
    DoorScript& bedroomDoor = *director.RudireDoor;

    co_await Seconds{0.1f};

    bank.AmbianceIndexNo = -1;
    hub.Cutscene = true;
    engine::Transform& CamTarget = steps.CreateCameraTarget();
    // The target starts at her camera position and is parented to her, so it travels along as she
    // walks to the closet. Its angles are then set relative to her, first 15 and later -33 degrees
    // of pitch.
    CamTarget.SetPosition(rudire.CameraLatchPositional);
    CamTarget.SetParent(&rudire.transform(), true);
    steps.Speeds(999, 0.8f);
    CamTarget.SetLocalEulerAngles({15, 0, 0});
    rudire.ActiveNMA = true;
    co_await EndOfFrame{};

    co_await EndOfFrame{};

    rudire.GoToPosition = house::kBeforeTheCloset;
    // The agent stops steering her rotation before the TurningScript is added, so the two do not
    // both turn her. It gets the rotation back before her walk to bed.
    rudire.PlayerNMA->updateRotation = false;
    rudire.NewPosition();
    // Held as a Ref, since the component may be gone by the time it is needed again; each later
    // use tests it first.
    engine::Ref<TurningScript> RudireTurning = rudire.gameObject().AddComponent<TurningScript>();
    RudireTurning->turnSpeed = 3;
    RudireTurning->EulerLerpVector = {0, 90, 0};
    co_await Seconds{2};

    director.TheCloset->Open = true;
    bedroomDoor.DoorOpen = false;
    bedroomDoor.SoundMute = true;
    steps.PlaySound(bank.DoorOpen, 0.8f);
    // He is placed, turned and given his own position as destination while still inactive, so he
    // appears already standing in the closet with nowhere to go.
    guy.transform().SetPosition(house::kInsideTheCloset);
    guy.transform().SetEulerAngles({0, -90, 0});
    guy.GoToPosition = guy.transform().position();
    guy.gameObject().SetActive(true);
    co_await EndOfFrame{};

    co_await EndOfFrame{};

    guy.AC->SetTrigger("Ending");
    co_await Seconds{1};

    guy.AC->SetTrigger("Get Up");
    co_await Seconds{0.2f};

    steps.PlaySound(bank.CaughtSound, 0.9f);
    steps.PlaySound(bank.LightsOut1, 0.1f);
    guy.GoToPosition = house::kOutOfTheCloset;
    guy.NewPosition();
    guy.NMA->speed = kApproachSpeed;
    guy.StepMute = true;
    co_await Seconds{0.65f};

    CamTarget.SetLocalEulerAngles({-33, 0, 0});
    co_await Seconds{4.25f};

    // Taken off her before the new pose is set; otherwise the later warp into the lit scene would
    // drag the camera target along with her.
    CamTarget.SetParent(nullptr, true);
    steps.Speeds(1, 1);
    steps.CameraTo({6.626032f, 2.49f, -32.85932f}, {-17.773f, 50.416f, 0});
    co_await Seconds{0.25f};

    co_await steps.Conversation("???", FirstConversation(say));
    co_await Seconds{0.75f};

    // Returns once the screen counts as black, so the door, the lights and both warps below happen
    // out of sight.
    co_await steps.FadeToBlack(5);
    bedroomDoor.DoorOpen = true;
    co_await Seconds{1};

    SetTheLitScene(hub, rudire, guy, RudireTurning.get());
    steps.CameraTo({-1.068886f, 1.928844f, -33.06482f}, {-9.695f, 74.172f, 0});
    // With position and rotation speeds at 1, the camera would still be gliding from the old view
    // as the screen cleared; the cut puts it there while all is black.
    steps.Snap();
    co_await Seconds{1};

    // The view rises back to the target from half a unit below.
    hub.MainCam->transform().SetPosition(hub.MainCam->transform().position() - Vector3{0, 0.5f, 0});
    hub.CamPositionLerpSpeed = 1;
    // No speed is given, so the screen clears at the 5 set by FadeToBlack.
    steps.FadeIn();
    co_await steps.UntilClear();
    co_await Seconds{1.6f};

    co_await steps.Conversation("???", SecondConversation(say, bank));
    co_await Seconds{0.75f};

    steps.CameraTo({-1.885172f, 2.158181f, -32.09964f}, {-2.991f, 125.05f, 0});
    co_await Seconds{0.2f};

    // From here the target itself glides, about 6.2 units from the pose just set, and the camera
    // follows it. The same component is given a new destination for the last shot, so the
    // reference must stay valid until then.
    auto& TempMTS = CamTarget.gameObject().AddComponent<MoveTowardsScript>();
    TempMTS.TargetPosition = {-0.2176346f, 1.973746f, -26.12823f};
    TempMTS.MoveSpeed = 4;
    CamTarget.SetEulerAngles({5.431f, 170.77f, 0});
    steps.Speeds(1, 0.4f);
    co_await Seconds{0.5f};

    guy.GoToPosition = house::kUpTheHallway;
    guy.NewPosition();
    // She turns to follow him as he walks off; the fixed yaw was already cleared when the lit
    // scene was set.
    if (RudireTurning) {
        RudireTurning->lookAtTarget = guy.transform();
        RudireTurning->turnSpeed = 3;
    }
    co_await Seconds{5.5f};

    guy.StepMute = true;
    // The turning is idled first and the agent's rotation restored next, so that she faces along
    // her way on the walk to the bedside.
    if (RudireTurning) Idle(*RudireTurning);
    rudire.PlayerNMA->updateRotation = true;
    rudire.GoToPosition = house::kBedside;
    rudire.NewPosition();
    bedroomDoor.GetComponent<engine::NavObstacle>()->SetEnabled(true);
    TempMTS.TargetPosition = {-3.255932f, 1.813811f, -33.10185f};
    TempMTS.MoveSpeed = 3;
    CamTarget.SetEulerAngles({4.137f, 102.48f, 5});
    steps.Speeds(0.9f, 0.25f);
    co_await Seconds{1};

    bank.AmbianceIndexNo = -1;
    // FadeOut and not FadeToBlack, because her steps are to be muted 1.25 seconds into the fade;
    // the wait for black follows and ends at once if the screen is already out.
    steps.FadeOut(1);
    co_await Seconds{1.25f};

    rudire.StepMute = true;
    co_await steps.UntilBlack();
    co_await Seconds{1.25f};

    // The flag is set before DataSave so that the save can take it in, and the reload comes two
    // frames later.
    hub.xGameComplete = true;
    hub.SDS->DataSave();
    co_await EndOfFrame{};

    co_await EndOfFrame{};

    steps.ReloadScene();
}

}  // namespace rudire
