/*
 * Steps a state machine once per Poll: Think reads the game's state through hub_ and sets keys and
 * axes on keys_, which then passes them to the input system. Once control is handed over, the
 * phases loop through reading a note, choosing a room, walking, aiming and opening, with doors as
 * a detour that returns to the phase it left. hint_ carries the result of one note into the
 * choice, the route and the reading of the click's effect. Leaving the loop sets outcome_ and
 * enters Closing, where dialogue is clicked through until another hub appears. eyes_ and legs_
 * exist only from TakeOver until the reload.
 */
#include "app/Autoplay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/Layers.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/DoorScript.hpp"

namespace rudire::app {

namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::Vector3;

// Think takes no hub from a scene with any other build index, so the bot presses nothing before
// this one is up.
constexpr int kMainScene = 1;
constexpr std::string_view kPlayLabel = "Play";
// Searched for inside a note and then stored whole in hint_, where it marks the closet as the
// target. Choose, Head, Reach and WatchOpening all compare against it.
constexpr std::string_view kClosingNote = "Open the closet.";
constexpr std::string_view kWrongNote = "Wrong one!!";
// The clock's reading when the night runs out.
constexpr std::string_view kMidnight = "12:00";
// A line that has not grown for this many frames stands complete.
constexpr int kLineSettled = 12;
// Frames between two presses of the same key, as a person's finger would allow.
constexpr int kPressGap = 30;
// Close enough for the click to reach a gift on the floor.
constexpr float kGiftReach = 1.5f;
// Where she stands before the closet, off its leaf.
constexpr float kClosetStandOff = 1.2f;
constexpr float kClosetReach = 1.5f;
// The leaf needs a moment to swing out of the way.
constexpr int kDoorSwingFrames = 45;
// Shared by doors and targets, with different results: OpenDoor clicks anyway when it runs out,
// AimAndClick plans a new approach.
constexpr int kAimPatience = 120;
// Frames the game has to take control away after a click before the click counts as missed.
constexpr int kClickPatience = 30;
constexpr int kNoteWait = 120;
// A minute of walking without arriving anywhere means she is lost.
constexpr int kWalkPatience = 3600;
constexpr float kVisible = 0.5f;
// What the click meets: not passed-over props, Rudire, click-through props or triggers.
constexpr int kClickLayers =
    MaskWithout({layers::kPassedOver, layers::kRudire, layers::kClickThrough, layers::kTriggers});
constexpr float kClickReach = 3;
// Where she may stand to open a gift: rings around it, nearest first.
constexpr float kStandRadii[] = {1.2f, 1.5f, 1.8f};
// Sixteen directions lie 22.5 degrees apart, so three rings give 48 spots to try for each gift.
constexpr int kStandDirections = 16;

// The view points into the widget's own string, so it must not be kept across frames. AdvanceLines
// copies it into lastLine_ for that reason.
std::string_view TextOf(const engine::Ref<engine::Text>& text) {
    return text ? std::string_view(text->text) : std::string_view();
}

// The middle of what the click must hit.
Vector3 AimPoint(const GameObject& go) {
    if (const auto* box = go.GetComponent<engine::BoxCollider>())
        return go.transform().TransformPoint(box->center);
    // Without a box collider the object's own position has to serve.
    return go.transform().position();
}

// The first shown clickable with exactly this label wins. The centre is half the size in from the
// rect's corner: x 100 and width 200 give 200.
std::optional<Vector3> PlayButtonCentre(const engine::Scene& scene) {
    for (const engine::ClickableWidget& widget : engine::ShownClickables(scene)) {
        const auto* label = widget.object->GetComponentInChildren<engine::Text>();
        if (!label || label->text != kPlayLabel) continue;
        const engine::Rect& r = widget.rect;
        return Vector3{r.x + r.width / 2, r.y + r.height / 2, 0};
    }
    return std::nullopt;
}

}  // namespace

// The engine and the stream are kept by reference and must outlive the bot.
Autoplay::Autoplay(engine::Engine& engine, AutoplayPlan plan, std::ostream& out)
    : engine_(engine), plan_(plan), out_(out) {}

Autoplay::~Autoplay() = default;

// Thinking comes first, so that keys set in this call reach the input in the same call. After
// done() the keys are still polled, which lets the Stand made on giving up or on reload take
// effect.
void Autoplay::Poll(engine::InputSystem& input) {
    if (!done()) Think();
    keys_.Poll(input);
}

void Autoplay::Think() {
    // Counted before the phase runs, so a phase sees 1 on its first full frame after SetPhase.
    ++phaseFrames_;
    if (cooldown_ > 0) --cooldown_;
    // Must come before any use of hub_, because the hub may have gone with its scene.
    if (WatchReload()) return;
    if (!hub_) {
        if (engine_.scene().buildIndex() != kMainScene || !MainControl::MCtrl) return;
        hub_ = MainControl::MCtrl;
        inNight_ = true;
    }
    // The phase methods dereference DC without asking again.
    if (!hub_->DC) return;
    // May move the phase to Closing, in which case the switch below already advances the closing
    // lines in this frame.
    WatchNight();
    switch (phase_) {
        case Phase::Title:
            return ClickPlay();
        case Phase::Intro:
            return SkipIntro();
        case Phase::ReadNote:
            return ReadNote();
        case Phase::Choose:
            return Choose();
        case Phase::Walk:
            return Walk();
        case Phase::Door:
            return OpenDoor();
        case Phase::Aim:
            return AimAndClick();
        case Phase::Opening:
            return WatchOpening();
        case Phase::Wait:
            Stand();
            if (hub_->Cutscene) Midnight();
            return;
        case Phase::Closing:
            return AdvanceLines();
    }
}

// The patience limits are measured from here, so entering a phase again, even the same one, starts
// its count afresh.
void Autoplay::SetPhase(Phase phase) {
    phase_ = phase;
    phaseFrames_ = 0;
}

void Autoplay::Milestone(std::string_view what) {
    // The number is padded to six places. Even a 64-bit count of 20 characters needs only 28 plus
    // the terminator, so it fits.
    char frame[32];
    std::snprintf(frame, sizeof frame, "frame %6ld  ", engine_.frameCount());
    out_ << frame << what << '\n';
}

// The reason must not be empty, since done() tells from it that the bot has given up. The phase
// stays as it was, but Think is not called again, so callers need only return.
void Autoplay::Fail(std::string reason) {
    Milestone("giving up: " + reason);
    failure_ = std::move(reason);
    Stand();
}

bool Autoplay::WatchReload() {
    // The hub goes with its scene: another one means the next night has begun.
    if (!inNight_ || MainControl::MCtrl == hub_.get()) return false;
    // Makes done() true. The eyes and legs go as well, since both were built on the old scene.
    reloaded_ = true;
    eyes_.reset();
    legs_.reset();
    Stand();
    Milestone("reload: the next night's title");
    return true;
}

// Runs before every phase step and keeps its own copy of the clock, so clock() can still be read
// once the hub is gone. The flags make each milestone appear once.
void Autoplay::WatchNight() {
    clock_ = hub_->TimeString;
    if (hub_->LightsOut && !lightsOut_) {
        lightsOut_ = true;
        Milestone("lights out at " + clock_);
    }
    // Wait is left out because Think takes any cutscene there as midnight, and Closing because a
    // second call would overwrite the outcome already found. Title and Intro come before the night
    // is played, and SkipIntro has to sit through cutscenes of its own.
    const bool playing = phase_ != Phase::Title && phase_ != Phase::Intro &&
                         phase_ != Phase::Wait && phase_ != Phase::Closing;
    // Both conditions are needed: a cutscene also runs at other times, and the clock alone does
    // not show that the intruder has come. The prefix test accepts a reading with a suffix, such
    // as "12:00 AM".
    if (playing && hub_->Cutscene && clock_.starts_with(kMidnight)) Midnight();
    // Closing is entered only after outcome_ has been set, so the choice of words here can rely on
    // it. Caught and TimeOver both read as "game over".
    if (phase_ == Phase::Closing && hub_->Cutscene && !gameOverSeen_) {
        gameOverSeen_ = true;
        Milestone(outcome_ == Outcome::Ending ? "ending" : "game over");
    }
}

void Autoplay::Midnight() {
    Milestone("midnight: the intruder comes");
    outcome_ = Outcome::TimeOver;
    SetPhase(Phase::Closing);
}

// Lets the running cutscene go on once the line shown has been typed out.
void Autoplay::AdvanceLines() {
    const DialogControl& dc = *hub_->DC;
    const std::string_view line = TextOf(dc.ActiveText);
    // With control back or no line on show, the remembered line is dropped, so the same words
    // shown later count as new.
    if (hub_->PlayerControl || !dc.DialogActive || line.empty()) {
        lastLine_.clear();
        return;
    }
    // A line being typed differs from frame to frame, so each new letter restarts the count.
    if (line != lastLine_) {
        lastLine_ = line;
        lineFrames_ = 0;
        return;
    }
    // The count is not cleared by the click. If the same line is still there, it is clicked again
    // as soon as the cooldown of 30 frames has run out.
    if (++lineFrames_ >= kLineSettled && cooldown_ == 0) {
        Tap(KeyCode::Mouse0);
        cooldown_ = kPressGap;
    }
}

void Autoplay::ClickPlay() {
    const DialogControl& dc = *hub_->DC;
    const bool menu = dc.MainMenuOptions && dc.MainMenuOptions->activeInHierarchy();
    // The menu going away is not enough: the phase moves on only when ShowTitle is off as well.
    // Until then the bot waits without clicking.
    if (!menu) {
        if (!hub_->ShowTitle) {
            Milestone("title: Play");
            SetPhase(Phase::Intro);
        }
        return;
    }
    if (cooldown_ > 0) return;
    const auto play = PlayButtonCentre(engine_.scene());
    if (!play) return;
    keys_.Click({play->x, play->y});
    cooldown_ = kPressGap;
}

void Autoplay::SkipIntro() {
    const DialogControl& dc = *hub_->DC;
    const bool prompt = dc.xToSkipTxt && dc.xToSkipTxt->color.a > kVisible;
    // The cooldown set here also keeps AdvanceLines below from clicking in the same frame as the
    // X.
    if (plan_.skipIntro && prompt && cooldown_ == 0) {
        Tap(KeyCode::X);
        cooldown_ = kPressGap;
        Milestone("intro: X to skip");
    }
    AdvanceLines();
    // All four must hold. A cutscene or the title may still be up while control is on, and
    // TakeOver dereferences ActiveController.
    if (hub_->PlayerControl && !hub_->Cutscene && !hub_->ShowTitle && hub_->ActiveController)
        TakeOver();
}

void Autoplay::TakeOver() {
    Milestone("hand-back at " + clock_);
    eyes_ = std::make_unique<BotEyes>(engine_.scene());
    // The legs plan with the body's own radius and height where it has them, and with their
    // defaults otherwise.
    const auto* body = hub_->ActiveController->GetComponent<engine::CharacterBody>();
    legs_ = body ? std::make_unique<BotLegs>(engine_.scene(), body->radius, body->height)
                 : std::make_unique<BotLegs>(engine_.scene());
    // Looking now and again before each choice collects oddities that may not show at a later
    // moment.
    eyes_->Survey();
    // The first gift lies open before her.
    lastGift_ = eyes_->GiftNear(CurrentPose().position);
    SetPhase(Phase::ReadNote);
}

void Autoplay::ReadNote() {
    // lastGift_ is empty when no active gift was found at TakeOver. That case runs into the same
    // wait limit as a note that never appears.
    const auto note = lastGift_ ? eyes_->NoteOver(*lastGift_) : std::nullopt;
    if (!note) {
        if (phaseFrames_ > kNoteWait) Fail("no note shows over the gift just opened");
        return;
    }
    // The closing note is looked for first and needs no quote marks. Any other note must hold its
    // riddle between a pair of them.
    const auto hint = note->find(kClosingNote) != std::string::npos ? std::string(kClosingNote)
                                                                    : QuotedHint(*note);
    if (!hint) return Fail("the note holds no hint: " + *note);
    hint_ = *hint;
    // giftsOpened_ leaves out the gift that lay open at the start, so its note is the one reported
    // at zero.
    const std::string which =
        giftsOpened_ == 0 ? "first note" : "gift " + std::to_string(giftsOpened_);
    Milestone(which + " at " + clock_ + ": \"" + hint_ + "\"");
    SetPhase(Phase::Choose);
}

void Autoplay::Choose() {
    eyes_->Survey();
    // Checked before the hint is used, so the night asked for waits even with a solvable riddle in
    // hand. With giftsBeforeWaiting at 2, this is met on the choice after the second opened gift.
    if (plan_.outcome == Outcome::TimeOver && giftsOpened_ == plan_.giftsBeforeWaiting) {
        Milestone("waiting for midnight at " + clock_);
        Stand();
        return SetPhase(Phase::Wait);
    }
    if (hint_ == kClosingNote) {
        GameObject* closet = eyes_->Closet();
        if (!closet) return Fail("no closet in the house");
        return Head(*closet);
    }
    const auto oddity = OddityOfHint(hint_);
    if (!oddity) return Fail("no oddity answers the hint \"" + hint_ + "\"");
    const int room = ChooseRoom(*oddity);
    // ChooseRoom has already called Fail with the reason.
    if (room < 0) return;
    GameObject* gift = eyes_->ClosedGiftIn(room);
    if (!gift) return Fail("no closed gift in room " + std::to_string(room + 1));
    Head(*gift);
}

// Returns a zero-based room, or -1 after Fail. The right room is worked out even when a wrong one
// is wanted, since it is the one to avoid.
int Autoplay::ChooseRoom(Oddity oddity) {
    const auto right = eyes_->RoomShowing(oddity);
    if (!right) {
        Fail("no room shows what \"" + hint_ + "\" names");
        return -1;
    }
    // wrongGift counts from 1: with the value 3 this holds once two gifts have been opened, so the
    // third is the wrong one.
    const bool wrongOnPurpose =
        plan_.outcome == Outcome::Caught && giftsOpened_ + 1 == plan_.wrongGift;
    if (!wrongOnPurpose) return *right;
    for (int r = 0; r < eyes_->roomCount(); ++r)
        if (r != *right && eyes_->ClosedGiftIn(r)) return r;
    Fail("no wrong gift left to open");
    return -1;
}

// Plans the way to the gift, or to the floor before the closet's leaf on her side.
void Autoplay::Head(GameObject& target) {
    target_ = target;
    const Vector3 from = CurrentPose().position;
    Vector3 goal = target.transform().position();
    if (hint_ == kClosingNote) {
        const Vector3 centre = AimPoint(target);
        // Both sides of the closet are tried, 1.2 along its forward axis and 1.2 against it, and
        // the one nearer to her is kept. The height is then taken from her own position, so the
        // goal lies on her level.
        const Vector3 normal = target.transform().forward() * kClosetStandOff;
        const Vector3 a = centre + normal, b = centre - normal;
        goal = FlatDistance(a, from) < FlatDistance(b, from) ? a : b;
        goal.y = from.y;
    }
    // When no spot on the rings will do, the gift's own position remains the goal.
    if (hint_ != kClosingNote) goal = StandPointFor(target).value_or(goal);
    // StandPointFor leaves the legs with the last route it tried, not the best one, so the plan
    // has to be made again here.
    legs_->Plan(from, goal);
    SetPhase(Phase::Walk);
}

// The place near the gift with the shortest way from here from which the gift can be seen, or
// will be once a door on the line of sight is opened.
std::optional<Vector3> Autoplay::StandPointFor(const GameObject& target) {
    const Pose pose = CurrentPose();
    // Her present eye height above the body's position, added to each spot to test the view she
    // would have from there.
    const Vector3 eyes{0, pose.eye.y - pose.position.y, 0};
    const Vector3 aim = AimPoint(target);
    std::optional<Vector3> best;
    float shortest = std::numeric_limits<float>::max();
    for (const float radius : kStandRadii) {
        for (int i = 0; i < kStandDirections; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / kStandDirections;
            const Vector3 spot =
                target.transform().position() + Vector3{std::sin(a), 0, std::cos(a)} * radius;
            if (!legs_->Reaches(spot) || !InSight(spot + eyes, aim, target)) continue;
            // Remaining measures the route last planned, so each spot needs its own Plan before
            // its length can be compared. This overwrites whatever route the legs held.
            if (!legs_->Plan(pose.position, spot)) continue;
            const float way = legs_->Remaining(pose.position);
            // Every ring is tried, since a farther spot may be the shorter walk. On equal lengths
            // the earlier one stays, which favours the inner ring.
            if (way >= shortest) continue;
            shortest = way;
            best = spot;
        }
    }
    return best;
}

// Only the first thing the ray meets counts. A door passes because AimAndClick opens it before
// turning to the gift; a wall or another object does not.
bool Autoplay::InSight(const Vector3& eye, const Vector3& point, const GameObject& target) const {
    const Vector3 way = point - eye;
    engine::RaycastHit hit;
    if (glm::length(way) > kClickReach ||
        !engine::Physics::Raycast(eye, glm::normalize(way), kClickReach, kClickLayers, hit))
        return false;
    const GameObject& seen = hit.collider->gameObject();
    return &seen == &target || seen.GetComponent<DoorScript>();
}

float Autoplay::Reach() const {
    return hint_ == kClosingNote ? kClosetReach : kGiftReach;
}

// Ends in Aim either when both the straight distance and the rest of the route are under Reach, or
// when the legs have arrived. The second case matters for spots on the 1.8 ring, which lie beyond
// the gift reach of 1.5.
void Autoplay::Walk() {
    const Pose pose = CurrentPose();
    // Near is not enough through a wall: the way there must be as short.
    const float near = FlatDistance(pose.position, target_->transform().position());
    if ((near < Reach() && legs_->Remaining(pose.position) < Reach()) || legs_->arrived()) {
        Stand();
        return SetPhase(Phase::Aim);
    }
    if (phaseFrames_ > kWalkPatience) return Fail("lost on the way to " + target_->name);
    // The cooldown left by OpenDoor keeps her from turning back to the door she has just opened.
    if (const auto door = cooldown_ == 0 ? legs_->DoorAhead(pose) : std::nullopt)
        return GoThroughDoor(*door, Phase::Walk);
    Apply(legs_->Walk(pose, Sensitivity()));
}

// Works in two stages told apart by clickedDoor_: aim and click, then stand still while the leaf
// swings. afterDoor_ names the phase to return to.
void Autoplay::OpenDoor() {
    if (clickedDoor_) {
        Stand();
        if (phaseFrames_ < kDoorSwingFrames) return;
        clickedDoor_ = false;
        // Gives her time to get past the leaf before Walk or Aim looks for doors again.
        cooldown_ = kDoorSwingFrames;
        return SetPhase(afterDoor_);
    }
    const Aim aim = AimAt(CurrentPose(), doorPoint_, Sensitivity());
    Apply(aim.controls);
    // Clicks once the aim is on target with a red dot, or without either after 120 frames, so a
    // door cannot hold the bot in this stage.
    if (!(aim.onTarget && DotRed()) && phaseFrames_ < kAimPatience) return;
    Tap(KeyCode::Mouse0);
    clickedDoor_ = true;
    // The phase does not change at the click, so the count is restarted by hand for the swing to
    // be timed from zero.
    phaseFrames_ = 0;
}

void Autoplay::GoThroughDoor(const Vector3& point, Phase then) {
    // Level with her eyes: the leaf is as tall as the doorway, and she may stand close.
    doorPoint_ = {point.x, CurrentPose().eye.y, point.z};
    afterDoor_ = then;
    Stand();
    SetPhase(Phase::Door);
}

void Autoplay::AimAndClick() {
    const Pose pose = CurrentPose();
    // A closed door between her and the gift opens first.
    if (const auto door = cooldown_ == 0 ? DoorInSight(pose, AimPoint(*target_)) : std::nullopt)
        return GoThroughDoor(*door, Phase::Aim);
    const Aim aim = AimAt(pose, AimPoint(*target_), Sensitivity());
    Apply(aim.controls);
    // Her view cannot tip down without end: a red dot over the gift will do.
    if ((aim.onTarget || LooksAt(pose, *target_)) && DotRed()) {
        Stand();
        Tap(KeyCode::Mouse0);
        return SetPhase(Phase::Opening);
    }
    // Out of reach after all: a step closer.
    if (phaseFrames_ > kAimPatience) Head(*target_);
}

// Tells from the game's state what the click did. Control being taken away shows that it worked;
// after that the closet, the wrong note and the return of control lead to three different exits.
// Each of them clears clickTaken_ for the next target.
void Autoplay::WatchOpening() {
    Stand();
    if (!clickTaken_) {
        if (!hub_->PlayerControl) {
            clickTaken_ = true;
        } else if (phaseFrames_ > kClickPatience) {
            SetPhase(Phase::Aim);
        }
        return;
    }
    if (hint_ == kClosingNote) {
        clickTaken_ = false;
        Milestone("closet at " + clock_);
        outcome_ = Outcome::Ending;
        return SetPhase(Phase::Closing);
    }
    const auto note = eyes_->NoteOver(*target_);
    // Tested before waiting for control to return, so a wrong gift is recognised while the game
    // still holds it. The text must match exactly.
    if (note && *note == kWrongNote) {
        clickTaken_ = false;
        Milestone("wrong gift at " + clock_ + ": \"" + std::string(kWrongNote) + "\"");
        outcome_ = Outcome::Caught;
        return SetPhase(Phase::Closing);
    }
    // The gift counts as opened only when she can move again. Its note is then read in the next
    // phase, through lastGift_.
    if (!hub_->PlayerControl || hub_->Cutscene) return;
    clickTaken_ = false;
    ++giftsOpened_;
    lastGift_ = target_;
    SetPhase(Phase::ReadNote);
}

// The ray ends at the point itself, so a door behind the target is not reported. The result is the
// spot where the ray meets the door.
std::optional<Vector3> Autoplay::DoorInSight(const Pose& pose, const Vector3& point) const {
    engine::RaycastHit hit;
    const Vector3 way = point - pose.eye;
    if (!engine::Physics::Raycast(pose.eye, glm::normalize(way), glm::length(way), kClickLayers,
                                  hit))
        return std::nullopt;
    if (!hit.collider->gameObject().GetComponent<DoorScript>()) return std::nullopt;
    return hit.point;
}

bool Autoplay::LooksAt(const Pose& pose, const GameObject& target) const {
    engine::RaycastHit hit;
    return engine::Physics::Raycast(pose.eye, pose.gaze, kClickReach, kClickLayers, hit) &&
           &hit.collider->gameObject() == &target;
}

// Place and yaw come from the body, eye and gaze from the main camera. Without a camera the last
// two keep the defaults of Pose.
Pose Autoplay::CurrentPose() const {
    Pose pose;
    const engine::Transform& body = hub_->ActiveController->transform();
    pose.position = body.position();
    pose.yaw = body.eulerAngles().y;
    if (const engine::Camera* cam = engine::Camera::main()) {
        pose.eye = cam->transform().position();
        pose.gaze = cam->transform().forward();
    }
    return pose;
}

float Autoplay::Sensitivity() const {
    // A sensitivity of zero would leave the view where it is, whatever the hand does.
    return std::max(hub_->GlobalMouseSensitivity, 0.01f);
}

void Autoplay::Apply(const Controls& c) {
    keys_.SetAxis(engine::Axis::Horizontal, c.horizontal);
    keys_.SetAxis(engine::Axis::Vertical, c.vertical);
    keys_.SetAxis(engine::Axis::MouseX, c.mouseX);
    keys_.SetAxis(engine::Axis::MouseY, c.mouseY);
    // The axes are set on each call, but the run key only when its state changes. running_ must
    // therefore match what keys_ holds, so LeftShift should be pressed and released nowhere else.
    if (c.run == running_) return;
    running_ = c.run;
    if (running_) {
        keys_.Hold(KeyCode::LeftShift);
    } else {
        keys_.Release(KeyCode::LeftShift);
    }
}

void Autoplay::Stand() {
    Apply({});
}

void Autoplay::Tap(KeyCode key) {
    keys_.Tap(key);
}

// The green channel tells the two colours apart: 0 in red, 1 in white.
bool Autoplay::DotRed() const {
    const auto& dot = hub_->DC->ScreenMiddleDot;
    // The hub paints it pure red or white.
    return dot && dot->enabled() && dot->color.g < 0.5f;
}

// The first reason that applies is reported: the bot's own failure, then a night not finished,
// then a different ending. A night cut short is therefore not also reported as the wrong outcome.
int AutoplayVerdict(const Autoplay& bot, Outcome asked, long frames, double wallSeconds,
                    std::ostream& out) {
    const std::string outcome = bot.outcome() ? std::string(OutcomeName(*bot.outcome())) : "none";
    char summary[160];
    std::snprintf(summary, sizeof summary, "outcome %s, clock %s, %ld frames, %.2f s wall",
                  outcome.c_str(), bot.clock().c_str(), frames, wallSeconds);
    out << summary << '\n';
    std::string reason = bot.failure();
    if (reason.empty() && !bot.done()) reason = "the night did not end in time";
    if (reason.empty() && bot.outcome() != asked)
        reason = "the night ended in " + outcome + ", not in " + std::string(OutcomeName(asked));
    if (reason.empty()) return 0;
    out << "autoplay failed: " << reason << '\n';
    return 3;
}

}  // namespace rudire::app
