/*
 * Checks when overlapping colliders report to each other through a trigger volume. A TriggerLog on
 * an object records its reports: Count(true) gives the stays, one per physics step, and
 * Count(false) the exits. Tests place a volume and a visitor, run time, then change one side by
 * moving, disabling or destroying it and compare the counts. Counts add up over a whole test, so
 * later expectations include the earlier reports.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.hpp"
#include "tests/engine/physics/PhysicsFixtures.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Vector3;

// One second of frames at 60 per second holds 50 physics steps of 0.02.
constexpr int kStepsPerSecond = 50;

// The cube has sides of 4 and so reaches 2 units from its centre each way. The log must be on the
// collider's own object, where LogOf looks for it.
engine::BoxCollider& AddVolume(engine::Scene& s, const Vector3& center = {0, 0, 0}) {
    auto& volume = AddBox(s, "volume", center, {4, 4, 4});
    volume.isTrigger = true;
    volume.gameObject().AddComponent<TriggerLog>();
    return volume;
}

engine::CharacterBody& AddListeningCharacter(engine::Scene& s, const Vector3& feet) {
    auto& body = AddCharacter(s, feet, "player");
    // These scenes have no floor, so the fall is zeroed to keep the character inside the volume.
    // AddCharacter has to supply the Walker, since the pointer is used unchecked.
    body.GetComponent<Walker>()->fall = 0;
    body.gameObject().AddComponent<TriggerLog>();
    return body;
}

// The object must already have a TriggerLog, because the pointer is dereferenced without a test.
TriggerLog& LogOf(const engine::GameObject& go) {
    return *go.GetComponent<TriggerLog>();
}

TEST(PhysicsTrigger, ReportsStayEveryStepAndExitOnce) {
    Sim sim;
    engine::BoxCollider* volume = nullptr;
    engine::CharacterBody* player = nullptr;
    sim.Build([&](engine::Scene& s) {
        volume = &AddVolume(s);
        player = &AddListeningCharacter(s, {0, -1, 0});
    });
    sim.RunSeconds(1);
    EXPECT_EQ(LogOf(volume->gameObject()).Count(true), kStepsPerSecond);
    EXPECT_EQ(LogOf(player->gameObject()).Count(true), kStepsPerSecond);
    // Each side's report names the opposite object, not its own.
    EXPECT_EQ(LogOf(volume->gameObject()).reports.front().other, "player");
    EXPECT_EQ(LogOf(player->gameObject()).reports.front().other, "volume");
    // x = 10 is far outside the volume, which ends at x = 2. From here the stay count must freeze
    // at 50 and one exit must follow on both sides.
    player->transform().SetPosition({10, 0, 0});
    sim.RunSeconds(1);
    EXPECT_EQ(LogOf(volume->gameObject()).Count(true), kStepsPerSecond);
    EXPECT_EQ(LogOf(volume->gameObject()).Count(false), 1);
    EXPECT_EQ(LogOf(player->gameObject()).Count(false), 1);
    // The exit comes last; no stay may trail it.
    EXPECT_FALSE(LogOf(volume->gameObject()).reports.back().stay);
}

TEST(PhysicsTrigger, ReportsWhileABodyWalksThrough) {
    Sim sim;
    engine::BoxCollider* volume = nullptr;
    sim.Build([&](engine::Scene& s) {
        AddFloor(s);
        volume = &AddVolume(s, {0, 1, 0});
        AddCharacter(s, {-4, 0.02f, 0}).GetComponent<Walker>()->velocity = {2, 0, 0};
    });
    // The walk leads from x = -4 to 4 and the volume spans -2 to 2. With half a unit of capsule on
    // each side, contact lasts from -2.5 to 2.5, so the exit falls within the run. The tolerance
    // of 2 steps covers the edges.
    sim.RunSeconds(4);
    // The capsule overlaps the volume over 5 of the 8 units it walks: 2.5 seconds.
    EXPECT_NEAR(LogOf(volume->gameObject()).Count(true), 2.5 * kStepsPerSecond, 2);
    EXPECT_EQ(LogOf(volume->gameObject()).Count(false), 1);
}

// The first three kinds bring a body, on the part itself or on its parent; the last two have a
// collider alone.
enum class Visitor {
    CharacterBody,
    Rigidbody,
    ColliderUnderRigidbody,
    PlainCollider,
    PlainTrigger
};

struct VisitorCase {
    Visitor visitor;
    bool reported;
};

class PhysicsTriggerVisitor : public testing::TestWithParam<VisitorCase> {};

// The visitor's collider sits on "part", a child of "visitor"; the body, if any, on "visitor".
TEST_P(PhysicsTriggerVisitor, NeedsABodyOnOneSide) {
    Sim sim;
    engine::BoxCollider* volume = nullptr;
    engine::GameObject* visitor = nullptr;
    engine::GameObject* part = nullptr;
    const Visitor kind = GetParam().visitor;
    sim.Build([&](engine::Scene& s) {
        volume = &AddVolume(s);
        visitor = &s.CreateObject("visitor");
        visitor->AddComponent<TriggerLog>();
        part = &s.CreateObject("part", &visitor->transform());
        part->AddComponent<TriggerLog>();
        if (kind == Visitor::CharacterBody) {
            // A character body takes part in the overlap by itself, so this case leaves before a
            // box collider is added.
            part->AddComponent<engine::CharacterBody>();
            return;
        }
        part->AddComponent<engine::BoxCollider>().isTrigger = kind == Visitor::PlainTrigger;
        if (kind == Visitor::Rigidbody || kind == Visitor::ColliderUnderRigidbody) {
            // The body goes on the collider's own object or one level up. Both must make the pair
            // report.
            auto& body =
                (kind == Visitor::Rigidbody ? part : visitor)->AddComponent<engine::Rigidbody>();
            // With gravity on and no floor, the visitor would drop out of the volume before the
            // second is over and the count would fall short of 50.
            body.useGravity = false;
        }
    });
    sim.RunSeconds(1);
    const int expected = GetParam().reported ? kStepsPerSecond : 0;
    EXPECT_EQ(LogOf(volume->gameObject()).Count(true), expected);
    EXPECT_EQ(LogOf(*part).Count(true), expected);
    // The object that holds the body hears it too.
    const int bodyHolder = kind == Visitor::ColliderUnderRigidbody ? kStepsPerSecond : 0;
    // The parent has no collider, so it hears the pair only as the holder of the body. With the
    // body on the part it must stay at 0, which shows that reports don't simply climb the
    // hierarchy.
    EXPECT_EQ(LogOf(*visitor).Count(true), bodyHolder);
}

// The volume has no body of its own, so the visitor has to bring one. Two overlapping triggers
// without a body stay silent as well.
INSTANTIATE_TEST_SUITE_P(PhysicsVisitors, PhysicsTriggerVisitor,
                         testing::Values(VisitorCase{Visitor::CharacterBody, true},
                                         VisitorCase{Visitor::Rigidbody, true},
                                         VisitorCase{Visitor::ColliderUnderRigidbody, true},
                                         VisitorCase{Visitor::PlainCollider, false},
                                         VisitorCase{Visitor::PlainTrigger, false}));

TEST(PhysicsTrigger, DisablingEitherSideEndsThePairAtOnce) {
    Sim sim;
    engine::BoxCollider* volume = nullptr;
    engine::CharacterBody* player = nullptr;
    sim.Build([&](engine::Scene& s) {
        volume = &AddVolume(s);
        player = &AddListeningCharacter(s, {0, -1, 0});
    });
    // Two frames of 1/60 last 0.033, which holds one step of 0.02 and not two, hence exactly one
    // stay.
    sim.Step(2);
    ASSERT_EQ(LogOf(volume->gameObject()).Count(true), 1);
    // The exits arrive inside this call; the counts are read before another frame runs.
    volume->SetEnabled(false);
    EXPECT_EQ(LogOf(volume->gameObject()).Count(false), 1);
    EXPECT_EQ(LogOf(player->gameObject()).Count(false), 1);
    sim.RunSeconds(1);
    EXPECT_EQ(LogOf(volume->gameObject()).Count(true), 1);
    EXPECT_EQ(LogOf(volume->gameObject()).Count(false), 1);
    // The volume comes back, but the player is deactivated before a step can run. No pair forms,
    // so the stay count remains 1 and no exit is added.
    volume->SetEnabled(true);
    player->gameObject().SetActive(false);
    sim.RunSeconds(1);
    EXPECT_EQ(LogOf(volume->gameObject()).Count(true), 1);
    player->gameObject().SetActive(true);
    // The wait ends at the first new stay, which proves that the pair has formed again before the
    // player's body is disabled.
    ASSERT_TRUE(sim.RunUntil([&] { return LogOf(volume->gameObject()).Count(true) == 2; }, 3));
    player->SetEnabled(false);
    EXPECT_EQ(LogOf(volume->gameObject()).Count(false), 2);
    EXPECT_EQ(LogOf(player->gameObject()).Count(false), 2);
}

TEST(PhysicsTrigger, DestroyingOneSideTellsOnlyTheOther) {
    Sim sim;
    engine::BoxCollider* volume = nullptr;
    engine::CharacterBody* player = nullptr;
    sim.Build([&](engine::Scene& s) {
        volume = &AddVolume(s);
        player = &AddListeningCharacter(s, {0, -1, 0});
    });
    sim.Step(2);
    // Destruction is deferred: no exit is reported at once, only during the next step. The
    // player's log goes with its object, so only the volume's is read afterwards.
    engine::Destroy(player->gameObject());
    EXPECT_EQ(LogOf(volume->gameObject()).Count(false), 0);
    sim.Step();
    EXPECT_EQ(LogOf(volume->gameObject()).Count(false), 1);
    // The report can still name the destroyed object.
    EXPECT_EQ(LogOf(volume->gameObject()).reports.back().other, "player");
    sim.RunSeconds(1);
    EXPECT_EQ(LogOf(volume->gameObject()).Count(false), 1);
}

}  // namespace
}  // namespace rudire::test
