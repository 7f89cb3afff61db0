/*
 * Checks the camera work of one night while it plays. Play installs Watch as the per-frame hook,
 * then drives the chosen sequence to its end. On each frame Watch finds the table row whose mount
 * matches the live camera state and has Judge project the row's subject into the picture and cast
 * a ray to it. Looks are filed per row in looks_, and an empty fault means the subject was
 * visible. The state between frames (current_, pending_ and the looked-at flags) belongs to one
 * row at a time, so a pending look must be filed before current_ moves on.
 */
#include "tests/game/scenes/CutsceneShots.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Scene.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/ClosetDoorScript.hpp"
#include "game/world/CutsceneCharacter.hpp"
#include "game/world/MoveTowardsScript.hpp"
#include "game/world/StageMarks.hpp"
#include "tests/support/SightLines.hpp"

namespace rudire::test {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Must agree with the 1280x720 space that Judge maps points into. The float literal matters, as 16
// / 9 in integers would be 1.
constexpr float kAspect = 16.0f / 9;
// The dialogue box in the 1280x720 pointer space, as the main scene lays it out, and how far it
// may have slid in before it counts as covering.
constexpr float kBoxLeft = 140, kBoxRight = 1140, kBoxTop = 500;
// The box rests at a local y of 0, so at 129 it already covers its area and at 130 it does not
// yet.
constexpr float kBoxHalfIn = 130;
// Control back, the player's view is looked at once her pose has followed.
constexpr int kPlaySettleFrames = 30;
// Both limits must be met at once: a camera that has arrived but is still turning has not settled.
constexpr float kSettledDistance = 0.1f;
constexpr float kSettledDegrees = 3;
// The front door counts as open once it has turned this close to its open yaw.
constexpr float kOpenFrontDoorDegrees = 10;

// Judge reads the first point without checking, so a subject has to supply at least one.
struct Target {
    // The points that must be seen; the first is the one rays are cast to.
    std::vector<Vector3> points;
    // What is part of the subject and so hides nothing of it.
    std::vector<const GameObject*> own;
};

// The head's pivot, then the middles of the faces of each of its parts' bounds: the crown, the
// chin, the sides, the face and the back of the head as drawn.
std::vector<Vector3> HeadPoints(const Transform& head) {
    // The pivot goes in first because Judge casts its ray to the first point and words a miss of
    // it differently from a miss of the others.
    std::vector<Vector3> points{head.position()};
    for (const engine::Renderer* r :
         head.gameObject().GetComponentsInChildren<engine::Renderer>()) {
        const engine::Mesh* mesh = DrawnMesh(*r);
        // A renderer with nothing to draw has no bounds to add; if none has a mesh, the pivot
        // alone is left.
        if (!mesh) continue;
        const engine::Matrix4 toWorld = r->transform().localToWorldMatrix();
        for (int axis = 0; axis < 3; ++axis)
            for (const float side : {-1.0f, 1.0f}) {
                // Steps from the centre along one axis at a time, giving six points per mesh. With
                // a centre of 0 and a y extent of 0.2, the y pair lies at 0.2 and -0.2.
                Vector3 local = mesh->bounds.center;
                local[axis] += side * mesh->bounds.extents[axis];
                // The bounds are in the mesh's own space, so the points turn and scale with the
                // head. The w of 1 lets the matrix's translation apply.
                points.push_back(toWorld * engine::Vector4(local, 1));
            }
    }
    return points;
}

// Worked out afresh for each look, since heads, doors and the gift move during a shot. The second
// part of each result lists objects the sight line may pass through.
Target Locate(Subject subject, engine::Scene& scene, MainControl& hub) {
    ControllerMK& rudire = *hub.ActiveController;
    GameObject& guy = hub.SC->TheGuy->gameObject();
    switch (subject) {
        case Subject::RudiresHead:
            return {HeadPoints(*rudire.Head), {&rudire.gameObject()}};
        case Subject::IntrudersHead:
            return {HeadPoints(*FindPart(guy, "head")), {&guy}};
        case Subject::FrontDoorThenIntruder: {
            const Transform& door = *hub.SC->FrontDoor;
            // Until the door is within 10 degrees of its open yaw the subject is the door's
            // middle, a single point, so the row's whole-head check has nothing more to test.
            // After that the head's points take over. The intruder is listed with the door so that
            // he cannot count as hiding it.
            if (engine::Angle(door.rotation(), engine::Euler({0, house::kFrontDoorOpenYaw, 0})) <
                kOpenFrontDoorDegrees)
                return Locate(Subject::IntrudersHead, scene, hub);
            return {{Middle(door.gameObject())}, {&door.gameObject(), &guy}};
        }
        case Subject::FirstGift: {
            GameObject& gift = hub.RMS->InitialClue->gameObject();
            return {{Middle(gift)}, {&gift}};
        }
        case Subject::FirstNote: {
            GameObject& gift = hub.RMS->InitialClue->gameObject();
            return {{FindPart(gift, "NoteCard")->position()}, {&gift}};
        }
        case Subject::ArmsHand: {
            // At the bow it unties, which hides nothing of it.
            GameObject& arm = hub.SC->EntityArm->gameObject();
            return {{FindPart(arm, "hand.L")->position()},
                    {&arm, &hub.RMS->InitialClue->gameObject()}};
        }
        case Subject::GuestBook: {
            GameObject& book = *scene.Find("GuestBook");
            return {{Middle(book)}, {&book}};
        }
        case Subject::ClosetDoor: {
            GameObject& door = hub.SC->TheCloset->gameObject();
            return {{Middle(door)}, {&door}};
        }
        case Subject::HeldCandle:
            return {{FindPart(*rudire.HeldCandle, "Flame")->position()}, {&rudire.gameObject()}};
    }
    // Reached only by a value outside the enum, as each enumerator returns above.
    return {};
}

}  // namespace

// The array is indexed by the enum's value, so its order must follow Night's. The names become
// GoogleTest parameter suffixes, which must be unique and free of spaces and punctuation.
const char* NightName(Night night) {
    static const char* const names[] = {"Intro",  "IntroSkip", "LightsOut",
                                        "Ending", "Caught",    "TimeOver"};
    return names[static_cast<int>(night)];
}

// A row's index is its key in looks_, which is sized from this table. The position is read only
// for Fixed rows and the pitch only for RudiresEyes rows; elsewhere they are placeholders. Inside
// this function Play means the mount, as the using declaration hides the method of that name.
const std::vector<Shot>& CutsceneShots::Table() {
    using enum Night;
    using enum Mount;
    using enum Subject;
    // clang-format off
    static const std::vector<Shot> shots{
        {"asleep in her chair", Intro, Fixed, {-0.8485117f, 1.292074f, -33.26529f}, 0,
         RudiresHead, true},
        {"woken, up from the floor", Intro, Fixed, {1.211765f, 1.819442f, -34.27975f}, 0,
         RudiresHead, true},
        {"no guests tonight", Intro, Fixed, {0.03921294f, 1.633281f, -34.84158f}, 0,
         GuestBook, false},
        {"out of her door and calling", Intro, Fixed, {0.4640985f, 1.945127f, -30.99773f}, 0,
         RudiresHead, true},
        {"the gift set down", Intro, Fixed, {0.09245253f, 2.29747f, -31.4114f}, 0,
         FirstGift, false},
        {"she will not open it", Intro, Fixed, {0.5209308f, 1.52233f, -32.98061f}, 0,
         FirstGift, false},
        {"the arm reaches in", Intro, Fixed, {0.4919443f, 1.190156f, -33.07161f}, 0,
         ArmsHand, false},
        {"the arm unties it", Intro, Fixed, {-0.1967115f, 1.967683f, -31.43955f}, 0,
         FirstGift, false},
        {"back to her eyes", Intro, AtHerEyes, {}, 0, FirstNote, false},
        {"after the skip", IntroSkip, Play, {}, 0, FirstNote, false},
        {"the candle in her hand", LightsOut, Play, {}, 0, HeldCandle, false},
        {"up to the closet", Ending, RudiresEyes, {}, 15, ClosetDoor, false},
        {"up at him", Ending, RudiresEyes, {}, -33, IntrudersHead, true},
        {"caught him", Ending, Fixed, {6.626032f, 2.49f, -32.85932f}, 0, IntrudersHead, true},
        {"his story", Ending, Fixed, {-1.068886f, 1.928844f, -33.06482f}, 0,
         IntrudersHead, true},
        // Up the hall looking back: he walks at the camera and past it, she turns after him.
        {"he leaves, she watches him go", Ending, Fixed, {-0.2176346f, 1.973746f, -26.12823f}, 0,
         RudiresHead, false, Vector3{-1.885172f, 2.158181f, -32.09964f}},
        {"she goes to bed", Ending, Fixed, {-3.255932f, 1.813811f, -33.10185f}, 0,
         RudiresHead, false},
        {"he comes at her", Caught, IntrudersLatch, {}, 0, RudiresHead, true},
        // Cut to under the black screen, then a push up the hallway as it clears.
        {"up the hallway, the front door opens on him", TimeOver, Fixed,
         {0.4332187f, 1.730447f, 18.21035f}, 0, FrontDoorThenIntruder, true,
         Vector3{0, 1.752217f, 2.788034f}},
    };
    // clang-format on
    return shots;
}

// Tells whether the live camera state is the one the row describes. It looks at where the target
// has been put, not at whether the camera has reached it; that is Settled's part.
bool CutsceneShots::Holds(const Shot& shot) const {
    MainControl& hub = Hub();
    const Transform* target = hub.CutsceneCameraTarget.get();
    ControllerMK& rudire = Rudire();
    switch (shot.mount) {
        case Mount::Fixed: {
            if (!target || !hub.Cutscene) return false;
            // A gliding target matches by its destination from the start of the glide, so the row
            // holds all the way and not just at the two ends.
            const auto* glide = target->gameObject().GetComponent<MoveTowardsScript>();
            const auto at = [&](const Vector3& p) {
                return glm::distance(target->position(), p) < 0.01f ||
                       (glide && glm::distance(glide->TargetPosition, p) < 0.01f);
            };
            return at(shot.at) || (shot.glidesFrom && at(*shot.glidesFrom));
        }
        case Mount::RudiresEyes:
            // The pitch tells apart the rows that share this mount, 15 and -33 in the ending.
            // DeltaAngle compares round the circle, so 327 counts as -33.
            return target && hub.Cutscene && target->parent() == &rudire.transform() &&
                   std::abs(engine::DeltaAngle(target->localEulerAngles().x, shot.pitch)) < 0.5f;
        case Mount::AtHerEyes:
            // Being free of her is what separates this from RudiresEyes, where the target is her
            // child.
            return target && hub.Cutscene && target->parent() != &rudire.transform() &&
                   glm::distance(target->position(), rudire.CameraLatchPositional) < 0.05f;
        case Mount::IntrudersLatch:
            return target && hub.Cutscene && target == Director().TheGuy->CameraLatch.get();
        case Mount::Play:
            // Without wasPlaying_ the row would also match while the player has control earlier in
            // the night, and its look would be spent before the moment it is about.
            return hub.PlayerControl && !hub.Cutscene && wasPlaying_;
    }
    return false;
}

bool CutsceneShots::Settled(const Shot& shot) const {
    // Has to come first: this mount has no camera target, and the lines below dereference it. For
    // the other mounts Holds has already found the target non-null this frame.
    if (shot.mount == Mount::Play) return Frame() - shotStart_ >= kPlaySettleFrames;
    const Transform& cam = engine::Camera::main()->transform();
    const Transform& target = *Hub().CutsceneCameraTarget;
    return glm::distance(cam.position(), target.position()) < kSettledDistance &&
           engine::Angle(cam.rotation(), target.rotation()) < kSettledDegrees;
}

// The box must be exactly at rest and the text fully typed, so the look sees the box where the
// player reads it.
bool CutsceneShots::LineStands() const {
    return DC().DialogActive && !DC().Typing && !ShownLine().empty() &&
           DC().DialogBoxMainAC->transform().localPosition.y == 0;
}

Look CutsceneShots::Judge(const Shot& shot) {
    MainControl& hub = Hub();
    const engine::Camera& camera = *engine::Camera::main();
    const Target target = Locate(shot.subject, sim.scene(), hub);
    const engine::Matrix4 toClip = camera.projectionMatrix(kAspect) * camera.worldToCameraMatrix();
    const bool boxUp =
        DC().DialogActive && DC().DialogBoxMainAC->transform().localPosition.y < kBoxHalfIn;
    Look look{Frame(), {}};
    // A subject that is not a face is judged by its first point alone. The loop stops at the first
    // fault, so a look reports one.
    const size_t seen = shot.face ? target.points.size() : 1;
    for (size_t i = 0; i < seen && look.fault.empty(); ++i) {
        const engine::Vector4 clip = toClip * engine::Vector4(target.points[i], 1);
        // Dividing by w gives -1 to 1 across the picture, with y upwards; the next line flips y. A
        // point at (0, -0.5) lands at (640, 540), which is under the box when it is up.
        const Vector3 ndc = Vector3(clip) / clip.w;
        const float x = (ndc.x + 1) / 2 * 1280, y = (1 - ndc.y) / 2 * 720;
        const std::string where = " at (" + std::to_string(static_cast<int>(x)) + ", " +
                                  std::to_string(static_cast<int>(clip.w > 0 ? y : -1)) + ")";
        // A point behind the camera has a w of 0 or less and could still divide into the visible
        // range, so w is tested as well. Its y is printed as -1.
        if (clip.w <= 0 || std::abs(ndc.x) > 1 || std::abs(ndc.y) > 1)
            look.fault = (i == 0 ? "out of the picture" : "the head cut by the frame") + where;
        else if (boxUp && y > kBoxTop && x > kBoxLeft && x < kBoxRight)
            look.fault = "under the dialogue box" + where;
    }
    if (!look.fault.empty()) return look;
    // The camera sits on a character for these mounts, so that character's own body must not count
    // as standing in the way.
    std::vector<const GameObject*> skip = target.own;
    if (shot.mount == Mount::IntrudersLatch) skip.push_back(&Director().TheGuy->gameObject());
    if (shot.mount == Mount::Play || shot.mount == Mount::RudiresEyes ||
        shot.mount == Mount::AtHerEyes)
        skip.push_back(&Rudire().gameObject());
    const std::string hider =
        Hides(sim.scene(), camera.transform().position(), target.points.front(), skip);
    if (!hider.empty()) look.fault = "behind " + hider;
    return look;
}

// A shot is looked at once its camera has come to rest, or, if it never does, on its last frame
// in sight; and again each time a line stands complete in the dialogue box.
void CutsceneShots::Watch(Night night) {
    // The night is over once the scene has loaded again.
    if (loads_ > 0) return;
    const std::vector<Shot>& table = Table();
    long held = -1;
    // There is no break, so the later row wins when two match, as when the target stands at one
    // row's spot while its glide still names another's.
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].night == night && Holds(table[i])) held = static_cast<long>(i);
    // Nothing is looked at on a black screen, lines read over it included.
    const bool inSight = DC().FadeValue < 0.5f;
    // Runs before current_ changes, so the look is filed under the row it was taken of. Going
    // black also ends the wait for the camera to settle.
    if (held != current_ || !inSight) CommitPending();
    if (held != current_) {
        current_ = held;
        lookedAtSettle_ = false;
        lineLooked_ = false;
        shotStart_ = Frame();
    }
    if (held < 0 || !inSight) return;
    const auto row = static_cast<size_t>(held);
    const Shot& shot = table[row];
    // Each frame overwrites the pending look until the camera settles, so what gets filed is the
    // latest one. After that this branch stays shut until the row changes.
    if (!lookedAtSettle_) {
        pending_ = Judge(shot);
        if (Settled(shot)) CommitPending();
    }
    const bool line = LineStands();
    // Looks once as a line becomes complete, not on every frame it stands. A row change clears the
    // flag, so a line held across a cut is looked at again in the new shot.
    if (line && !lineLooked_) Commit(row, Judge(shot));
    lineLooked_ = line;
}

// Does nothing when no look is waiting, so callers need not check first.
void CutsceneShots::CommitPending() {
    if (!pending_ || current_ < 0) return;
    lookedAtSettle_ = true;
    Commit(static_cast<size_t>(current_), *pending_);
    pending_.reset();
}

void CutsceneShots::Commit(size_t row, const Look& look) {
    // Stored before the hook is called, so an override of Looked finds this look already at the
    // end of the row.
    looks_[row].push_back(look);
    Looked(row, look);
}

void CutsceneShots::Play(Night night) {
    afterFrame_ = [this, night] { Watch(night); };
    switch (night) {
        case Night::Intro:
            PlayIntro();
            break;
        case Night::IntroSkip:
            PlayIntroSkip();
            break;
        case Night::LightsOut:
            OpenTheSeventhGift();
            // Set only after the gift is opened, so the control she had up to then does not match
            // the Play row. Nothing here sets it back; a new fixture, as GoogleTest makes for each
            // test, starts with it false.
            wasPlaying_ = true;
            RunUntil([] { return Hub().PlayerControl; }, 60 * 5);
            Step();
            break;
        case Night::Ending:
            PlayEnding();
            break;
        case Night::Caught:
            PlayCaught();
            break;
        case Night::TimeOver:
            PlayTimeOver();
            break;
    }
    // Files the look of a shot still waiting when the sequence ends. A failed ASSERT in a helper
    // returns from that helper only, so the hook is still removed below.
    CommitPending();
    afterFrame_ = nullptr;
}

void CutsceneShots::PlayIntroSkip() {
    PressPlay();
    ASSERT_TRUE(RunUntil([] { return Director().CanSkip; }, 60 * 5));
    Step(60);
    sim.Tap(engine::KeyCode::X);
    wasPlaying_ = true;
    ASSERT_TRUE(RunUntil([] { return Hub().PlayerControl && !Hub().Cutscene; }, 60 * 10));
    Step();
}

// Rudire steps up to the closet with the last note read and opens it; the night plays out.
void CutsceneShots::PlayEnding() {
    // Eleven opened boxes is the count at which the closet starts the ending; EndingSceneTest
    // expects only her remark at 10 or 12.
    ClickTheCloset(11);
    ASSERT_TRUE(ClickUntil([this] { return loads_ > 0; }));
}

void CutsceneShots::PlayCaught() {
    PlayIntro();
    const RoomsMainScript& rms = Puzzle();
    // Skips ahead in the gift order, so this is not the next gift due: with 1 box opened it takes
    // index 3. An index past the end throws from at().
    Open(*rms.GiftsInOrder.at(static_cast<size_t>(rms.BoxesOpened) + 2));
    ASSERT_TRUE(ClickUntil([this] { return loads_ > 0; }));
}

void CutsceneShots::PlayTimeOver() {
    PlayIntro();
    // Nothing is opened, so the night's time runs out by itself. The limit is 22200 frames, 370
    // seconds at 60 frames a second.
    ASSERT_TRUE(RunUntil([this] { return !Starts("TimeOverGameOver").empty(); }, 60 * 370));
    ASSERT_TRUE(ClickUntil([this] { return loads_ > 0; }));
}

}  // namespace rudire::test
