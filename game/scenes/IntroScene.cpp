/*
 * Plays the opening of the night as a single sequence, moving Rudire, the gift, the arm and the
 * camera target through timed steps, with conversations that wait for clicks. Her character body
 * is off throughout, and the nav agent moves her from the fall until just before the end. The gift
 * comes from the rooms script and has to exist before the skip is offered. Skipping is allowed
 * from then until the gift is about to be untied, and control returns in the last step.
 */
#include "game/scenes/IntroScene.hpp"

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/BlinkScript.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/CutsceneLines.hpp"
#include "game/scenes/CutsceneSteps.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/world/DoorScript.hpp"
#include "game/world/MoveTowardsScript.hpp"
#include "game/world/PositionalLerpScript.hpp"
#include "game/world/StageMarks.hpp"
#include "game/world/TrackPlayerScript.hpp"
#include "game/world/TurningScript.hpp"

namespace rudire {

namespace {

using Said = CutsceneSteps::Said;
using engine::EndOfFrame;
using engine::Seconds;
using engine::Vector3;

// Measured in three dimensions, so a difference in height between her and the mark counts too.
constexpr float kCloseEnough = 0.75f;
// Counted in frames, not seconds: 500 frames are about 8.3 seconds at 60 frames a second and half
// that at 120.
constexpr int kWalkFrames = 500;
constexpr Vector3 kTagInHand{0.00032f, -0.00161f, -0.00397f};

// The note's object is switched together with the gift's, so that neither is left showing without
// the other.
void ShowGift(GiftScript& gift, bool shown) {
    gift.NoteTxt->gameObject().SetActive(shown);
    gift.gameObject().SetActive(shown);
}

// The body is switched off before she is put in the chair and stays off until the end of the
// scene, so it has no part in the positions written directly or in the agent's walk.
void FallAsleep(ControllerMK& rudire) {
    rudire.CC->SetEnabled(false);
    rudire.transform().SetPosition(house::kRudireChair);
    rudire.transform().SetEulerAngles({0, 0, 0});
    rudire.AC->SetTrigger("Asleep");
    rudire.Blink->Asleep = true;
    rudire.SleepZs->Play();
}

// NewPosition takes no argument, so the destination has to be in GoToPosition before the call.
void WalkTo(ControllerMK& rudire, const Vector3& from, const Vector3& to) {
    rudire.PlayerNMA->Warp(from);
    rudire.GoToPosition = to;
    rudire.NewPosition();
}

// The last transform of that name under the arm, itself included, in hierarchy order.
engine::Transform* FindHand(engine::GameObject& arm) {
    // The loop runs on after a match, so a later "hand.L" replaces an earlier one. The result is
    // null when there is none.
    engine::Transform* hand = nullptr;
    for (engine::Transform* t : arm.GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject().name == "hand.L") hand = t;
    return hand;
}

// The tag goes with the hand, easing into its fingers with its own turn kept.
void HandTheTagOver(engine::Transform& tag, engine::GameObject& arm) {
    // Parented first, because localEulerAngles is read afterwards and must be relative to the
    // hand: it is the turn that the lerp is told to keep.
    tag.SetParent(FindHand(arm), true);
    auto& lerp = tag.gameObject().AddComponent<PositionalLerpScript>();
    lerp.TargetPosition = kTagInHand;
    lerp.RotationEuler = tag.localEulerAngles();
    lerp.LocalMove = true;
}

}  // namespace

engine::Sequence IntroScene(SceneControl& director, DialogControl& dc) {
    MainControl& hub = *MainControl::MCtrl;
    CutsceneSteps steps(hub, dc);
    const IntroLines& say = director.Lines->Intro;
    ControllerMK& rudire = *hub.ActiveController;
    TrackPlayerScript& bank = *hub.TrackPlayer;

    steps.TakeControl();
    co_await EndOfFrame{};

    FallAsleep(rudire);
    // InitialClue is set elsewhere and may still be null here. IntroSkip dereferences it without a
    // test, so CanSkip is raised only after this wait.
    while (!hub.RMS->InitialClue)
        co_await EndOfFrame{};
    co_await Seconds{0.6f};
    GiftScript& gift = *hub.RMS->InitialClue;

    director.CanSkip = true;
    director.StartSequence("ShowSkipTimer");
    co_await Seconds{0.75f};

    ShowGift(gift, false);
    steps.CreateCameraTarget();
    steps.CameraTo({-0.8485117f, 1.292074f, -33.26529f}, {-5.329f, 161.058f, 0});
    steps.Speeds(0.75f, 0.7f);
    co_await Seconds{6.25f};

    steps.Shake(0.4f);
    steps.PlaySound(bank.IntroNoises3, 1);
    co_await Seconds{2};

    steps.Shake(0.4f);
    steps.PlaySound(bank.IntroNoises2, 0.7f);
    co_await Seconds{2};

    rudire.SleepZs->Stop();
    rudire.AC->SetBool("Chair Fall", true);
    steps.Shake(0.5f);
    steps.PlaySound(bank.IntroNoises1, 1);
    steps.PlaySound(bank.IntroNoises2, 0.1f);
    co_await Seconds{2.2f};

    steps.CameraTo({1.211765f, 1.819442f, -34.27975f}, {-6.704f, 166.111f, 0});
    steps.Speeds(2, 2);
    rudire.Blink->Asleep = false;
    rudire.transform().SetPosition(house::kBesideTheChair);
    rudire.ActiveNMA = true;
    rudire.AC->SetBool("Chair Fall", false);
    // The box is opened by hand and not through Conversation, to fit the drop sound in before the
    // first line: 0.25 and 0.55 seconds make a pause of 0.8, close to the usual 0.75.
    steps.Speaker("Rudire");
    co_await Seconds{0.25f};

    steps.PlaySound(bank.Drop, 1);
    co_await Seconds{0.55f};

    // The camera moves in with the last line, as she remembers the house has no guests tonight.
    const std::vector<Said> woken{
        {say.WhoIsThere},
        {say.ThrowOut},
        {say.SpoiledNap},
        {say.Wait},
        {.text = say.NoGuests, .with = [&] {
             steps.Speeds(4, 4);
             steps.CameraTo({0.03921294f, 1.633281f, -34.84158f}, {41.597f, -1.375f, 0});
         }}};
    co_await steps.Say(woken);
    co_await Seconds{2};

    director.RudireDoor->DoorOpen = true;
    WalkTo(rudire, house::kBedroomDoorStep, house::kFootOfHallway);
    steps.CameraTo({0.4640985f, 1.945127f, -30.99773f}, {3.782f, 156.761f, 0});
    steps.Speeds(0.85f, 0.85f);
    co_await Seconds{0.5f};

    // The walk is bounded, so a blocked path cannot hold the night up.
    int Failsafe = kWalkFrames;
    // Ends within 0.75 of the mark or after 500 frames, whichever comes first. She is not moved
    // onto the mark afterwards, so the scene goes on from wherever she has got to.
    while (glm::distance(rudire.transform().position(), rudire.GoToPosition) > kCloseEnough &&
           Failsafe > 0) {
        co_await EndOfFrame{};
        --Failsafe;
    }
    // From here the TurningScript sets her facing, so the agent must stop turning her. She faces
    // yaw 0 for the warning and is sent round to 180 when the gift appears.
    rudire.PlayerNMA->updateRotation = false;
    engine::Ref<TurningScript> RudireTurning = rudire.gameObject().AddComponent<TurningScript>();
    RudireTurning->PlayerAutoReset = true;
    RudireTurning->turnSpeed = 3;
    RudireTurning->EulerLerpVector = {0, 0, 0};
    const std::vector<Said> warning{{say.Listen}, {say.ToBed}, {say.StayOrGo}, {say.Trouble}};
    co_await steps.Conversation("Rudire", warning);
    co_await Seconds{0.75f};

    ShowGift(gift, true);
    steps.CameraTo({0.09245253f, 2.29747f, -31.4114f}, {12.032f, 164.668f, 0});
    // Tested because the component may have been removed during the conversation, which lasts as
    // long as the player takes to click.
    if (RudireTurning) RudireTurning->EulerLerpVector = {0, 180, 0};
    steps.PlaySound(bank.IntroGiftPlace, 0.3f);
    steps.PlaySound(bank.Drop, 0.4f);
    co_await Seconds{1.9f};

    co_await Seconds{0.1f};

    steps.CameraTo({0.5209308f, 1.52233f, -32.98061f}, {14.095f, 168.278f, 0});
    steps.Speeds(2, 2);
    co_await Seconds{2};

    const std::vector<Said> refusal{{say.NobodysFool}, {say.WontOpen}};
    co_await steps.Conversation("Rudire", refusal);
    co_await Seconds{0.75f};

    engine::GameObject& arm = director.EntityArm->gameObject();
    steps.CameraTo({0.4919443f, 1.190156f, -33.07161f}, {-19.079f, 155.798f, 0});
    steps.Speeds(1, 1);
    arm.SetActive(true);
    // Detached once active, so that the glide alone moves it and its former parent no longer
    // carries it along.
    arm.transform().SetParent(nullptr, true);
    auto& glide = arm.AddComponent<MoveTowardsScript>();
    glide.TargetPosition = house::kArmReach;
    glide.MoveSpeed = 0.75f;
    co_await Seconds{2.6f};

    steps.CameraTo({-0.1967115f, 1.967683f, -31.43955f}, {10.141f, 164.392f, 0});
    steps.Speeds(1, 1);
    co_await Seconds{0.4f};

    // The skip is closed before the gift opens: IntroSkip starts PresentOpenCoroutine as well, and
    // a skip after this point would start it a second time.
    director.CanSkip = false;
    director.EntityArm->SetTrigger("Untie");
    co_await Seconds{0.1f};

    gift.StartSequence("PresentOpenCoroutine");
    co_await Seconds{0.9f};

    HandTheTagOver(*gift.InitialTag, arm);
    co_await Seconds{2};

    // The arm, and the glide added to it, must not be used past this call.
    engine::Destroy(arm);
    const std::vector<Said> tagTaken{{say.Silence}, {say.Shoot}};
    co_await steps.Conversation("Rudire", tagTaken);
    co_await Seconds{0.75f};

    // The camera target takes the same place and facing that the skip gives the camera directly.
    // Two seconds at speed 4 bring the view there, so it does not jump when the cutscene flag
    // drops.
    steps.CameraTo(rudire.CameraLatchPositional, rudire.transform().eulerAngles());
    steps.Speeds(4, 4);
    co_await Seconds{2};

    // The agent lets go before the body is switched on, so the two do not move her at once; two
    // frames pass before the player gets control.
    rudire.ActiveNMA = false;
    rudire.CC->SetEnabled(true);
    co_await EndOfFrame{};

    co_await EndOfFrame{};

    steps.HandBack();
}

}  // namespace rudire
