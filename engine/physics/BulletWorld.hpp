#pragma once
#include <btBulletDynamicsCommon.h>

namespace engine {

// Rigid bodies meet each other and the solid colliders that are not part of a rigid body;
// colliders never meet each other in the simulation.
bool Simulated(const btCollisionObject* a, const btCollisionObject* b);

// Bullet's collision world with the simulation's pair rules. Static colliders are re-fitted only
// when they move.
struct BulletWorld {
    class Dispatcher final : public btCollisionDispatcher {
    public:
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return Simulated(a, b) && btCollisionDispatcher::needsCollision(a, b);
        }
    };

    class OverlapFilter final : public btOverlapFilterCallback {
    public:
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            return Simulated(static_cast<const btCollisionObject*>(a->m_clientObject),
                             static_cast<const btCollisionObject*>(b->m_clientObject));
        }
    };

    BulletWorld();

    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    OverlapFilter filter;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

}  // namespace engine
