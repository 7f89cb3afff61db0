/*
 * Steers an agent along a route over the navigation mesh and writes the result to its transform.
 * SetDestination syncs and plans; Move then syncs again, picks a speed, walks the corners, turns,
 * and measures what is left. Motion_ carries the state between these steps, and Sync has to come
 * before any use of its polygon references, because a rebuilt mesh or an outside move makes them
 * out of date.
 */
#include "engine/nav/NavAgent.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.hpp"
#include "engine/nav/NavMeshSystem.hpp"

namespace engine {

namespace {
// How far an agent or a target may be from the mesh and still be put on it.
constexpr Vector3 kSearchExtents{1.0f, 1.0f, 1.0f};
// Distance from the stopping point below which the agent counts as arrived and its speed is
// zeroed.
constexpr float kArrived = 1e-3f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
}  // namespace

NavMeshSystem& NavAgent::system() const {
    return gameObject().scene().System<NavMeshSystem>();
}

void NavAgent::OnEnable() {
    motion_ = {};
    NavMeshSystem& s = system();
    s.AddAgent(*this);
    // Without a baked mesh there is nothing to stand on yet; a later Sync places the agent, since
    // onMesh is still false.
    if (s.baked()) Sync(s);
}

void NavAgent::OnDisable() {
    motion_ = {};
    if (auto* s = gameObject().scene().FindSystem<NavMeshSystem>()) s->RemoveAgent(*this);
}

bool NavAgent::SetDestination(const Vector3& target) {
    if (!isActiveAndEnabled()) return false;
    NavMeshSystem& s = system();
    // Plan writes nothing until it has a route, so a target it refuses leaves the current path in
    // place.
    return Sync(s) && Plan(*s.mesh(), target);
}

bool NavAgent::Warp(const Vector3& position) {
    if (!isActiveAndEnabled()) return false;
    NavMesh* mesh = system().mesh();
    // Checked before ResetPath, so a failed warp keeps both the path and the position.
    if (!mesh || !mesh->FindNearest(position, kSearchExtents)) return false;
    ResetPath();
    Place(*mesh, position);
    return true;
}

void NavAgent::ResetPath() {
    motion_.hasPath = false;
    motion_.route = {};
    motion_.corners.clear();
    motion_.remaining = 0;
    motion_.currentSpeed = 0;
    motion_.velocity = {0, 0, 0};
}

bool NavAgent::Sync(NavMeshSystem& system) {
    const NavMesh* mesh = system.mesh();
    if (mesh) {
        const Vector3 at = transform().position();
        // The exact comparison works because placedAt was read back from the transform. An agent
        // off the mesh fails the test and is looked up again on each call.
        if (motion_.onMesh && at == motion_.placedAt && motion_.meshVersion == mesh->version()) {
            return true;
        }
        Place(*mesh, at);
    }
    if (!mesh || !motion_.onMesh) {
        motion_.onMesh = false;
        ResetPath();
        return false;
    }
    // Moved from outside, or the mesh changed under the path.
    if (motion_.hasPath && !Plan(*mesh, motion_.target)) ResetPath();
    return true;
}

void NavAgent::Place(const NavMesh& mesh, const Vector3& position) {
    motion_.meshVersion = mesh.version();
    const auto found = mesh.FindNearest(position, kSearchExtents);
    motion_.onMesh = found.has_value();
    if (!found) return;
    motion_.location = *found;
    if (found->position != position) transform().SetPosition(found->position);
    // Read back rather than copied from found: under a parent, the trip through local space can
    // round the value, and Sync would take the difference for an outside move.
    motion_.placedAt = transform().position();
}

bool NavAgent::Plan(const NavMesh& mesh, const Vector3& target) {
    const auto goal = mesh.FindNearest(target, kSearchExtents);
    if (!goal) return false;
    NavRoute route = mesh.FindRoute(motion_.location, *goal);
    if (route.polys.empty()) return false;
    motion_.hasPath = true;
    motion_.target = target;
    motion_.destination = goal->position;
    motion_.route = std::move(route);
    UpdateCorners(mesh);
    return true;
}

void NavAgent::UpdateCorners(const NavMesh& mesh) {
    motion_.corners =
        mesh.Corners(motion_.location.position, motion_.route.end, motion_.route.polys);
    float length = 0;
    Vector3 from = motion_.location.position;
    for (const Vector3& corner : motion_.corners) {
        length += glm::distance(from, corner);
        from = corner;
    }
    motion_.remaining = length;
}

void NavAgent::Move(NavMeshSystem& system, float dt) {
    // The dt test also guards the division by dt below.
    if (!Sync(system) || !motion_.hasPath || dt <= 0) {
        motion_.velocity = {0, 0, 0};
        return;
    }
    const NavMesh& mesh = *system.mesh();
    // Brakes so that it comes to rest at the stopping distance.
    const float toStop = std::max(0.0f, motion_.remaining - stoppingDistance);
    const float accelerated =
        MoveTowards(motion_.currentSpeed, isStopped ? 0.0f : speed, acceleration * dt);
    // The highest speed from which braking at this acceleration stops within toStop: with
    // acceleration 8 and 0.25 left, sqrt(2 * 8 * 0.25) = 2. Braking by this cap is immediate, not
    // eased by MoveTowards.
    motion_.currentSpeed = std::min(accelerated, std::sqrt(2 * acceleration * toStop));
    const Vector3 start = motion_.location.position;
    // Taken before Walk, which moves the location and may replace the corners.
    const Vector3 heading = Heading();
    Walk(mesh, std::min(motion_.currentSpeed * dt, toStop));
    if (motion_.location.position != start) {
        transform().SetPosition(motion_.location.position);
        motion_.placedAt = transform().position();
    }
    motion_.velocity = (motion_.location.position - start) / dt;
    if (updateRotation && motion_.currentSpeed > 0) Turn(heading, dt);
    // Walk may have dropped the path. On arrival the path is kept and only the speed goes to zero.
    if (!motion_.hasPath) return;
    UpdateCorners(mesh);
    if (motion_.remaining - stoppingDistance <= kArrived) motion_.currentSpeed = 0;
}

void NavAgent::Walk(const NavMesh& mesh, float distance) {
    // A copy, because Plan inside the loop rewrites motion_.corners.
    const std::vector<Vector3> corners = motion_.corners;
    for (const Vector3& corner : corners) {
        if (distance <= 0) return;
        const Vector3 from = motion_.location.position;
        const float d = glm::distance(from, corner);
        // With 0.5 to go and corners 0.2 and then 1.0 apart, the first is reached and the
        // remaining 0.3 is spent toward the second. A corner at distance zero takes the first
        // branch, so d is never a zero divisor.
        const Vector3 goal = d <= distance ? corner : from + (corner - from) * (distance / d);
        distance -= std::min(d, distance);
        motion_.location = mesh.MoveAlongSurface(motion_.location, goal);
        std::vector<dtPolyRef>& polys = motion_.route.polys;
        const auto here = std::find(polys.begin(), polys.end(), motion_.location.poly);
        if (here == polys.end()) {
            // Slid off the planned corridor: plan again from where it stands.
            if (!Plan(mesh, motion_.target)) ResetPath();
            return;
        }
        // Drops the polygons already passed, so that the route starts with the one the agent
        // stands in, as Corners needs.
        polys.erase(polys.begin(), here);
    }
}

Vector3 NavAgent::Heading() const {
    for (const Vector3& corner : motion_.corners) {
        Vector3 d = corner - motion_.location.position;
        d.y = 0;
        // Skips corners that are level with the agent in the horizontal plane, which give no
        // direction; with none left the result is zero and Turn does nothing.
        if (glm::length(d) > 1e-4f) return glm::normalize(d);
    }
    return {0, 0, 0};
}

void NavAgent::Turn(const Vector3& heading, float dt) {
    if (heading == Vector3{0, 0, 0}) return;
    Vector3 euler = transform().eulerAngles();
    // Yaw is 0 along +Z and 90 along +X. At 120 degrees per second and dt 0.1, the clamp below
    // allows at most 12 degrees.
    const float target = std::atan2(heading.x, heading.z) * kRadToDeg;
    const float step = angularSpeed * dt;
    euler.y += std::clamp(DeltaAngle(euler.y, target), -step, step);
    transform().SetEulerAngles(euler);
}

}  // namespace engine
