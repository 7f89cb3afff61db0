/*
 * Turns a collider's world-unit dimensions into the Bullet convex shape that stands for it.
 */
#include "engine/physics/PhysicsEntries.hpp"

#include <algorithm>

#include "engine/physics/BulletMath.hpp"

namespace engine {

namespace {
// Bullet's usual convex margin; thinner boxes get a thinner one.
constexpr float kBoxMargin = 0.04f;
}  // namespace

std::unique_ptr<btConvexShape> MakeShape(const ScaledShape& shape) {
    const Vector3& d = shape.dims;
    if (shape.type == ColliderShapeType::Box) {
        auto box = std::make_unique<btBoxShape>(ToBt(d));
        box->setMargin(std::min({kBoxMargin, d.x, d.y, d.z}));
        return box;
    }
    if (shape.type == ColliderShapeType::Sphere) return std::make_unique<btSphereShape>(d.x);
    // Bullet wants the length between the cap centres: radius 0.5 and height 2 give 1. A height
    // below the diameter gives 0, a sphere.
    return std::make_unique<btCapsuleShape>(d.x, std::max(0.0f, d.y - 2 * d.x));
}

}  // namespace engine
