#pragma once
#include <optional>

#include "engine/physics/Collider.hpp"
#include "engine/physics/ShapeField.hpp"

namespace engine {

struct CapsuleVolume;

// The walking capsule: it moves only by Move, which sweeps it through the solid colliders and
// slides it along them. It stands upright whatever its object's rotation.
class CharacterBody final : public Cloneable<CharacterBody, Collider> {
public:
    // End to end, the caps included.
    ShapeField<float> height = 2;
    ShapeField<float> radius = 0.5f;
    ShapeField<Vector3> center = Vector3{0, 0, 0};
    // Ledges up to this height are climbed.
    float stepOffset = 0.3f;
    // Steepest walkable slope, in degrees.
    float slopeLimit = 45;
    // Gap kept between the capsule and what it touches.
    float skinWidth = 0.08f;

    // Does nothing while the body is disabled or its object inactive.
    void Move(const Vector3& motion);
    // Whether the last Move ended on walkable ground.
    bool isGrounded() const { return isGrounded_; }
    // What the last Move achieved, per second of the current step.
    Vector3 velocity() const { return velocity_; }

    ColliderShape shape() const override;

private:
    struct Landing;
    CapsuleVolume SweptCapsule() const;
    void Depenetrate(PhysicsWorld& world, CapsuleVolume& capsule) const;
    Landing MoveOnce(PhysicsWorld& world, CapsuleVolume capsule, const Vector3& motion,
                     float lift) const;
    float Travel(PhysicsWorld& world, CapsuleVolume& capsule, const Vector3& motion) const;
    void Slide(PhysicsWorld& world, CapsuleVolume& capsule, const Vector3& motion) const;
    Landing Descend(PhysicsWorld& world, CapsuleVolume& capsule, float drop, float highestRim,
                    bool slideDownSteepFaces) const;
    bool Walkable(const Vector3& normal) const;
    // The normal of the face just past a contact point, seen from above.
    std::optional<Vector3> FaceBeyond(PhysicsWorld& world, const CapsuleVolume& capsule,
                                      const Vector3& point) const;

    bool isGrounded_ = false;
    Vector3 velocity_{0, 0, 0};
};

}  // namespace engine
