/*
 * Runs rigid bodies through a simulated scene and checks where they end up. A test fills the scene
 * inside Sim::Build, keeps a pointer to the body made there, advances time with Step or
 * RunSeconds, and then reads the transform, the velocity or a raycast. The body moves its
 * transform as steps pass, so time must be run before a result is read. Bounds are loose while a
 * body moves and tight once it rests.
 */
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "tests/engine/physics/PhysicsFixtures.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Rigidbody;
using engine::Vector3;

// Position and collider are set before the Rigidbody is added. The returned reference is the
// component itself, so callers can store its address and go on using it after Build.
Rigidbody& AddBall(engine::Scene& s, const Vector3& position, float radius) {
    engine::GameObject& go = s.CreateObject("ball");
    go.transform().localPosition = position;
    go.AddComponent<engine::SphereCollider>().radius = radius;
    return go.AddComponent<Rigidbody>();
}

TEST(PhysicsRigidbody, FallsAndRestsOnTheFloor) {
    Sim sim;
    Rigidbody* ball = nullptr;
    sim.Build([&](engine::Scene& s) {
        AddFloor(s);
        ball = &AddBall(s, {0, 2, 0}, 0.1f);
    });
    // At a gravity near 9.8, half a second of fall covers about 1.2 units and reaches a speed of
    // about 4.9. The bounds of 1 and -3 therefore prove free fall without depending on the exact
    // integration.
    sim.RunSeconds(0.5f);
    EXPECT_LT(ball->transform().position().y, 1);
    EXPECT_LT(ball->velocity().y, -3);
    sim.RunSeconds(2.5f);
    // A resting ball has its centre one radius above the floor's top at 0.
    EXPECT_NEAR(ball->transform().position().y, 0.1f, 0.01f);
    EXPECT_LT(glm::length(ball->velocity()), 0.05f);
    // Its collider came down with it.
    engine::RaycastHit hit;
    // The ray runs from y = 1 to y = -1 and meets the ball's top first, at 0.1 + 0.1 = 0.2. A
    // collider left behind at y = 2 would let it through to the floor at 0.
    ASSERT_TRUE(engine::Physics::Raycast({0, 1, 0}, {0, -1, 0}, 2, -1, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "ball");
    EXPECT_NEAR(hit.point.y, 0.2f, 0.01f);
}

TEST(PhysicsRigidbody, BodyOfSeveralCollidersRestsOnThemAll) {
    Sim sim;
    Rigidbody* dumbbell = nullptr;
    sim.Build([&](engine::Scene& s) {
        AddFloor(s);
        engine::GameObject& go = s.CreateObject("dumbbell");
        go.transform().localPosition = {0, 1, 0};
        for (const float x : {-0.5f, 0.5f}) {
            // The spheres belong to children and the parent has no collider of its own, so the
            // parent's single body has to gather its shapes from below it.
            engine::GameObject& end = s.CreateObject("end", &go.transform());
            end.transform().localPosition = {x, 0, 0};
            end.AddComponent<engine::SphereCollider>().radius = 0.1f;
        }
        dumbbell = &go.AddComponent<Rigidbody>();
    });
    sim.RunSeconds(3);
    EXPECT_NEAR(dumbbell->transform().position().y, 0.1f, 0.01f);
    engine::RaycastHit hit;
    // Both ends are probed because a tilted dumbbell could still have its middle at the right
    // height. Level, each end has its top at 0.2.
    for (const float x : {-0.5f, 0.5f}) {
        ASSERT_TRUE(engine::Physics::Raycast({x, 1, 0}, {0, -1, 0}, 2, -1, hit));
        EXPECT_NEAR(hit.point.y, 0.2f, 0.01f);
    }
}

// As the intruder's cutscene drops the candle from Rudire's hand: detached, given a continuous
// rigid body during play and a small push to the side.
TEST(PhysicsRigidbody, DroppedCandleLandsOnTheFloor) {
    Sim sim;
    engine::GameObject* candle = nullptr;
    sim.Build([&](engine::Scene& s) {
        AddFloor(s);
        engine::GameObject& hand = s.CreateObject("hand");
        hand.transform().localPosition = {0, 1.2f, 0};
        candle = &s.CreateObject("candle", &hand.transform());
        auto& shape = candle->AddComponent<engine::CapsuleCollider>();
        shape.radius = 0.03f;
        shape.height = 0.25f;
        // The centre is half the height up, which puts the transform's origin at the foot of the
        // candle.
        shape.center = {0, 0.125f, 0};
    });
    // One step runs first, so that the detaching and the new body happen during play and not while
    // the scene is built.
    sim.Step();
    candle->transform().SetParent(nullptr);
    auto& body = candle->AddComponent<Rigidbody>();
    body.collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
    // VelocityChange adds straight to the velocity. A fall of 1.2 units takes about half a second
    // at a gravity near 9.8, so 0.33 sideways carries the candle about 0.16, well over the 0.05
    // asked for below.
    body.AddForce(candle->transform().right() * 0.33f, engine::ForceMode::VelocityChange);
    sim.RunSeconds(4);
    const Vector3 p = candle->transform().position();
    // The origin ends near 0 if the candle stands and near its radius of 0.03 if it lies, so the
    // range accepts either pose but not a fall through the floor.
    EXPECT_GT(p.y, -0.01f);
    EXPECT_LT(p.y, 0.1f);
    EXPECT_GT(p.x, 0.05f);
    EXPECT_LT(glm::length(body.velocity()), 0.05f);
}

TEST(PhysicsRigidbody, ContinuousCollisionStopsAFastBodyAtAThinFloor) {
    Sim sim;
    Rigidbody* ball = nullptr;
    sim.Build([&](engine::Scene& s) {
        // Centred at -0.025 and 0.05 thick, the board has its top face at exactly 0.
        AddBox(s, "board", {0, -0.025f, 0}, {10, 0.05f, 10});
        ball = &AddBall(s, {0, 1, 0}, 0.05f);
        ball->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
        // At 60 units per second a step of 0.02 covers 1.2 units. The ball would go from y = 1 to
        // about -0.2 in one step, past the whole board, if only the end positions were tested.
        ball->SetVelocity({0, -60, 0});
    });
    sim.RunSeconds(1);
    EXPECT_GT(ball->transform().position().y, 0);
}

TEST(PhysicsRigidbody, KinematicBodyStaysWhereItsTransformIs) {
    Sim sim;
    Rigidbody* ball = nullptr;
    sim.Build([&](engine::Scene& s) {
        ball = &AddBall(s, {0, 2, 0}, 0.1f);
        ball->isKinematic = true;
    });
    sim.RunSeconds(1);
    // The comparison is exact: a kinematic body may not drift at all, although gravity was left
    // on.
    EXPECT_EQ(ball->transform().position(), Vector3(0, 2, 0));
    // A position written to the transform has to survive a full second of steps without being
    // overwritten by the body's old one.
    ball->transform().localPosition = {1, 3, 0};
    sim.RunSeconds(1);
    EXPECT_EQ(ball->transform().position(), Vector3(1, 3, 0));
}

TEST(PhysicsRigidbody, WithoutGravityKeepsItsVelocity) {
    Sim sim;
    Rigidbody* ball = nullptr;
    sim.Build([&](engine::Scene& s) {
        ball = &AddBall(s, {0, 2, 0}, 0.1f);
        ball->useGravity = false;
    });
    // Both pushes come before the first step and must add up: 1 + 1 gives a speed of 2, hence x =
    // 2 after one second. The tight tolerance also rules out damping.
    ball->AddForce({1, 0, 0}, engine::ForceMode::VelocityChange);
    ball->AddForce({1, 0, 0}, engine::ForceMode::VelocityChange);
    sim.RunSeconds(1);
    EXPECT_NEAR(ball->transform().position().x, 2, 1e-3f);
    EXPECT_NEAR(ball->transform().position().y, 2, 1e-3f);
    EXPECT_NEAR(ball->velocity().x, 2, 1e-3f);
}

TEST(PhysicsRigidbody, MovingTheTransformTeleportsTheBody) {
    Sim sim;
    Rigidbody* ball = nullptr;
    sim.Build([&](engine::Scene& s) {
        AddFloor(s);
        ball = &AddBall(s, {0, 0.1f, 0}, 0.1f);
    });
    sim.RunSeconds(0.5f);
    ball->transform().SetPosition({5, 3, 0});
    // Two frames are enough for the body to take over the new position but too short for a fall of
    // 0.1, so y stays above 2.9.
    sim.Step(2);
    EXPECT_NEAR(ball->transform().position().x, 5, 1e-3f);
    EXPECT_GT(ball->transform().position().y, 2.9f);
    sim.RunSeconds(3);
    EXPECT_NEAR(ball->transform().position().y, 0.1f, 0.01f);
}

TEST(PhysicsRigidbody, DisabledBodyLeavesItsColliderWhereItIs) {
    Sim sim;
    Rigidbody* ball = nullptr;
    sim.Build([&](engine::Scene& s) { ball = &AddBall(s, {0, 2, 0}, 0.1f); });
    // Disabled before any step has run, the body never gets a chance to fall.
    ball->SetEnabled(false);
    sim.RunSeconds(1);
    EXPECT_EQ(ball->transform().position(), Vector3(0, 2, 0));
    engine::RaycastHit hit;
    // The scene has no floor, so any hit is the ball's. The ray covers y = 3 down to 1 and the
    // ball spans 1.9 to 2.1.
    EXPECT_TRUE(engine::Physics::Raycast({0, 3, 0}, {0, -1, 0}, 2, -1, hit));
}

}  // namespace
}  // namespace rudire::test
