/*
 * Moves the player, turns the camera and passes clicks on to doors, gifts and the closet. Update
 * reads input and settles who drives the body, FixedUpdate moves it and sounds the footsteps, and
 * LateUpdate places the camera once the frame's updates are done. All three branch on the hub's
 * PlayerControl, and input counts only for the hub's ActiveController. The character body and the
 * navigation agent take turns on one transform, so switching one on switches the other off.
 */
#include "game/player/ControllerMK.hpp"

#include <algorithm>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/core/Layers.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/BlinkScript.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/puzzle/PuzzleVocabulary.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/ClosetDoorScript.hpp"
#include "game/world/DoorScript.hpp"
#include "game/world/StageMarks.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire {

namespace {

constexpr int LayerBit(int layer) {
    return 1 << layer;
}
// The hover ray sees past opened gifts (1), Rudire herself (6) and trigger volumes (9).
constexpr int kHoverMask =
    ~(LayerBit(layers::kPassedOver) | LayerBit(layers::kRudire) | LayerBit(layers::kTriggers));
// The click ray also sees past layer 8, so props in front of a door do not block the click.
constexpr int kClickMask = kHoverMask & ~LayerBit(layers::kClickThrough);
// The passed-over bits are 2 + 64 + 512 = 578, and ~578 is -579; clearing 256 as well gives -835.
// A changed layer number stops the build here.
static_assert(kHoverMask == -579 && kClickMask == -835);

// Offsets from the player's own transform. The heights last only until the first Update, where
// FollowHeadHeight replaces them; x and z stay.
constexpr engine::Vector3 kStandingCamPoint{0, 2.294f, 0.2525f};
constexpr engine::Vector3 kCrouchedCamPoint{0, 1.558f, 0.22f};
constexpr float kStartRaycastLength = 3;
constexpr float kStartGravity = -35;
constexpr float kStepsMaxDistance = 8;

constexpr float kCrouchSpeed = 1.75f;
constexpr float kRunSpeed = 5.5f;
constexpr float kWalkSpeed = 3.5f;
// Backing up is held to this much per move.
constexpr float kMaxBackStep = -0.11f;

constexpr int kCrouchStepEvery = 48;
constexpr int kRunStepEvery = 28;
constexpr int kWalkStepEvery = 40;
constexpr float kCrouchStepVolume = 0.14f;
constexpr float kStepVolume = 0.18f;

constexpr float kHighest = 2.1f;
constexpr float kLowest = -3;
constexpr engine::Vector3 kRecoveryEuler{0, 180, 0};

constexpr float kCrouchSpamDelay = 0.45f;

// Degrees, with looking up negative, because Look subtracts the mouse's upward movement.
constexpr float kPitchUpLimit = -35;
constexpr float kPitchDownLimit = 68;
constexpr float kCameraReturnRate = 3;
constexpr float kCutscenePitchRate = 3;
constexpr float kCameraFollowRate = 30;

MainControl& Hub() {
    return *MainControl::MCtrl;
}

}  // namespace

void ControllerMK::NewPosition() {
    // An agent takes a destination only while enabled, and a cutscene calls this right after
    // switching agent mode on, before the next frame would enable it.
    HandOverToAgent();
    // The destination is set before the stop is lifted, so an agent halted earlier does not set
    // off on its old path.
    PlayerNMA->SetDestination(GoToPosition);
    PlayerNMA->isStopped = false;
}

void ControllerMK::Start() {
    SleepZs = GetComponentInChildren<engine::ParticleSystem>();
    SleepZs->Stop();
    Blink = GetComponentInChildren<BlinkScript>();
    const std::vector<engine::Transform*> parts =
        gameObject().GetComponentsInChildren<engine::Transform>();
    AS = gameObject().AddComponent<engine::AudioSource>();
    // With several controllers, the last one to start becomes the active one.
    Hub().ActiveController = this;
    ActiveCamPosition = kStandingCamPoint;
    CrouchedCamPosition = kCrouchedCamPoint;
    gameObject().layer = layers::kRudire;
    RaycastLength = kStartRaycastLength;
    AS->maxDistance = kStepsMaxDistance;
    // Copied before FollowHeadHeight first changes ActiveCamPosition, so it keeps the fixed
    // standing height.
    DefaultCamPosition = ActiveCamPosition;
    PlayerNMA = GetComponent<engine::NavAgent>();
    CC = GetComponent<engine::CharacterBody>();
    AC = GetComponent<engine::Animator>();
    gravityValue = kStartGravity;
    PlayerCam = engine::Camera::main();
    // The last match in hierarchy order wins.
    for (engine::Transform* part : parts)
        if (part->gameObject().name == "head") Head = part;
    HeldCandle->SetActive(false);
}

void ControllerMK::Update() {
    MainControl& hub = Hub();
    // Comes first because the look target and the camera latch below both use the height it sets.
    FollowHeadHeight();
    PlaceLookTarget(hub);
    UpdateAgentMode();
    CameraLatchPositional = transform().position() + transform().rotation() * ActiveCamPosition;
    if (hub.PlayerControl && hub.ActiveController == this) ReadInput(hub);
    // Tested anew rather than as an else: a click in ReadInput can take control away, and that
    // loss is then handled in this same frame.
    if (!hub.PlayerControl) LoseControl(hub);
    // Stored after LoseControl, which compares against the previous frame's value.
    PreviousControlState = hub.PlayerControl;
    RecoverOutOfBounds();
}

void ControllerMK::FollowHeadHeight() {
    const float headHeight = Head->position().y;
    ActiveCamPosition.y = headHeight;
    CrouchedCamPosition.y = headHeight;
}

void ControllerMK::PlaceLookTarget(const MainControl& hub) {
    if (!LookCamTarget) return;
    if (hub.PlayerControl) {
        engine::Destroy(LookCamTarget->gameObject());
    } else {
        const engine::Vector3 at = LookCamTarget->localPosition;
        LookCamTarget->localPosition = {at.x, ActiveCamPosition.y, at.z};
    }
}

void ControllerMK::UpdateAgentMode() {
    if (ActiveNMA) {
        if (!PlayerNMA) {
            PlayerNMA = gameObject().AddComponent<engine::NavAgent>();
        } else {
            HandOverToAgent();
        }
        // A path still being computed counts as standing. The margin ends the walk animation a
        // little early: with a stopping distance of 0.5 it stops at 0.6.
        const bool walking = PlayerNMA->remainingDistance() > PlayerNMA->stoppingDistance + 0.1f &&
                             !PlayerNMA->pathPending();
        AC->SetInteger("Moving", walking ? 1 : 0);
    } else if (PlayerNMA && PlayerNMA->enabled()) {
        // Happens once when agent mode ends, since the agent switched off here fails the test in
        // the next frame.
        CC->SetEnabled(true);
        PlayerNMA->SetEnabled(false);
    }
}

// Can be called again at no cost to the state: NewPosition calls it directly and UpdateAgentMode
// repeats it in each frame of agent mode. With the body disabled, FixedUpdate makes no moves that
// would compete with the agent.
void ControllerMK::HandOverToAgent() {
    if (!PlayerNMA) PlayerNMA = gameObject().AddComponent<engine::NavAgent>();
    PlayerNMA->SetEnabled(true);
    CC->SetEnabled(false);
}

void ControllerMK::ReadInput(MainControl& hub) {
    if (engine::Input::GetKeyDown(engine::KeyCode::LeftControl) && CanCrouch) Crouched = !Crouched;
    const engine::Transform& cam = PlayerCam->transform();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(cam.position(), cam.forward(), RaycastLength, kHoverMask, hit) &&
        hit.collider->gameObject().layer == layers::kInteractable) {
        hub.OnInteractable = true;
    }
    if (engine::Input::GetMouseButtonUp(0)) Click(hub);
}

// Acts on the nearest collider that the click ray meets within RaycastLength, and looks for
// components on that very object, not on its parents.
void ControllerMK::Click(MainControl& hub) {
    const engine::Transform& cam = PlayerCam->transform();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam.position(), cam.forward(), RaycastLength, kClickMask, hit))
        return;
    const engine::GameObject& target = hit.collider->gameObject();
    if (auto* door = target.GetComponent<DoorScript>()) {
        ActiveDoorSpeed = door->OpeningSpeed;
        // A door whose script is disabled still sets ActiveDoorSpeed but does not swing.
        if (door->enabled()) door->DoorOpen = !door->DoorOpen;
    }
    if (auto* gift = target.GetComponent<GiftScript>()) {
        // Control goes before the sequence starts, so no further click is read until something
        // gives it back.
        hub.PlayerControl = false;
        gift->StartSequence("PresentOpenCoroutine");
    }
    if (auto* closet = target.GetComponent<ClosetDoorScript>()) {
        const int opened = hub.RMS->BoxesOpened;
        hub.PlayerControl = false;
        if (opened == puzzle::kAllGiftsOpened) {
            hub.SC->StartSequence("EndingScene");
        } else {
            closet->StartSequence("ClosetLookNormal");
        }
    }
}

// Runs in each frame without control. The Crouched field is reset only for a cutscene or agent
// mode; after a mere dark screen the animator stands up, and ChooseStance restores the crouch when
// control returns.
void ControllerMK::LoseControl(const MainControl& hub) {
    const bool takenOver = hub.Cutscene || ActiveNMA;
    if (takenOver) Crouched = false;
    // Only in the first frame after the loss, so that the walking state UpdateAgentMode sets later
    // is not overwritten.
    if (PreviousControlState) AC->SetInteger("Moving", 0);
    if ((hub.DC->ScreenIsOut || takenOver) && AC->GetBool("Crouched"))
        AC->SetBool("Crouched", false);
}

void ControllerMK::RecoverOutOfBounds() {
    const float height = transform().position().y;
    // Both limits count as inside: a height of 2.1 is left alone, while 2.2 or -3.5 sends the
    // player to the recovery point.
    if (height <= kHighest && height >= kLowest) return;
    // A disabled body does not block the placement.
    CC->SetEnabled(false);
    transform().SetPosition(house::kRecoveryPoint);
    transform().SetEulerAngles(kRecoveryEuler);
    CC->SetEnabled(true);
}

void ControllerMK::FixedUpdate() {
    const MainControl& hub = Hub();
    const float dt = engine::Time::deltaTime();
    const bool control = hub.PlayerControl;
    // Must precede k, which uses the MoveSpeed chosen here.
    if (control) ChooseStance();
    const float k = dt * MoveSpeed;
    engine::Vector3 m{0, 0, 0};
    if (control) {
        const bool mine = hub.ActiveController == this;
        const float h = mine ? engine::Input::GetAxis("Horizontal") : 0;
        const float v = mine ? engine::Input::GetAxis("Vertical") : 0;
        AC->SetInteger("Moving", h == 0 && v == 0 ? 0 : 1);
        // A controller that is not the active one gets zero input but still falls.
        m = {h * k, gravityValue * dt, v * k};
        if (CC->enabled()) {
            // Local z is forward, so only backing up is limited. Running back for 0.02 s gives
            // -5.5 * 0.02 = -0.11, just at the limit; a longer step is cut to it.
            m.z = std::max(m.z, kMaxBackStep);
            CC->Move(transform().rotation() * m);
        }
    }
    // The body is moved a second time each step, by the first move scaled down by k.
    engine::Vector3 m2 = m * k;
    if (control) m2.y += gravityValue * dt;
    if (CC->enabled()) CC->Move(transform().rotation() * m2);
    Footsteps(hub);
}

void ControllerMK::ChooseStance() {
    // Crouching wins over running.
    if (Crouched) {
        MoveSpeed = kCrouchSpeed;
        Running = false;
    } else if (engine::Input::GetKey(engine::KeyCode::LeftShift)) {
        MoveSpeed = kRunSpeed;
        Running = true;
    } else {
        MoveSpeed = kWalkSpeed;
        Running = false;
    }
    AC->SetBool("Crouched", Crouched);
}

void ControllerMK::Footsteps(const MainControl& hub) {
    // Reads the animator rather than the input, so walking under the agent is heard too. Standing
    // still resets the count, and the first sound after setting off comes a full interval later.
    if (AC->GetInteger("Moving") == 0) {
        StepInt = 0;
        return;
    }
    ++StepInt;
    // The count goes on while muted, so unmuting falls back into the same rhythm.
    if (StepMute) return;
    const int every = Crouched ? kCrouchStepEvery : Running ? kRunStepEvery : kWalkStepEvery;
    // A change of stance keeps the count: at 50, going from a walk to a run puts the next sound at
    // 56.
    if (StepInt % every != 0) return;
    const float volume = Crouched ? kCrouchStepVolume : kStepVolume;
    AS->PlayOneShot(hub.TrackPlayer->RudireStep, hub.GlobalSoundVol * volume);
}

engine::Sequence ControllerMK::MakeSequence(std::string_view name) {
    if (name == "CrouchSpamPrevention") return CrouchSpamPrevention();
    return {};
}

engine::Sequence ControllerMK::CrouchSpamPrevention() {
    co_await engine::Seconds{kCrouchSpamDelay};
    CanCrouch = true;
}

void ControllerMK::LateUpdate() {
    const MainControl& hub = Hub();
    if (hub.Cutscene) {
        // Acts in the first frame of a cutscene only, leaving later animator changes by the
        // cutscene alone. Ordinary frames of the active controller arm it again at the end of this
        // method.
        if (CanCutsceneReset) {
            AC->SetInteger("Moving", 0);
            AC->SetBool("Crouched", false);
            CanCutsceneReset = false;
        }
        if (hub.ReturnCamera && hub.ActiveController == this) ReturnCameraToRest();
        return;
    }
    if (hub.ActiveController != this) return;
    if (hub.PlayerControl) {
        Look(hub);
    } else {
        EaseToCutscenePitch();
    }
    // The hub detaches the camera while it follows a cutscene target, and localPosition is an
    // offset from the player only once the camera is a child again.
    AttachCamera();
    engine::Transform& cam = PlayerCam->transform();
    const engine::Vector3& point = Crouched ? CrouchedCamPosition : ActiveCamPosition;
    // Gliding by a share of the distance softens crouching and rising; at 60 frames a second the
    // share is 30 / 60, half of what remains.
    cam.localPosition =
        engine::Lerp(cam.localPosition, point, engine::Time::deltaTime() * kCameraFollowRate);
    CanCutsceneReset = true;
}

void ControllerMK::ReturnCameraToRest() {
    AttachCamera();
    engine::Transform& cam = PlayerCam->transform();
    const float t = engine::Time::deltaTime() * kCameraReturnRate;
    // The standing point, also when crouched.
    cam.localPosition = engine::Lerp(cam.localPosition, ActiveCamPosition, t);
    cam.localRotation = engine::Nlerp(cam.localRotation, engine::kIdentity, t);
}

// Sideways movement turns the whole body, and so the walking direction; vertical movement tilts
// only the camera.
void ControllerMK::Look(const MainControl& hub) {
    const float sensitivity = hub.GlobalMouseSensitivity;
    engine::Vector3 euler = transform().eulerAngles();
    euler.y += engine::Input::GetAxis("Mouse X") * sensitivity;
    transform().SetEulerAngles(euler);
    xValue -= engine::Input::GetAxis("Mouse Y") * sensitivity;
    // The running total itself is clamped, so pushing on past 68 stores no surplus and the first
    // movement back up shows at once.
    xValue = std::clamp(xValue, kPitchUpLimit, kPitchDownLimit);
    // The camera never rolls.
    CameraRotation = engine::Euler(xValue, Yaw(), 0);
    PlayerCam->transform().SetRotation(CameraRotation);
    // Remembered as the pitch that EaseToCutscenePitch heads for once control is gone.
    xValueCutsceneValue = xValue;
}

void ControllerMK::EaseToCutscenePitch() {
    // Once per rendered frame, yet timed by the physics step.
    const float t = engine::Clamp01(engine::Time::fixedDeltaTime() * kCutscenePitchRate);
    // Covers a fixed share of the remaining angle: with a 0.02 s physics step t is 0.06, so from 0
    // towards 10 the pitch goes to 0.6 and then 1.164. Clamping t to 1 prevents overshoot.
    xValue += (xValueCutsceneValue - xValue) * t;
    CameraRotation = engine::Euler(xValue, Yaw(), 0);
    PlayerCam->transform().SetRotation(CameraRotation);
}

void ControllerMK::AttachCamera() {
    engine::Transform& cam = PlayerCam->transform();
    if (cam.parent() != &transform()) cam.SetParent(&transform());
}

float ControllerMK::Yaw() const {
    return transform().eulerAngles().y;
}

}  // namespace rudire
