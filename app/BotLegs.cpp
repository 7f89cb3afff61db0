/*
 * Walks a route over a baked navigation mesh by turning it, frame by frame, into movement and look
 * axes. Plan fills corners_ and rewinds next_; Walk then passes the corners already reached,
 * steers at the next one and lets WatchHeadway plan again toward the stored goal_ when the body
 * stays put. Remaining and DoorAhead read the same corners from next_ on, so they tell something
 * only after a Plan. AimAt stands apart from the route but shares the per-frame turn limit.
 */
#include "app/BotLegs.hpp"

#include <cmath>

#include "engine/nav/NavMeshSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "game/core/Layers.hpp"
#include "game/world/DoorScript.hpp"

namespace rudire::app {

namespace {

using engine::Vector3;

// Beyond her own radius, so that the way keeps her clear of corners and door frames.
constexpr float kClearance = 0.1f;
// Also the sideways slack that Reaches allows between a point and the mesh.
constexpr float kCornerReached = 0.25f;
// Degrees a frame: a quick hand, not a snap.
constexpr float kTurnPerFrame = 10;
constexpr float kAimTolerance = 1;
constexpr float kRunBeyond = 1.5f;
constexpr float kDoorLook = 1.3f;
constexpr float kChestHeight = 1.0f;
constexpr int kStuckFrames = 45;
constexpr float kHeadway = 0.05f;
constexpr int kDodgeFrames = 20;
constexpr Vector3 kGoalReach{1.0f, 0.3f, 1.0f};
constexpr Vector3 kOnFloor{0.3f, 0.3f, 0.3f};

float Degrees(float radians) {
    return radians * 180 / glm::pi<float>();
}

float YawOf(const Vector3& d) {
    return Degrees(std::atan2(d.x, d.z));
}

// Positive looks down, as the camera's pitch does.
float PitchOf(const Vector3& d) {
    return -Degrees(std::asin(engine::Clamp(glm::normalize(d).y, -1, 1)));
}

// The clamped step is in degrees, and dividing by the sensitivity makes it an axis reading: 90
// degrees to go at sensitivity 2 are cut to 10 and give 5. The sensitivity must not be zero.
float Turn(float current, float wanted, float sensitivity) {
    const float step =
        engine::Clamp(engine::DeltaAngle(current, wanted), -kTurnPerFrame, kTurnPerFrame);
    return step / sensitivity;
}

}  // namespace

float FlatDistance(Vector3 a, Vector3 b) {
    a.y = b.y = 0;
    return glm::length(a - b);
}

// The target must differ from the eye, because PitchOf normalizes the vector between them. Once on
// target the axes stay zero and the view rests.
Aim AimAt(const Pose& pose, const Vector3& target, float sensitivity) {
    const Vector3 want = target - pose.eye;
    const float yawError = engine::DeltaAngle(YawOf(pose.gaze), YawOf(want));
    const float pitchError = engine::DeltaAngle(PitchOf(pose.gaze), PitchOf(want));
    Aim aim;
    aim.onTarget = std::abs(yawError) < kAimTolerance && std::abs(pitchError) < kAimTolerance;
    if (aim.onTarget) return aim;
    aim.controls.mouseX = Turn(YawOf(pose.gaze), YawOf(want), sensitivity);
    // Pitch goes down as Mouse Y goes up.
    aim.controls.mouseY = -Turn(PitchOf(pose.gaze), PitchOf(want), sensitivity);
    return aim;
}

BotLegs::BotLegs(const engine::Scene& scene, float bodyRadius, float bodyHeight) {
    engine::NavBuildSettings settings;
    settings.agentRadius = bodyRadius + kClearance;
    settings.agentHeight = bodyHeight;
    mesh_.Bake(engine::NavMeshSystem::CollectStaticGeometry(scene), settings);
}

// A partial route returns false yet keeps its corners, so Walk can still follow it as far as it
// leads. The earlier failures leave no corners, which makes arrived() true at once.
bool BotLegs::Plan(const Vector3& from, const Vector3& goal) {
    corners_.clear();
    next_ = 0;
    goal_ = goal;
    framesWithoutHeadway_ = 0;
    const auto start = mesh_.FindNearest(from, kGoalReach);
    const auto end = mesh_.FindNearest(goal, kGoalReach);
    if (!start || !end) return false;
    const engine::NavRoute route = mesh_.FindRoute(*start, *end);
    if (route.polys.empty()) return false;
    corners_ = mesh_.Corners(start->position, route.end, route.polys);
    return route.complete;
}

bool BotLegs::Reaches(const Vector3& point) const {
    const auto found = mesh_.FindNearest(point, kOnFloor);
    return found && FlatDistance(found->position, point) < kCornerReached;
}

float BotLegs::Remaining(const Vector3& from) const {
    float total = 0;
    Vector3 at = from;
    for (size_t i = next_; i < corners_.size(); ++i) {
        total += FlatDistance(at, corners_[i]);
        at = corners_[i];
    }
    return total;
}

Controls BotLegs::Walk(const Pose& pose, float sensitivity) {
    // A loop, since several close corners can be passed in one frame.
    while (!arrived() && FlatDistance(pose.position, corners_[next_]) < kCornerReached)
        ++next_;
    Controls c;
    if (arrived()) return c;
    WatchHeadway(pose);
    Vector3 way = corners_[next_] - pose.position;
    way.y = 0;
    way = glm::normalize(way);
    // Caught on an edge: a sidestep, one way and then the other, before going on.
    if (dodgeFrames_ > 0) {
        --dodgeFrames_;
        // Mostly sideways, with 0.3 of the way kept: about 73 degrees off the route, scaled back
        // to length 1.
        way = glm::normalize(way * 0.3f + glm::cross(way, engine::vec3::up) * dodgeSide_);
    }
    // The movement axes are relative to the body, so the world direction is projected on its
    // forward and right. At yaw 90 a way along +x gives vertical 1 and horizontal 0.
    const float yaw = glm::radians(pose.yaw);
    const Vector3 forward{std::sin(yaw), 0, std::cos(yaw)};
    const Vector3 right{std::cos(yaw), 0, -std::sin(yaw)};
    c.horizontal = glm::dot(way, right);
    c.vertical = glm::dot(way, forward);
    c.mouseX = Turn(pose.yaw, YawOf(way), sensitivity);
    c.run = Remaining(pose.position) > kRunBeyond;
    return c;
}

void BotLegs::WatchHeadway(const Pose& pose) {
    if (FlatDistance(pose.position, lastPlace_) > kHeadway) {
        lastPlace_ = pose.position;
        framesWithoutHeadway_ = 0;
        return;
    }
    if (++framesWithoutHeadway_ < kStuckFrames) return;
    Plan(pose.position, goal_);
    dodgeFrames_ = kDodgeFrames;
    dodgeSide_ = -dodgeSide_;
}

std::optional<Vector3> BotLegs::DoorAhead(const Pose& pose) const {
    if (arrived()) return std::nullopt;
    Vector3 way = corners_[next_] - pose.position;
    way.y = 0;
    // Right above or below the corner there is no flat direction to cast along.
    if (glm::length(way) < 1e-3f) return std::nullopt;
    const Vector3 chest = pose.position + Vector3{0, kChestHeight, 0};
    engine::RaycastHit hit;
    // What the hover ray would meet: not passed-over props, Rudire herself or triggers.
    constexpr int solid = MaskWithout({layers::kPassedOver, layers::kRudire, layers::kTriggers});
    if (!engine::Physics::Raycast(chest, glm::normalize(way), kDoorLook, solid, hit))
        return std::nullopt;
    // Only the nearest hit counts, so a wall in front of a door gives nothing.
    if (!hit.collider->gameObject().GetComponent<DoorScript>()) return std::nullopt;
    return hit.point;
}

}  // namespace rudire::app
