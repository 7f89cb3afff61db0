/*
 * Casts rays into small simulated scenes and checks which collider they report, and where. A test
 * builds its scene through a Sim, then moves, switches, resizes or destroys colliders and casts
 * again, often with no step between, so a change has to count at the very next cast.
 * Physics::Raycast takes no scene argument: it answers for the one the Sim has built. Tests that
 * care about identity go through HitName, while those that need a distance, point or normal read
 * the RaycastHit themselves.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "tests/engine/physics/PhysicsFixtures.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

constexpr float kEps = 1e-3f;

// Folds a miss into "", so an expected "" means that nothing was hit. This works because the
// colliders here sit on objects with non-empty names. The hit is read only after Raycast returns
// true.
std::string HitName(const Vector3& origin, const Vector3& direction, float length, int mask) {
    RaycastHit hit;
    if (!Physics::Raycast(origin, direction, length, mask, hit)) return "";
    return hit.collider->gameObject().name;
}

TEST(PhysicsRaycast, ReportsTheNearestHit) {
    Sim sim;
    sim.Build([](engine::Scene& s) {
        AddBox(s, "far", {0, 0, 6}, {1, 1, 1});
        AddBox(s, "near", {0, 0, 3}, {1, 1, 1});
    });
    RaycastHit hit;
    // The direction has length 2 on purpose. The near box spans z 2.5 to 3.5, and the distance
    // must come back as 2.5 world units, not as 1.25 lengths of the direction. The far box is
    // added first, so creation order cannot give the right answer by chance.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 10, -1, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "near");
    EXPECT_NEAR(hit.distance, 2.5f, kEps);
    EXPECT_NEAR(hit.point.z, 2.5f, kEps);
    // The normal faces back along the ray, out of the surface that was hit.
    EXPECT_NEAR(hit.normal.z, -1, kEps);
}

// Along the ray: layer 1 at z 2, the player on 6 at z 3, a trigger volume on 9 at z 4, layer 8
// at z 5 and an interactable on 7 at z 6.
struct MaskCase {
    // Bit n lets layer n through, so -1 lets all of them through.
    int mask;
    const char* expected;
};

class PhysicsRaycastMask : public testing::TestWithParam<MaskCase> {};

TEST_P(PhysicsRaycastMask, HitsTheFirstLayerInTheMask) {
    Sim sim;
    sim.Build([](engine::Scene& s) {
        // Listed in the order the ray meets them, not by layer number, so the nearest allowed box
        // wins rather than the lowest layer.
        const std::pair<int, const char*> layers[] = {
            {1, "ignored"}, {6, "player"}, {9, "trigger"}, {8, "blocker"}, {7, "door"}};
        float z = 2;
        for (const auto& [layer, name] : layers) {
            // z++ places the boxes at 2, 3, 4, 5 and 6. A depth of 0.2 keeps them apart: the first
            // spans 1.9 to 2.1.
            auto& box = AddBox(s, name, {0, 0, z++}, {1, 1, 0.2f});
            box.gameObject().layer = layer;
            box.isTrigger = layer == 9;
        }
    });
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, GetParam().mask), GetParam().expected);
}

// A negative mask lists what is left out: -579 is ~578, and 578 is 512 + 64 + 2, so layers 9, 6
// and 1 drop out and layer 8 at z 5 comes first. -835 is ~834, which drops layer 8 as well and
// leaves the door at z 6. The 1 << 9 case shows that a trigger is hit like any other collider.
INSTANTIATE_TEST_SUITE_P(PhysicsMasks, PhysicsRaycastMask,
                         testing::Values(MaskCase{-1, "ignored"},
                                         MaskCase{-579, "blocker"},  // hover ray
                                         MaskCase{-835, "door"},     // click ray
                                         MaskCase{1 << 9, "trigger"},
                                         MaskCase{1 << 6 | 1 << 7, "player"}, MaskCase{0, ""}));

TEST(PhysicsRaycast, StopsAtItsLength) {
    Sim sim;
    sim.Build([](engine::Scene& s) { AddBox(s, "box", {0, 0, 3}, {1, 1, 1}); });
    // The front face is at z 2.5, so 2.4 falls just short and 2.6 just reaches it.
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 2.4f, -1), "");
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 2.6f, -1), "box");
    // A zero direction points nowhere and counts as a miss, even with length to spare.
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 0}, 10, -1), "");
}

TEST(PhysicsRaycast, PassesOutOfTheColliderItStartsIn) {
    Sim sim;
    sim.Build([](engine::Scene& s) {
        // The room spans -2 to 2 around the origin of the ray. Being a trigger does not hide it,
        // as the mask test shows; it is passed over because the ray starts inside it.
        AddBox(s, "room", {0, 0, 0}, {4, 4, 4}).isTrigger = true;
        AddBox(s, "wall", {0, 0, 5}, {1, 1, 1});
    });
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, -1), "wall");
}

TEST(PhysicsRaycast, SkipsDisabledInactiveAndDestroyedColliders) {
    Sim sim;
    engine::BoxCollider* box = nullptr;
    sim.Build([&](engine::Scene& s) { box = &AddBox(s, "box", {0, 0, 3}, {1, 1, 1}); });
    box->SetEnabled(false);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, -1), "");
    box->SetEnabled(true);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, -1), "box");
    box->gameObject().SetActive(false);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, -1), "");
    // No cast follows directly; the hit after Destroy also proves that reactivating brought the
    // box back.
    box->gameObject().SetActive(true);
    engine::Destroy(box->gameObject());
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, -1), "box");  // still there until the frame ends
    sim.Step();
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, -1), "");
}

TEST(PhysicsRaycast, CollidersFollowTheirObjects) {
    Sim sim;
    engine::GameObject* parent = nullptr;
    engine::BoxCollider* box = nullptr;
    sim.Build([&](engine::Scene& s) {
        parent = &s.CreateObject("parent");
        box = &AddBox(s, "box", {0, 0, 3}, {1, 1, 1});
        box->transform().SetParent(&parent->transform());
    });
    // Positions are assigned as a whole vector. Writing a single component goes unheard, as the
    // death test at the end shows.
    box->transform().localPosition = {5, 0, 3};
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, -1), "");
    EXPECT_EQ(HitName({5, 0, 0}, {0, 0, 1}, 10, -1), "box");
    parent->transform().localPosition = {0, 2, 0};
    // The parent's (0, 2, 0) plus the local (5, 0, 3) puts the box at (5, 2, 3).
    EXPECT_EQ(HitName({5, 2, 0}, {0, 0, 1}, 10, -1), "box");
    parent->transform().SetEulerAngles({0, 90, 0});  // the box swings round to x = 3, z = -5
    RaycastHit hit;
    // A quarter turn about Y takes (x, z) to (z, -x), so (5, 3) becomes (3, -5). The cube's near
    // face is then at z -4.5, 4.5 from the ray's start.
    ASSERT_TRUE(Physics::Raycast({3, 2, 0}, {0, 0, -1}, 10, -1, hit));
    EXPECT_NEAR(hit.distance, 4.5f, kEps);
}

// Late in a frame, hands its collider to another parent and destroys the old one.
class Reparenter final : public engine::Cloneable<Reparenter> {
public:
    // Null means there is nothing to do. LateUpdate clears it after the move, so the hand-over
    // happens once.
    engine::Ref<engine::Transform> newParent;
    void LateUpdate() override {
        if (!newParent) return;
        // Must be read before SetParent, or parent() would give the new parent and that one would
        // be destroyed. The object needs a parent by the time newParent is set.
        engine::GameObject& old = transform().parent()->gameObject();
        // With false the local pose stays and the world pose jumps: local (0, 0, 3) under b at x
        // 10 lands at (10, 0, 3). That is why the test later finds the box at x 20, where b has
        // gone, and not at 10.
        transform().SetParent(newParent.get(), false);
        engine::Destroy(old);
        newParent = nullptr;
    }
};

TEST(PhysicsRaycast, CollidersFollowANewParentOnceTheOldIsGone) {
    Sim sim;
    engine::GameObject* b = nullptr;
    sim.Build([&](engine::Scene& s) {
        engine::GameObject& a = s.CreateObject("a");
        b = &s.CreateObject("b");
        b->transform().localPosition = {10, 0, 0};
        auto& box = AddBox(s, "box", {0, 0, 3}, {1, 1, 1});
        box.transform().SetParent(&a.transform());
        box.gameObject().AddComponent<Reparenter>().newParent = &b->transform();
    });
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, -1), "box");
    sim.Step(2);
    ASSERT_EQ(sim.scene().Find("a"), nullptr);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, -1), "");
    b->transform().localPosition = {20, 0, 0};
    EXPECT_EQ(HitName({10, 0, 0}, {0, 0, 1}, 10, -1), "");
    EXPECT_EQ(HitName({20, 0, 0}, {0, 0, 1}, 10, -1), "box");
}

TEST(PhysicsRaycast, ScaleAndFieldChangesResizeTheShape) {
    Sim sim;
    engine::BoxCollider* box = nullptr;
    engine::SphereCollider* ball = nullptr;
    sim.Build([&](engine::Scene& s) {
        box = &AddBox(s, "box", {0, 0, 5}, {1, 1, 1});
        ball = &s.CreateObject("ball").AddComponent<engine::SphereCollider>();
        ball->transform().localPosition = {10, 0, 5};
    });
    RaycastHit hit;
    // A depth of 1 scaled by 4 spans z 3 to 7.
    box->transform().localScale = {1, 1, 4};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, -1, hit));
    EXPECT_NEAR(hit.distance, 3, kEps);
    // Size and centre are both scaled: the depth is 2 * 4 = 8 and the centre moves by 0.25 * 4 = 1
    // to z 6, so the front face is at 6 - 4 = 2.
    box->size = {1, 1, 2};
    box->center = {0, 0, 0.25f};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, -1, hit));
    EXPECT_NEAR(hit.distance, 2, kEps);
    ball->radius = 2;
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, 10, -1, hit));
    EXPECT_NEAR(hit.distance, 3, kEps);
}

TEST(PhysicsRaycast, AComponentAddedDuringPlayIsHit) {
    Sim sim;
    // Starts with an empty scene, so the object below joins one that is already running. Its
    // position is set after the collider is added, and no step runs before the cast.
    sim.Build([](engine::Scene&) {});
    auto& box = sim.scene().CreateObject("late").AddComponent<engine::BoxCollider>();
    box.transform().localPosition = {0, 0, 3};
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, -1), "late");
}

TEST(PhysicsRaycast, BoxGivesItsWorldBox) {
    Sim sim;
    engine::BoxCollider* box = nullptr;
    sim.Build([&](engine::Scene& s) {
        box = &AddBox(s, "box", {1, 2, 3}, {2, 4, 6}, {0, 90, 0});
        box->center = {0, 1, 0};
        box->transform().localScale = {1, 0.5f, 1};
    });
    // The centre's y is 2 + 1 * 0.5 = 2.5, and the half extents are 2 / 2, 4 / 2 * 0.5 and 6 / 2.
    // They stay in the box's own axes, so the quarter turn does not swap x and z.
    const engine::OrientedBox world = box->worldBox();
    EXPECT_NEAR(world.center.y, 2.5f, kEps);
    EXPECT_NEAR(world.halfExtents.x, 1, kEps);
    EXPECT_NEAR(world.halfExtents.y, 1, kEps);
    EXPECT_NEAR(world.halfExtents.z, 3, kEps);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(world.rotation, engine::Euler(0, 90, 0))), 1, kEps);
}

}  // namespace
}  // namespace rudire::test

namespace rudire::test {
namespace {

// The world hears of moves instead of looking for them: what rests for long and then moves,
// through any parent and whoever else shares its object, must still be found where it went.
TEST(PhysicsRaycast, CollidersFollowMovesAfterALongRest) {
    Sim sim;
    engine::GameObject* root = nullptr;
    engine::BoxCollider* box = nullptr;
    engine::SphereCollider* ball = nullptr;
    sim.Build([&](engine::Scene& s) {
        root = &s.CreateObject("root");
        engine::GameObject& middle = s.CreateObject("middle", &root->transform());
        box = &AddBox(s, "box", {0, 0, 3}, {1, 1, 1});
        box->transform().SetParent(&middle.transform());
        ball = &box->gameObject().AddComponent<engine::SphereCollider>();
        // The ball spans z 2.75 to 3.25, inside the box's 2.5 to 3.5, so the box is met first
        // while it is enabled. A distance of 2.75 later can only come from the ball.
        ball->radius = 0.25f;
    });
    sim.Step(30);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, -1), "box");
    root->transform().localPosition = {4, 0, 0};
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, -1), "");
    EXPECT_EQ(HitName({4, 0, 0}, {0, 0, 1}, 10, -1), "box");
    // The box leaves; the ball on the same object goes on following it.
    box->SetEnabled(false);
    sim.Step(1);
    root->transform().localPosition = {8, 0, 0};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({8, 0, 0}, {0, 0, 1}, 10, -1, hit));
    EXPECT_NEAR(hit.distance, 2.75f, kEps);
}

TEST(PhysicsRaycastDeathTest, APoseWrittenOneComponentAtATimeStopsADebugBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "poses are checked in the debug and sanitizer builds only";
#else
    Sim sim;
    engine::BoxCollider* box = nullptr;
    sim.Build([&](engine::Scene& s) { box = &AddBox(s, "box", {0, 0, 3}, {1, 1, 1}); });
    // A first cast with the pose intact, so that the death below is down to the write that
    // follows.
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, -1), "box");
    box->transform().localPosition.x = 5;
    // EXPECT_DEATH runs the cast in a child process and matches the message on its stderr, so the
    // test run itself goes on.
    EXPECT_DEATH(HitName({0, 0, 0}, {0, 0, 1}, 10, -1), "the pose of 'box' changed unheard");
#endif
}

}  // namespace
}  // namespace rudire::test
