#include "engine/physics/CharacterBody.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

namespace {
constexpr int kSlideIterations = 4;
// Shorter moves than this are not swept.
constexpr float kMinMove = 1e-5f;
// Sweeps stop this far short of a contact, so the next sweep does not start inside it.
constexpr float kContactOffset = 1e-3f;
// Overlaps shallower than this are left alone; deeper ones are pushed out, a few at a time.
constexpr int kDepenetrationIterations = 4;
// How far past a contact the face probe looks, sideways and from above.
constexpr float kProbeReach = 0.05f;
// A face this close to the contact normal is the surface itself, not an edge.
constexpr float kSameFace = 0.99f;

Vector3 Horizontal(const Vector3& v) {
    return {v.x, 0, v.z};
}

// Steep surfaces block like walls: sliding along them never climbs.
Vector3 WallNormal(const Vector3& normal) {
    const Vector3 flat = Horizontal(normal);
    const float length = glm::length(flat);
    return length > 1e-4f ? flat / length : normal;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
    return v - normal * glm::dot(v, normal);
}
}  // namespace

struct CharacterBody::Landing {
    Vector3 center;
    bool grounded = false;
};

ColliderShape CharacterBody::shape() const {
    return {ColliderShapeType::Capsule, center, {radius, height, 0}, true};
}

// The capsule the sweeps use: the body grown by the skin on every side.
CapsuleVolume CharacterBody::SweptCapsule() const {
    const Vector3 scale = glm::abs(transform().lossyScale());
    return {transform().TransformPoint(center), radius * std::max(scale.x, scale.z) + skinWidth,
            height * scale.y + 2 * skinWidth};
}

void CharacterBody::Move(const Vector3& motion) {
    PhysicsWorld* physics = world();
    if (!physics) return;
    physics->SyncTransforms();
    CapsuleVolume capsule = SweptCapsule();
    const Vector3 start = capsule.center;
    Depenetrate(*physics, capsule);
    const bool walking = glm::length(Horizontal(motion)) > kMinMove;
    const float lift = walking ? stepOffset : 0;
    Landing landing = MoveOnce(*physics, capsule, motion, lift);
    // A lift that does not end on walkable ground would let the body creep up steep faces; one
    // that carries the head into a lintel must not stop a walk that fits under it.
    if (lift > 0) {
        const float across = glm::length(Horizontal(landing.center - capsule.center));
        const bool held = across < glm::length(Horizontal(motion)) - kContactOffset;
        if (!landing.grounded || held) {
            const Landing flat = MoveOnce(*physics, capsule, motion, 0);
            const float flatAcross = glm::length(Horizontal(flat.center - capsule.center));
            if (!landing.grounded || flatAcross > across + kContactOffset) landing = flat;
        }
    }
    const Vector3 moved = landing.center - start;
    transform().SetPosition(transform().position() + moved);
    isGrounded_ = landing.grounded;
    const float dt = Time::deltaTime();
    velocity_ = dt > 0 ? moved / dt : vec3::zero;
}

void CharacterBody::Depenetrate(PhysicsWorld& physics, CapsuleVolume& capsule) const {
    for (int i = 0; i < kDepenetrationIterations; ++i) {
        const Vector3 push = physics.CapsulePenetration(*this, capsule);
        if (push == vec3::zero) return;
        capsule.center += push;
    }
}

// Up by the lift (and any upward motion), across, then down again by what was lifted.
CharacterBody::Landing CharacterBody::MoveOnce(PhysicsWorld& physics, CapsuleVolume capsule,
                                               const Vector3& motion, float lift) const {
    // A ledge whose rim is above this was not stepped onto.
    const float highestRim = capsule.center.y - capsule.height / 2 + lift + kContactOffset;
    const float rise = lift + std::max(motion.y, 0.0f);
    const float raised = rise > 0 ? Travel(physics, capsule, vec3::up * rise) : 0;
    Slide(physics, capsule, Horizontal(motion));
    const float drop = std::min(lift, raised) + std::max(-motion.y, 0.0f);
    return Descend(physics, capsule, drop, highestRim, lift == 0);
}

float CharacterBody::Travel(PhysicsWorld& physics, CapsuleVolume& capsule,
                            const Vector3& motion) const {
    const float length = glm::length(motion);
    const auto hit = physics.SweepCapsule(*this, capsule, motion);
    const float travel = hit ? std::max(0.0f, hit->distance - kContactOffset) : length;
    capsule.center += motion / length * travel;
    return travel;
}

void CharacterBody::Slide(PhysicsWorld& physics, CapsuleVolume& capsule,
                          const Vector3& motion) const {
    Vector3 remaining = motion;
    Vector3 lastNormal{0, 0, 0};
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(remaining);
        if (length < kMinMove) return;
        const auto hit = physics.SweepCapsule(*this, capsule, remaining);
        if (!hit) {
            capsule.center += remaining;
            return;
        }
        const Vector3 direction = remaining / length;
        const float travel = std::max(0.0f, hit->distance - kContactOffset);
        capsule.center += direction * travel;
        const Vector3 left = direction * (length - travel);
        const auto face = FaceBeyond(physics, capsule, hit->point);
        const bool slope =
            Walkable(hit->normal) && face && glm::dot(*face, hit->normal) > kSameFace;
        const Vector3 normal = slope ? hit->normal : WallNormal(hit->normal);
        remaining = ProjectOnPlane(left, normal);
        // In a corner, sliding along one face must not push into the other.
        if (glm::dot(remaining, lastNormal) < 0) {
            const Vector3 crease = glm::cross(lastNormal, normal);
            const float creaseLength = glm::length(crease);
            remaining = creaseLength > 1e-4f
                            ? crease / creaseLength * glm::dot(left, crease / creaseLength)
                            : vec3::zero;
        }
        lastNormal = normal;
    }
}

CharacterBody::Landing CharacterBody::Descend(PhysicsWorld& physics, CapsuleVolume& capsule,
                                              float drop, float highestRim,
                                              bool slideDownSteepFaces) const {
    Vector3 remaining = -vec3::up * drop;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(remaining);
        if (length < kMinMove) break;
        const auto hit = physics.SweepCapsule(*this, capsule, remaining);
        if (!hit) {
            capsule.center += remaining;
            break;
        }
        const Vector3 direction = remaining / length;
        const float travel = std::max(0.0f, hit->distance - kContactOffset);
        capsule.center += direction * travel;
        if (Walkable(hit->normal)) return {capsule.center, true};
        // Resting on the rim of a low enough ledge counts as standing on the ledge.
        const auto face = FaceBeyond(physics, capsule, hit->point);
        if (face && Walkable(*face) && hit->point.y <= highestRim) return {capsule.center, true};
        // A lifted body that comes down on a steep face has not found a step.
        if (!slideDownSteepFaces) break;
        remaining = ProjectOnPlane(direction * (length - travel), hit->normal);
    }
    return {capsule.center, false};
}

bool CharacterBody::Walkable(const Vector3& normal) const {
    return normal.y > std::cos(glm::radians(slopeLimit)) - 1e-4f;
}

std::optional<Vector3> CharacterBody::FaceBeyond(PhysicsWorld& physics,
                                                 const CapsuleVolume& capsule,
                                                 const Vector3& point) const {
    const Vector3 outward = Horizontal(point - capsule.center);
    const float length = glm::length(outward);
    if (length < 1e-4f) return std::nullopt;
    const Vector3 origin = point + outward / length * kProbeReach + vec3::up * kProbeReach;
    const auto hit = physics.SolidRaycast(*this, origin, -vec3::up, 2 * kProbeReach);
    if (!hit) return std::nullopt;
    return hit->normal;
}

}  // namespace engine
