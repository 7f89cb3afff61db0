/*
 * Poses the intruder's figure, his hiding copy and the arm by their animators, and checks where
 * named parts end up. Each test builds one figure, advances its animator by hand frame by frame,
 * sets a trigger or parameter, and compares a part's position with an earlier reading or a fixed
 * height. Readings are copied before the next trigger, because later posing moves the same figure.
 */
#include "content/Intruder.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.hpp"
#include "engine/render/Animator.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Vector3;

// A figure posed by its animation set alone, in a scene that is loaded but never stepped.
class Posed : public testing::Test {
protected:
    // Must run before Pose or At, since root and ac are null until then. The animator has to sit
    // on the returned root itself. A null set leaves the figure with what its builder gave it, as
    // for the arm.
    void Build(const std::function<engine::GameObject&(engine::Scene&)>& make,
               engine::AnimationSetPtr set) {
        sim.Build([&](engine::Scene& s) { root = &make(s); });
        ac = root->GetComponent<engine::Animator>();
        if (set) ac->SetAnimationSet(std::move(set));
    }
    // Advances in whole frames, so a length that is not a multiple of the frame is rounded up.
    void Pose(float seconds) {
        for (float t = 0; t < seconds; t += Sim::kFrame)
            ac->Animate(Sim::kFrame);
    }
    Vector3 At(std::string_view part) const {
        for (const engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true))
            if (t->gameObject().name == part) return t->position();
        // A missing part marks the test failed but does not stop it; the origin is returned so
        // that the caller can go on.
        ADD_FAILURE() << "no part " << part;
        return {};
    }

    Sim sim;
    engine::GameObject* root = nullptr;
    engine::Animator* ac = nullptr;
};

engine::GameObject& Guy(engine::Scene& s) {
    return content::BuildIntruderFigure(s, "TheGuy");
}

TEST_F(Posed, IntruderCrouchesInTheClosetAndGetsUp) {
    Build(Guy, content::MakeIntruderAnimation());
    Pose(1);
    const float standing = At("head").y;
    EXPECT_NEAR(standing, 2.85f, 0.05f);
    ac->SetTrigger("Ending");
    Pose(2);
    // With him standing at about 2.85, the crouch must bring the head below about 1.85.
    EXPECT_LT(At("head").y, standing - 1.0f);
    ac->SetTrigger("Get Up");
    Pose(2);
    EXPECT_NEAR(At("head").y, standing, 0.05f);
}

// Behind the shut front door he leans back off it, then, the door open, leans in.
TEST_F(Posed, IntruderWaitsBackFromTheDoorThenLeansIn) {
    Build(Guy, content::MakeIntruderAnimation());
    Pose(1);
    const Vector3 upright = At("head");
    ac->SetTrigger("Door Peek");
    Pose(2);
    const Vector3 peeking = At("head");
    EXPECT_LT(peeking.z, upright.z - 0.2f);
    ac->SetTrigger("Peek Start");
    Pose(2);
    // Measured from the upright pose, not from the peek, so he has to pass his normal stance and
    // end in front of it.
    EXPECT_GT(At("head").z, upright.z + 0.1f);
}

TEST_F(Posed, IntruderStridesWhileMoving) {
    Build(Guy, content::MakeIntruderAnimation());
    Pose(1);
    const Vector3 still = At("hand.R");
    ac->SetInteger("Moving", 1);
    Pose(0.3f);
    EXPECT_GT(glm::length(At("hand.R") - still), 0.05f);
}

TEST_F(Posed, ArmTugsOnUntieAndDrawsBack) {
    Build(content::BuildArm, nullptr);
    Pose(1);
    const Vector3 resting = At("hand.L");
    // The hand rests just over the arm's own origin, the spot it is sent to.
    EXPECT_LT(glm::distance(resting, At("EntityArm") + Vector3{0, 0.1f, 0}), 0.01f);
    ac->SetTrigger("Untie");
    // Two readings of one motion: the tug has already moved the hand after 0.15 seconds, and by
    // 2.65 it has drawn back.
    Pose(0.15f);
    EXPECT_GT(glm::length(At("hand.L") - resting), 0.02f);
    Pose(2.5f);
    // Drawn back up, toward the shoulder.
    EXPECT_GT(At("hand.L").y, resting.y + 0.1f);
}

TEST_F(Posed, HidingCopyDucksOnHide) {
    Build(
        [](engine::Scene& s) -> engine::GameObject& {
            return content::BuildIntruderFigure(s, "Hiding");
        },
        content::MakeHidingAnimation());
    Pose(0.5f);
    EXPECT_GT(At("head").y, 2.5f);
    ac->SetTrigger("Hide");
    Pose(1);
    EXPECT_LT(At("head").y, 1.8f);
}

}  // namespace
}  // namespace rudire::test
