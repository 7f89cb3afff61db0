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
#include "game/puzzle/PuzzleVocabulary.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/DoorScript.hpp"

namespace rudire::app {

namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::Vector3;

constexpr int kMainScene = 1;
constexpr std::string_view kPlayLabel = "Play";
constexpr std::string_view kClosingNote = puzzle::kClosingText;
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

Autoplay::Autoplay(engine::Engine& engine, AutoplayPlan plan, std::ostream& out)
    : engine_(engine), plan_(plan), out_(out), night_(Night()) {}

Autoplay::~Autoplay() = default;

// Thinking comes first, so that keys set in this call reach the input in the same call. After
// done() the keys are still polled, which lets the Stand made on giving up or on reload take
// effect.
void Autoplay::Poll(engine::InputSystem& input) {
    if (!done()) Think();
    keys_.Poll(input);
}

void Autoplay::Think() {
    if (cooldown_ > 0) --cooldown_;
    if (WatchReload()) return;
    if (!hub_) {
        if (engine_.scene().buildIndex() != kMainScene || !MainControl::MCtrl) return;
        hub_ = MainControl::MCtrl;
        inNight_ = true;
    }
    if (!hub_->DC) return;
    WatchNight();
    night_.Resume();
}

void Autoplay::Milestone(std::string_view what) {
    // The number is padded to six places. Even a 64-bit count of 20 characters needs only 28 plus
    // the terminator, so it fits.
    char frame[32];
    std::snprintf(frame, sizeof frame, "frame %6ld  ", engine_.frameCount());
    out_ << frame << what << '\n';
}

Halt Autoplay::Fail(std::string reason) {
    Milestone("giving up: " + reason);
    failure_ = std::move(reason);
    Stand();
    return {};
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

void Autoplay::WatchNight() {
    clock_ = hub_->TimeString;
    if (hub_->LightsOut && !lightsOut_) {
        lightsOut_ = true;
        Milestone("lights out at " + clock_);
    }
    // Midnight cuts the hunt short wherever she stands.
    if (hunting_ && hub_->Cutscene && clock_.starts_with(kMidnight)) {
        Midnight();
        night_ = WatchTheEnd();
    }
}

void Autoplay::Midnight() {
    Milestone("midnight: the intruder comes");
    outcome_ = Outcome::TimeOver;
    hunting_ = false;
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

// The night as she plays it: the title, the intro, the gifts, then the end as it comes.
BotRoutine<> Autoplay::Night() {
    co_await ClickPlay();
    co_await NextFrame{};
    co_await SitThroughIntro();
    hunting_ = true;
    co_await Hunt(TakeOver());
    hunting_ = false;
    // With no end of her own making, she waits for the clock's.
    if (!outcome_) co_await WaitForMidnight();
    co_await NextFrame{};
    co_await WatchTheEnd();
}

BotRoutine<> Autoplay::ClickPlay() {
    for (;;) {
        const DialogControl& dc = *hub_->DC;
        const bool menu = dc.MainMenuOptions && dc.MainMenuOptions->activeInHierarchy();
        if (!menu && !hub_->ShowTitle) break;
        if (menu && cooldown_ == 0) {
            if (const auto play = PlayButtonCentre(engine_.scene())) {
                keys_.Click({play->x, play->y});
                cooldown_ = kPressGap;
            }
        }
        co_await NextFrame{};
    }
    Milestone("title: Play");
}

// Lets the intro play, or skips it when asked, until she is handed the controls.
BotRoutine<> Autoplay::SitThroughIntro() {
    for (;;) {
        const DialogControl& dc = *hub_->DC;
        const bool prompt = dc.xToSkipTxt && dc.xToSkipTxt->color.a > kVisible;
        if (plan_.skipIntro && prompt && cooldown_ == 0) {
            Tap(KeyCode::X);
            cooldown_ = kPressGap;
            Milestone("intro: X to skip");
        }
        AdvanceLines();
        if (hub_->PlayerControl && !hub_->Cutscene && !hub_->ShowTitle && hub_->ActiveController)
            co_return;
        co_await NextFrame{};
    }
}

// Her eyes and legs; returns the first gift, which lies open before her.
engine::Ref<GameObject> Autoplay::TakeOver() {
    Milestone("hand-back at " + clock_);
    eyes_ = std::make_unique<BotEyes>(engine_.scene());
    const auto* body = hub_->ActiveController->GetComponent<engine::CharacterBody>();
    legs_ = body ? std::make_unique<BotLegs>(engine_.scene(), body->radius, body->height)
                 : std::make_unique<BotLegs>(engine_.scene());
    eyes_->Survey();
    return eyes_->GiftNear(CurrentPose().position);
}

// Note after note, to the gift or the closet it points to; ends once the closet or a wrong gift
// is open, or when the time-over night has had its gifts.
BotRoutine<> Autoplay::Hunt(engine::Ref<GameObject> gift) {
    for (;;) {
        co_await NextFrame{};
        co_await ReadNote(gift);
        co_await NextFrame{};
        eyes_->Survey();
        if (plan_.outcome == Outcome::TimeOver && giftsOpened_ == plan_.giftsBeforeWaiting)
            co_return;
        const engine::Ref<GameObject> target = co_await Choose();
        co_await Fetch(target);
        co_await NextFrame{};
        const bool opened = co_await WatchOpening(target);
        if (!opened) co_return;
        ++giftsOpened_;
        gift = target;
    }
}

BotRoutine<> Autoplay::ReadNote(engine::Ref<GameObject> gift) {
    auto note = NoteOver(gift);
    for (int frames = 1; !note; ++frames) {
        if (frames > kNoteWait) co_await Fail("no note shows over the gift just opened");
        co_await NextFrame{};
        note = NoteOver(gift);
    }
    const auto hint = note->find(kClosingNote) != std::string::npos ? std::string(kClosingNote)
                                                                    : QuotedHint(*note);
    if (!hint) co_await Fail("the note holds no hint: " + *note);
    hint_ = *hint;
    const std::string which =
        giftsOpened_ == 0 ? "first note" : "gift " + std::to_string(giftsOpened_);
    Milestone(which + " at " + clock_ + ": \"" + hint_ + "\"");
}

// The closet after the closing note, else the closed gift in the room the hint names.
BotRoutine<engine::Ref<GameObject>> Autoplay::Choose() {
    if (hint_ == kClosingNote) {
        GameObject* closet = eyes_->Closet();
        if (!closet) co_await Fail("no closet in the house");
        co_return closet;
    }
    const auto oddity = OddityOfHint(hint_);
    if (!oddity) co_await Fail("no oddity answers the hint \"" + hint_ + "\"");
    const auto right = eyes_->RoomShowing(*oddity);
    if (!right) co_await Fail("no room shows what \"" + hint_ + "\" names");
    const int room = RoomToOpen(*right);
    if (room < 0) co_await Fail("no wrong gift left to open");
    GameObject* gift = eyes_->ClosedGiftIn(room);
    if (!gift) co_await Fail("no closed gift in room " + std::to_string(room + 1));
    co_return gift;
}

// The right room, but on the caught night, when its gift comes, any other with a gift still
// closed; -1 when there is none.
int Autoplay::RoomToOpen(int right) const {
    const bool wrongOnPurpose =
        plan_.outcome == Outcome::Caught && giftsOpened_ + 1 == plan_.wrongGift;
    if (!wrongOnPurpose) return right;
    for (int r = 0; r < eyes_->roomCount(); ++r)
        if (r != right && eyes_->ClosedGiftIn(r)) return r;
    return -1;
}

// Walks to the target and clicks it, stepping closer while it stays out of reach; ends in the
// frame the click is taken.
BotRoutine<> Autoplay::Fetch(engine::Ref<GameObject> target) {
    for (;;) {
        Head(*target);
        co_await NextFrame{};
        co_await WalkTo(target);
        for (;;) {
            co_await NextFrame{};
            const bool clicked = co_await AimAndClick(target);
            if (!clicked) break;
            co_await NextFrame{};
            const bool taken = co_await ClickTaken();
            if (taken) co_return;
        }
    }
}

// Plans the way to the gift, or to the floor before the closet's leaf on her side.
void Autoplay::Head(GameObject& target) {
    const Vector3 from = CurrentPose().position;
    Vector3 goal = target.transform().position();
    if (hint_ == kClosingNote) {
        const Vector3 centre = AimPoint(target);
        const Vector3 normal = target.transform().forward() * kClosetStandOff;
        const Vector3 a = centre + normal, b = centre - normal;
        goal = FlatDistance(a, from) < FlatDistance(b, from) ? a : b;
        goal.y = from.y;
    }
    if (hint_ != kClosingNote) goal = StandPointFor(target).value_or(goal);
    legs_->Plan(from, goal);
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

// Follows the planned way, opening the doors across it, until she stands by the target.
BotRoutine<> Autoplay::WalkTo(engine::Ref<GameObject> target) {
    for (int frames = 1;; ++frames) {
        const Pose pose = CurrentPose();
        // Near is not enough through a wall: the way there must be as short.
        const float near = FlatDistance(pose.position, target->transform().position());
        if ((near < Reach() && legs_->Remaining(pose.position) < Reach()) || legs_->arrived()) {
            Stand();
            co_return;
        }
        if (frames > kWalkPatience) co_await Fail("lost on the way to " + target->name);
        if (const auto door = cooldown_ == 0 ? legs_->DoorAhead(pose) : std::nullopt) {
            co_await OpenDoor(*door);
            frames = 0;
        } else {
            Apply(legs_->Walk(pose, Sensitivity()));
        }
        co_await NextFrame{};
    }
}

// Clicks the door's leaf where it was seen and lets it swing out of the way.
BotRoutine<> Autoplay::OpenDoor(Vector3 point) {
    // Level with her eyes: the leaf is as tall as the doorway, and she may stand close.
    const Vector3 leaf{point.x, CurrentPose().eye.y, point.z};
    Stand();
    for (int frames = 1;; ++frames) {
        co_await NextFrame{};
        const Aim aim = AimAt(CurrentPose(), leaf, Sensitivity());
        Apply(aim.controls);
        if ((aim.onTarget && DotRed()) || frames >= kAimPatience) break;
    }
    Tap(KeyCode::Mouse0);
    for (int frames = 0; frames < kDoorSwingFrames; ++frames) {
        co_await NextFrame{};
        Stand();
    }
    cooldown_ = kDoorSwingFrames;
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

// Turns her view onto the target, a closed door in the way opened first, and clicks once the dot
// is red over it; false when it will not come under the dot from where she stands.
BotRoutine<bool> Autoplay::AimAndClick(engine::Ref<GameObject> target) {
    for (int frames = 1;; ++frames) {
        const Pose pose = CurrentPose();
        if (const auto door =
                cooldown_ == 0 ? DoorInSight(pose, AimPoint(*target)) : std::nullopt) {
            co_await OpenDoor(*door);
            frames = 0;
        } else {
            const Aim aim = AimAt(pose, AimPoint(*target), Sensitivity());
            Apply(aim.controls);
            // Her view cannot tip down without end: a red dot over the gift will do.
            if ((aim.onTarget || LooksAt(pose, *target)) && DotRed()) {
                Stand();
                Tap(KeyCode::Mouse0);
                co_return true;
            }
            if (frames > kAimPatience) co_return false;
        }
        co_await NextFrame{};
    }
}

// A click that took hands her controls away; one that missed leaves them with her.
BotRoutine<bool> Autoplay::ClickTaken() {
    for (int frames = 1;; ++frames) {
        Stand();
        if (!hub_->PlayerControl) co_return true;
        if (frames > kClickPatience) co_return false;
        co_await NextFrame{};
    }
}

// Stands by while what she clicked opens: the closet begins the ending, a wrong gift the caught
// game over; true once a right gift has given her the controls back.
BotRoutine<bool> Autoplay::WatchOpening(engine::Ref<GameObject> target) {
    for (;;) {
        Stand();
        if (hint_ == kClosingNote) {
            Milestone("closet at " + clock_);
            outcome_ = Outcome::Ending;
            co_return false;
        }
        const auto note = eyes_->NoteOver(*target);
        if (note && *note == kWrongNote) {
            Milestone("wrong gift at " + clock_ + ": \"" + std::string(kWrongNote) + "\"");
            outcome_ = Outcome::Caught;
            co_return false;
        }
        if (hub_->PlayerControl && !hub_->Cutscene) co_return true;
        co_await NextFrame{};
    }
}

BotRoutine<> Autoplay::WaitForMidnight() {
    Milestone("waiting for midnight at " + clock_);
    Stand();
    do {
        co_await NextFrame{};
        Stand();
    } while (!hub_->Cutscene);
    Midnight();
}

// The ending or a game over plays: each line read to its end, then clicked on.
BotRoutine<> Autoplay::WatchTheEnd() {
    bool begun = false;
    for (;;) {
        if (hub_->Cutscene && !begun) {
            begun = true;
            Milestone(outcome_ == Outcome::Ending ? "ending" : "game over");
        }
        AdvanceLines();
        co_await NextFrame{};
    }
}

std::optional<std::string> Autoplay::NoteOver(const engine::Ref<GameObject>& gift) const {
    return gift ? eyes_->NoteOver(*gift) : std::nullopt;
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
