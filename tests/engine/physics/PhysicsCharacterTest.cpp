/*
 * Drives a capsule character through small box scenes and checks where it ends up. The Walker
 * beside the body asks for a move in every physics step, a set velocity plus a steady downward
 * push; the body decides how much of it collisions allow. A test builds the scene, sets the
 * walker's velocity, runs the simulation and reads the feet. Expected positions come from the box
 * faces, the capsule's radius and its skin, and heights are those of the feet, not of the
 * capsule's centre.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.hpp"
#include "tests/engine/physics/PhysicsFixtures.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::CharacterBody;
using engine::Vector3;

// The characters of these scenes: radius 0.5, skin 0.02, so the capsule's surface keeps about
// 0.52 from a wall and its feet about 0.02 above the floor.
constexpr float kReach = 0.52f;

// Needs a body made by AddCharacter, which puts a Walker on the same object.
Walker& WalkerOf(CharacterBody& body) {
    return *body.GetComponent<Walker>();
}
// The capsule's centre is set 1 above the object's origin and its height is 2, so the transform
// itself sits at the feet.
Vector3 Feet(const CharacterBody& body) {
    return body.transform().position();
}

TEST(PhysicsCharacter, StandsOnTheFloor) {
    Sim sim;
    CharacterBody* body = nullptr;
    sim.Build([&](engine::Scene& s) {
        AddFloor(s);
        body = &AddCharacter(s, {0, 1, 0});
    });
    // Grounding is learned from moving, so it must be false before the first step.
    EXPECT_FALSE(body->isGrounded());
    sim.RunSeconds(1);
    EXPECT_TRUE(body->isGrounded());
    EXPECT_NEAR(Feet(*body).y, 0.02f, 0.005f);
    // The walker still pushes down at 10, so velocity() tells the motion that came out, not the
    // one asked for.
    EXPECT_NEAR(body->velocity().y, 0, 1e-3f);
}

TEST(PhysicsCharacter, IsNotGroundedInTheAir) {
    Sim sim;
    CharacterBody* body = nullptr;
    sim.Build([&](engine::Scene& s) {
        AddFloor(s);
        body = &AddCharacter(s, {0, 5, 0});
    });
    sim.Step(3);
    EXPECT_FALSE(body->isGrounded());
    EXPECT_LT(Feet(*body).y, 5);
    // The push is a steady speed, not an acceleration: after three steps the fall is still 10 a
    // second.
    EXPECT_NEAR(body->velocity().y, -10, 1e-3f);
}

TEST(PhysicsCharacter, WalksAtItsVelocity) {
    Sim sim;
    CharacterBody* body = nullptr;
    sim.Build([&](engine::Scene& s) {
        AddFloor(s);
        body = &AddCharacter(s, {0, 0.02f, 0});
    });
    WalkerOf(*body).velocity = {2, 0, 0};
    sim.RunSeconds(1);
    EXPECT_NEAR(Feet(*body).x, 2, 0.05f);
    EXPECT_NEAR(body->velocity().x, 2, 1e-3f);
    EXPECT_TRUE(body->isGrounded());
}

TEST(PhysicsCharacter, StopsAtAWall) {
    Sim sim;
    CharacterBody* body = nullptr;
    sim.Build([&](engine::Scene& s) {
        AddFloor(s);
        AddBox(s, "wall", {3.5f, 1.5f, 0}, {1, 3, 10});  // its face at x = 3
        body = &AddCharacter(s, {0, 0.02f, 0});
    });
    WalkerOf(*body).velocity = {3, 0, 0};
    sim.RunSeconds(2);
    // Unhindered it would reach x = 6. Met head on, the wall stops it at 2.48 and must not turn
    // any of the push sideways.
    EXPECT_NEAR(Feet(*body).x, 3 - kReach, 0.01f);
    EXPECT_NEAR(Feet(*body).z, 0, 1e-3f);
    EXPECT_TRUE(body->isGrounded());
}

TEST(PhysicsCharacter, SlidesAlongAWallMetAtAnAngle) {
    Sim sim;
    CharacterBody* body = nullptr;
    sim.Build([&](engine::Scene& s) {
        AddFloor(s);
        AddBox(s, "wall", {1.5f, 1.5f, 0}, {1, 3, 30});  // its face at x = 1
        body = &AddCharacter(s, {0, 0.02f, 0});
    });
    const float speed = 2;
    // Scaled so that the whole walk has the given speed, about 1.41 along each axis.
    WalkerOf(*body).velocity = Vector3(1, 0, 1) * (speed / std::sqrt(2.0f));
    sim.RunSeconds(3);
    // The wall is 30 long, so the slide can't run past its end: z reaches about 4.24 while x stays
    // at 0.48.
    EXPECT_NEAR(Feet(*body).x, 1 - kReach, 0.01f);
    // Only the part of the walk along the wall remains once it is touched.
    EXPECT_NEAR(Feet(*body).z, 3 * speed / std::sqrt(2.0f), 0.1f);
}

// A step's height and whether the character should get onto it; the cases lie on both sides of the
// step offset.
struct StepCase {
    float height;
    bool climbs;
};

class PhysicsCharacterStep : public testing::TestWithParam<StepCase> {};

TEST_P(PhysicsCharacterStep, ClimbsOnlyLowSteps) {
    Sim sim;
    CharacterBody* body = nullptr;
    const float height = GetParam().height;
    sim.Build([&](engine::Scene& s) {
        AddFloor(s);
        AddBox(s, "step", {4, height / 2, 0}, {4, height, 4});  // from x = 2 to 6
        body = &AddCharacter(s, {0, 0.02f, 0});
    });
    WalkerOf(*body).velocity = {2, 0, 0};
    // Walks 5 m at most, which ends on top of the step, before its far edge at x = 6.
    sim.RunSeconds(2.5f);
    if (GetParam().climbs) {
        EXPECT_GT(Feet(*body).x, 4);
        EXPECT_NEAR(Feet(*body).y, height + 0.02f, 0.01f);
        EXPECT_TRUE(body->isGrounded());
    } else {
        // Stopped in front of it, by its face or by the rim of a low one.
        EXPECT_LT(Feet(*body).x, 1.55f);
        // The face at x = 2 stops it at 1.48. The rim of the 0.4 step meets the capsule's rounded
        // bottom 0.12 below the centre of that rounding, where it reaches only about 0.506, so it
        // stops near 1.49.
        EXPECT_GT(Feet(*body).x, 1.45f);
        EXPECT_NEAR(Feet(*body).y, 0.02f, 0.01f);
    }
}

// The step offset is 0.3.
INSTANTIATE_TEST_SUITE_P(PhysicsHeights, PhysicsCharacterStep,
                         testing::Values(StepCase{0.1f, true}, StepCase{0.25f, true},
                                         StepCase{0.4f, false}, StepCase{0.8f, false}));

// A slope's angle and whether the character should walk up it; 35 and 55 lie on both sides of the
// limit.
struct SlopeCase {
    float degrees;
    bool climbs;
};

class PhysicsCharacterSlope : public testing::TestWithParam<SlopeCase> {};

TEST_P(PhysicsCharacterSlope, WalksUpOnlyWalkableSlopes) {
    Sim sim;
    CharacterBody* body = nullptr;
    const float angle = GetParam().degrees;
    sim.Build([&](engine::Scene& s) {
        AddFloor(s);
        // A long plank tilted about z, rising towards +x from its foot at x = 2.
        const float length = 20;
        const float rad = glm::radians(angle);
        const Vector3 along{std::cos(rad), std::sin(rad), 0};
        const Vector3 up{-std::sin(rad), std::cos(rad), 0};
        // Goes half the length up the plank and half its thickness down into it, so the top face
        // begins exactly at (2, 0, 0). At 35 degrees the centre is about (10.48, 5.33).
        const Vector3 center = Vector3(2, 0, 0) + along * (length / 2) - up * 0.5f;
        AddBox(s, "slope", center, {length, 1, 4}, {0, 0, angle});
        body = &AddCharacter(s, {0, 0.02f, 0});
    });
    WalkerOf(*body).velocity = {2, 0, 0};
    sim.RunSeconds(4);
    if (GetParam().climbs) {
        // Of the 8 m walked about 6 lie on the plank, which even at 15 degrees lifts the feet by
        // roughly 1.5.
        EXPECT_GT(Feet(*body).y, 1);
        EXPECT_TRUE(body->isGrounded());
    } else {
        // It may ride a little way up on its rounded bottom, but must not gain height by pushing
        // on.
        EXPECT_LT(Feet(*body).y, 0.35f);
        EXPECT_LT(Feet(*body).x, 2.5f);
    }
}

// The slope limit is 45 degrees.
INSTANTIATE_TEST_SUITE_P(PhysicsAngles, PhysicsCharacterSlope,
                         testing::Values(SlopeCase{15, true}, SlopeCase{35, true},
                                         SlopeCase{55, false}, SlopeCase{70, false}));

TEST(PhysicsCharacter, SlidesDownASteepSlopeItStandsOn) {
    Sim sim;
    CharacterBody* body = nullptr;
    sim.Build([&](engine::Scene& s) {
        AddFloor(s);
        AddBox(s, "slope", {0, 0, 0}, {10, 1, 4}, {0, 0, 60});
        // The walker's velocity stays zero, so only the downward push acts. A body that took 60
        // degrees for firm ground would stay up here.
        body = &AddCharacter(s, {1, 3, 0});
    });
    const float startHeight = 3;
    sim.RunSeconds(2);
    EXPECT_LT(Feet(*body).y, startHeight - 1);
}

// Walls meet in a corner near x = 1, z = 1; the character pushes into it at an angle for ten
// seconds, moved as the player controller moves it.
TEST(PhysicsCharacter, NeverEndsInsideAWallWhilePushingIntoACorner) {
    Sim sim;
    CharacterBody* body = nullptr;
    sim.Build([&](engine::Scene& s) {
        AddFloor(s);
        AddBox(s, "east", {1.5f, 1.5f, 0}, {1, 3, 4});
        AddBox(s, "north", {0, 1.5f, 1.5f}, {4, 3, 1}, {0, 20, 0});
        body = &AddCharacter(s, {0, 0.02f, 0});
    });
    Walker& walker = WalkerOf(*body);
    walker.velocity = {5, 0, 4};
    walker.fall = 35;
    // Two moves a step with a strong downward push press the body into both walls and the floor
    // many times over, which gives small errors the chance to add up.
    walker.movesPerStep = 2;
    for (int frame = 0; frame < 600; ++frame) {
        sim.Step();
        const Vector3 c = Feet(*body) + Vector3(0, 1, 0);
        // The skin may be used up but not the radius: the capsule's centre stays 0.5 from the face
        // at x = 1, give or take a millimetre. It is checked after each frame, so a brief dip into
        // the wall counts too.
        ASSERT_LT(c.x, 1 - 0.5f + 1e-3f) << "frame " << frame;
        // The north wall's face, turned 20 degrees about y.
        const Vector3 normal = engine::Euler(0, 20, 0) * Vector3(0, 0, -1);
        // A point on the face: the box is 1 thick, so half of that from its centre along the
        // outward normal. The dot product below is then the centre's distance from the face.
        const Vector3 onFace = Vector3(0, 1.5f, 1.5f) + normal * 0.5f;
        ASSERT_GT(glm::dot(c - onFace, normal), 0.5f - 1e-3f) << "frame " << frame;
    }
}

TEST(PhysicsCharacter, MovesOutOfAWallItWasPlacedIn) {
    Sim sim;
    CharacterBody* body = nullptr;
    sim.Build([&](engine::Scene& s) {
        AddFloor(s);
        AddBox(s, "wall", {1.5f, 1.5f, 0}, {1, 3, 4});
        body = &AddCharacter(s, {0, 0.02f, 0});
    });
    body->transform().SetPosition({0.8f, 0.02f, 0});  // its capsule reaches 0.3 into the wall
    // The walker has no sideways velocity, so the body must push itself out of the overlap, and
    // within two steps.
    sim.Step(2);
    EXPECT_LE(Feet(*body).x, 1 - 0.5f + 1e-3f);
}

TEST(PhysicsCharacter, DisabledBodyNeitherMovesNorBlocks) {
    Sim sim;
    CharacterBody* player = nullptr;
    CharacterBody* other = nullptr;
    sim.Build([&](engine::Scene& s) {
        AddFloor(s);
        AddBox(s, "wall", {1.5f, 1.5f, 0}, {1, 3, 4});
        player = &AddCharacter(s, {-3, 0.02f, 5}, "player");
        other = &AddCharacter(s, {-3.5f, 0.02f, 0}, "other");
    });
    player->SetEnabled(false);
    // Placed right into the wall, it stays exactly there.
    player->transform().SetPosition({1.2f, 0.02f, 0});
    // Only the body is disabled; the walker goes on calling Move, sideways and down, and each call
    // must do nothing. The position is therefore compared exactly.
    WalkerOf(*player).velocity = {0, 0, 1};
    sim.Step(30);
    EXPECT_EQ(Feet(*player), Vector3(1.2f, 0.02f, 0));
    // Nothing meets it: not a ray, not another body walking through where it stands.
    player->transform().SetPosition({-2, 0.02f, 0});
    engine::RaycastHit hit;
    // At x = -2 the ray passes clear of the wall and of the other body, so the player is all it
    // could meet.
    EXPECT_FALSE(engine::Physics::Raycast({-2, 1, -5}, {0, 0, 1}, 10, -1, hit));
    WalkerOf(*other).velocity = {2, 0, 0};
    sim.RunSeconds(1);
    // Unblocked it gets to about x = -1.5; stopped by the player it would stay near -3.
    EXPECT_GT(Feet(*other).x, -2);
    // Enabled again, it is there.
    player->SetEnabled(true);
    player->transform().SetPosition({-2, 0.02f, 3});
    // The ray starts at z = 1.5, beyond the other body, which now stands near x = -1.5, z = 0. No
    // step comes between the move and the ray, so the hit needs the new position at once.
    ASSERT_TRUE(engine::Physics::Raycast({-2, 1, 1.5f}, {0, 0, 1}, 5, -1, hit));
    EXPECT_EQ(hit.collider.get(), player);
}

TEST(PhysicsCharacter, IgnoresTriggersAndItsOwnColliders) {
    Sim sim;
    CharacterBody* body = nullptr;
    sim.Build([&](engine::Scene& s) {
        AddFloor(s);
        AddBox(s, "volume", {3, 1, 0}, {2, 4, 4}).isTrigger = true;
        body = &AddCharacter(s, {0, 0.02f, 0});
        // The box touches the capsule on the side it walks towards, so it would hold the body back
        // if its own children counted as obstacles.
        auto& held = AddBox(s, "candle", {0.6f, 1, 0}, {0.2f, 0.2f, 0.2f});
        held.transform().SetParent(&body->transform());
    });
    WalkerOf(*body).velocity = {2, 0, 0};
    sim.RunSeconds(3);
    // The full 6 m in three seconds: neither the trigger nor the held box may cost any distance.
    EXPECT_NEAR(Feet(*body).x, 6, 0.1f);
}

}  // namespace
}  // namespace rudire::test
