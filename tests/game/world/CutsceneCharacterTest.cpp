/*
 * Walks a character over a baked floor and checks how his destination, nav agent, animator and
 * footstep count depend on each other. Writing GoToPosition alone sets the "Moving" animation
 * going; NewPosition() is what sends the agent there. Footsteps are counted in physics steps while
 * "Moving" is set, and that value is written later in the same frame, so counts lag one step
 * behind a start or a halt.
 */
#include "game/world/CutsceneCharacter.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavMeshSystem.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Animator.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/world/StandPoint.hpp"
#include "tests/game/world/PlayLog.hpp"
#include "tests/game/world/SoundBankScene.hpp"

namespace rudire::test {
namespace {

using engine::AudioPlay;
using engine::Vector3;

constexpr Vector3 kStart{-4, 0, -4};
// Where the room's intruder stand point is.
constexpr Vector3 kStand{3, 0, 2};

// The intruder on a 12 x 12 floor with a room whose stand point he walks to; one physics step
// a frame.
class CutsceneCharacterTest : public ::testing::Test {
protected:
    CutsceneCharacterTest() {
        engine::Scene& s = scene.sim.scene();
        engine::GameObject& floor = s.CreateObject("Floor");
        // Half the thickness of 0.2 below zero, so the top of the floor is at y = 0. It reaches
        // from -6 to 6 on both axes, which takes in the start, the stand point and the corner at
        // 5.
        floor.transform().localPosition = {0, -0.1f, 0};
        floor.AddComponent<engine::BoxCollider>().size = {12, 0.2f, 12};

        engine::GameObject& roomObject = s.CreateObject("Room");
        // Disabled, so the room's own updates stay out of these tests; it is needed only for its
        // EntityPoint.
        roomObject.AddComponent<RoomScript>().SetEnabled(false);
        room = roomObject.GetComponent<RoomScript>();
        engine::GameObject& points = s.CreateObject("StandPoints", &roomObject.transform());
        engine::GameObject& stand = s.CreateObject("GuyStand", &points.transform());
        stand.transform().SetPosition(kStand);
        stand.AddComponent<StandPoint>();

        engine::GameObject& guy = s.CreateObject("Daduzo");
        guy.transform().localPosition = kStart;
        agent = &guy.AddComponent<engine::NavAgent>();
        animator = &guy.AddComponent<engine::Animator>();
        guy_ = &guy.AddComponent<CutsceneCharacter>();
        // Baked once the floor exists and before the first step, so the agent has a mesh to stand
        // on when it starts.
        s.System<engine::NavMeshSystem>().Rebake();
        scene.PhysicsSteps(1);
    }

    CutsceneCharacter& guy() const { return *guy_; }
    // On the level: the agent keeps him on the mesh surface, a little above the floor.
    float FromStart() const {
        const Vector3 at = guy_->transform().position();
        return glm::distance(engine::Vector2{at.x, at.z}, engine::Vector2{kStart.x, kStart.z});
    }
    int Moving() const { return animator->GetInteger("Moving"); }
    // A straight line in all three axes, so the small height of the agent above the floor is part
    // of it.
    float Left() const { return glm::distance(guy_->transform().position(), guy_->GoToPosition); }
    // Off to the far corner, with no NewPosition(): the agent keeps standing where it is.
    void WalkOnTheSpot() { guy_->GoToPosition = {5, 0, 5}; }

    SoundBankScene scene;
    RoomScript* room = nullptr;
    engine::NavAgent* agent = nullptr;
    engine::Animator* animator = nullptr;

private:
    CutsceneCharacter* guy_ = nullptr;
};

TEST_F(CutsceneCharacterTest, StartsStandingStillWhereItIs) {
    EXPECT_EQ(guy().NMA.get(), agent);
    EXPECT_EQ(guy().AC.get(), animator);
    EXPECT_EQ(guy().GoToPosition, guy().transform().position());
    EXPECT_TRUE(agent->isStopped);
    EXPECT_FLOAT_EQ(guy().NormalSpeed, agent->speed);
    EXPECT_EQ(Moving(), 0);
    // Checked again after 30 steps, since an agent that was only slow to set off would pass the
    // checks above.
    scene.PhysicsSteps(30);
    EXPECT_LT(FromStart(), 1e-3f);
}

// moveInt is both the value given to the character and the one expected in the animator while he
// walks.
struct WalkCase {
    const char* name;
    float stoppingDistance;
    int moveInt;
};

TEST_F(CutsceneCharacterTest, WalksToTheRoomsStandPointAndHaltsHalfAUnitShort) {
    // The halt comes at the agent's stopping distance plus 0.5, so at 0.5 in the first case and at
    // 2 in the second.
    const WalkCase cases[] = {{"plain", 0, 1}, {"own stopping distance", 1.5f, 2}};
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case would otherwise begin where the first one ended, already inside its
        // margin of 2.
        agent->Warp(kStart);
        agent->stoppingDistance = c.stoppingDistance;
        guy().MoveInt = c.moveInt;
        ASSERT_TRUE(room->EntityPoint);
        guy().GoToPosition = room->EntityPoint->transform().position();
        guy().NewPosition();
        // The agent is released by the call itself, while the animator follows only with the next
        // step.
        EXPECT_FALSE(agent->isStopped);
        scene.PhysicsSteps(1);
        EXPECT_EQ(Moving(), c.moveInt);
        // Ends after 300 steps at the latest, so a character who never halts fails the check after
        // the loop instead of hanging it.
        for (int i = 0; i < 300 && Moving() != 0; ++i) {
            scene.PhysicsSteps(1);
            // Still walking means still farther out than the margin, a step's travel aside.
            if (Moving() != 0) {
                EXPECT_GT(Left(), c.stoppingDistance + 0.5f - 0.1f);
            }
        }
        EXPECT_EQ(Moving(), 0);
        EXPECT_TRUE(agent->isStopped);
        EXPECT_LE(Left(), c.stoppingDistance + 0.5f);
        // He must not set off again once he has halted.
        scene.PhysicsSteps(60);
        EXPECT_EQ(Moving(), 0);
    }
}

TEST_F(CutsceneCharacterTest, ADestinationWithinTheMarginNeverStartsAWalk) {
    // 0.45 away against a margin of 0.5, with the stopping distance left as the agent has it.
    guy().GoToPosition = kStart + Vector3{0.45f, 0, 0};
    guy().NewPosition();
    scene.PhysicsSteps(60);
    EXPECT_EQ(Moving(), 0);
    EXPECT_TRUE(agent->isStopped);
    EXPECT_LT(FromStart(), 1e-3f);
}

TEST_F(CutsceneCharacterTest, GoToPositionWithoutNewPositionOnlyAnimates) {
    WalkOnTheSpot();
    scene.PhysicsSteps(30);
    EXPECT_EQ(Moving(), 1);
    // The agent is no longer stopped, yet it was given no new destination, so he walks in place.
    EXPECT_FALSE(agent->isStopped);
    EXPECT_LT(FromStart(), 1e-3f);
}

TEST_F(CutsceneCharacterTest, AnAgentThatCannotWalkFreezesTheAnimationAsItWas) {
    WalkOnTheSpot();
    scene.PhysicsSteps(2);
    ASSERT_EQ(Moving(), 1);
    agent->SetEnabled(false);
    // Taken before the call, and kStand differs from the earlier goal, so a destination passed to
    // the disabled agent would show up here.
    const Vector3 wanted = agent->destination();
    guy().GoToPosition = kStand;
    guy().NewPosition();
    EXPECT_EQ(agent->destination(), wanted);
    const int before = guy().StepInt;
    scene.PhysicsSteps(40);
    EXPECT_EQ(Moving(), 1);
    // The counter goes on because "Moving" is still 1. It passes 36 once on its way to 41, hence
    // the single footstep.
    EXPECT_EQ(guy().StepInt, before + 40);
    EXPECT_EQ(PlaysOf("DaduzoStep").size(), 1u);

    engine::Destroy(*agent);
    // A frame for the destruction to take effect. After that NewPosition() and an update both run
    // with no agent at all, and the animation must still be left alone.
    scene.PhysicsSteps(1);
    guy().NewPosition();
    scene.PhysicsSteps(1);
    EXPECT_EQ(Moving(), 1);
}

TEST_F(CutsceneCharacterTest, AFootstepEveryThirtySixStepsWhileMovingUnlessMuted) {
    scene.hub->GlobalSoundVol = 0.5f;
    WalkOnTheSpot();
    // "Moving" is written in this frame's update, after its physics step.
    scene.PhysicsSteps(1);
    // The step before this one only set "Moving" and counted nothing, so 100 more bring the count
    // to exactly 100, with footsteps at 36 and 72.
    scene.PhysicsSteps(100);
    EXPECT_EQ(guy().StepInt, 100);
    std::vector<AudioPlay> steps = PlaysOf("DaduzoStep");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].frame - steps[0].frame, 36);
    EXPECT_FLOAT_EQ(steps[0].volume, 0.5f * 0.7f);
    EXPECT_EQ(steps[0].source, "TrackPlayer");

    // Muting stops the count as well as the sound, so 50 steps later it is still 100.
    guy().StepMute = true;
    scene.PhysicsSteps(50);
    EXPECT_EQ(guy().StepInt, 100);
    EXPECT_EQ(PlaysOf("DaduzoStep").size(), 2u);

    // Standing still holds the count too, and the next walk carries on from it.
    guy().StepMute = false;
    guy().GoToPosition = guy().transform().position();
    scene.PhysicsSteps(50);
    // One more than before: the first of the 50 physics steps still saw "Moving" from the previous
    // frame, and only then did the update clear it.
    EXPECT_EQ(guy().StepInt, 101);
    WalkOnTheSpot();
    scene.PhysicsSteps(1);
    // The step before this one saw "Moving" at 0 and did not count. Seven more take 101 to 108,
    // three times 36, and the third footstep sounds.
    scene.PhysicsSteps(7);
    EXPECT_EQ(guy().StepInt, 108);
    EXPECT_EQ(PlaysOf("DaduzoStep").size(), 3u);
}

}  // namespace
}  // namespace rudire::test
