#include "content/Rudire.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/player/BlinkScript.hpp"
#include "game/player/ControllerMK.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Vector3;

// Her figure posed by its animation set alone: the scene is loaded but never stepped, so her
// components wait for their Start and only the animator works.
class RudireFigure : public testing::Test {
protected:
    void SetUp() override {
        sim.Build([this](engine::Scene& s) { root = &content::BuildRudire(s, {0, 0, 0}); });
        ac = root->GetComponent<engine::Animator>();
    }

    void Pose(float seconds) {
        for (float t = 0; t < seconds; t += Sim::kFrame)
            ac->Animate(Sim::kFrame);
    }
    Vector3 At(std::string_view part) const { return Find(part)->position(); }
    const engine::Transform* Find(std::string_view part) const {
        for (const engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true))
            if (t->gameObject().name == part) return t;
        return nullptr;
    }
    ControllerMK& controller() const { return *root->GetComponent<ControllerMK>(); }
    engine::SkinnedMeshRenderer& face() const {
        return *root->GetComponentInChildren<BlinkScript>()
                    ->GetComponent<engine::SkinnedMeshRenderer>();
    }

    Sim sim;
    engine::GameObject* root = nullptr;
    engine::Animator* ac = nullptr;
};

TEST_F(RudireFigure, HasThePartsTheGameLooksUp) {
    for (const char* part : {"head", "hand.R", "HeldCandle", "SleepZs", "PlayerCamera"})
        EXPECT_NE(Find(part), nullptr) << part;
    const auto* face = root->GetComponentInChildren<BlinkScript>();
    ASSERT_NE(face, nullptr);
    EXPECT_GE(face->GetComponent<engine::SkinnedMeshRenderer>()->sharedMesh()->blendShapeCount(),
              2);
    // The bonnet has a mesh of its own, with its own blend shape beside those of the face.
    ASSERT_TRUE(face->Bonnet);
    EXPECT_GE(face->Bonnet->sharedMesh()->blendShapeCount(), 1);
    EXPECT_EQ(engine::Camera::main(), Find("PlayerCamera")->GetComponent<engine::Camera>());
    EXPECT_TRUE(controller().DefaultAC && controller().CandleVer);
    // The candle set must be layered on the very set that serves as the default, not on a copy of
    // it.
    EXPECT_EQ(controller().CandleVer->base(), controller().DefaultAC);
}

// The camera rides at her head, at the heights the controller's camera points expect.
TEST_F(RudireFigure, HeadAtEyeHeightStandingAndCrouched) {
    Pose(1);
    EXPECT_NEAR(At("head").y, 2.294f, 0.01f);
    ac->SetBool("Crouched", true);
    // Two seconds leave time for the blend to finish; the head comes down by 0.736, from 2.294 to
    // 1.558.
    Pose(2);
    EXPECT_NEAR(At("head").y, 1.558f, 0.01f);
    ac->SetBool("Crouched", false);
    Pose(2);
    EXPECT_NEAR(At("head").y, 2.294f, 0.01f);
}

TEST_F(RudireFigure, LegsSwingOnlyWhileMoving) {
    Pose(0.5f);
    const Vector3 still = At("hand.L");
    ac->SetInteger("Moving", 1);
    float reach = 0;
    // Samples sixty single frames and keeps the greatest distance, since a swinging hand passes
    // close to its resting place and one reading could fall there.
    for (int i = 0; i < 60; ++i) {
        Pose(Sim::kFrame);
        reach = std::max(reach, glm::length(At("hand.L") - still));
    }
    EXPECT_GT(reach, 0.1f);
    ac->SetInteger("Moving", 0);
    Pose(2);
    // The hand must come back to where it was, not merely stop.
    EXPECT_LT(glm::length(At("hand.L") - still), 0.01f);
}

// Asleep in the chair with her lids shut; after the fall she stays on her knees to grumble and
// stands only when she is walked.
TEST_F(RudireFigure, AsleepInTheChairThenFallsKneelsAndGetsUpToWalk) {
    Pose(0.5f);
    ac->SetTrigger("Asleep");
    Pose(Sim::kFrame);
    // Placed in the chair at once, the trigger used up.
    const float seated = At("head").y;
    EXPECT_LT(seated, 2.0f);
    EXPECT_FALSE(ac->GetTrigger("Asleep"));
    EXPECT_FLOAT_EQ(face().GetBlendShapeWeight(0), 100) << "eyes open asleep";
    ac->SetBool("Chair Fall", true);
    Pose(1.5f);
    EXPECT_LT(At("head").y, 1.0f);
    ac->SetBool("Chair Fall", false);
    Pose(2);
    EXPECT_NEAR(At("head").y, 2.05f, 0.02f);
    ac->SetInteger("Moving", 1);
    Pose(0.2f);
    ac->SetInteger("Moving", 0);
    Pose(2);
    EXPECT_NEAR(At("head").y, 2.294f, 0.01f);
}

// The eyelid shape at full weight brings the skin of each socket back out over its eye: the
// skin in front of the eye lies behind its front when open and before it when shut.
TEST_F(RudireFigure, ShutLidsCoverTheEyes) {
    const engine::Mesh& mesh = *face().sharedMesh();
    const std::vector<Vector3>& lids = mesh.blendShapes.at(0).deltaVertices;
    int eyes = 0;
    for (const engine::Transform* eye :
         face().gameObject().GetComponentsInChildren<engine::Transform>()) {
        if (eye->gameObject().name != "Eye") continue;
        ++eyes;
        const auto* ball = eye->gameObject().GetComponent<engine::MeshRenderer>();
        const Vector3 at = eye->localPosition;
        const float front = glm::length(at) + ball->sharedMesh->bounds.extents.x;
        float open = 1, shut = 1;
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            const Vector3& v = mesh.vertices[i];
            if (glm::distance(glm::normalize(v), glm::normalize(at)) > 0.05f)
                continue;
            open = std::min(open, glm::length(v));
            shut = std::min(shut, glm::length(v + (i < lids.size() ? lids[i] : Vector3{})));
        }
        EXPECT_LT(open, front) << "the eye is not seen in its socket";
        EXPECT_GT(shut, front) << "the lid leaves the eye showing";
    }
    EXPECT_EQ(eyes, 2);
}

TEST_F(RudireFigure, WakesFromTheChairOnAutoWakeup) {
    // Set before any posing, so she goes to the chair without having stood first.
    ac->SetTrigger("Asleep");
    Pose(1);
    ac->SetTrigger("Auto Wakeup");
    Pose(2);
    EXPECT_NEAR(At("head").y, 2.294f, 0.01f);
}

TEST_F(RudireFigure, CandleVariantHoldsTheCandleUpInFront) {
    Pose(1);
    // The candle part is there under the normal set too, hanging with the arm, which gives the
    // reading to compare with.
    const Vector3 hanging = At("HeldCandle");
    ac->SetAnimationSet(controller().CandleVer);
    Pose(1);
    const Vector3 held = At("HeldCandle");
    // Upright in her hand, its flame above the wax.
    EXPECT_LT(engine::Angle(Find("HeldCandle")->rotation(), root->transform().rotation()), 1.0f);
    EXPECT_GT(At("Flame").y, held.y + 0.1f);
    EXPECT_GT(held.y, hanging.y + 0.3f);
    // Positive Z is in front of her, so the candle must be both higher and further forward by more
    // than 0.3.
    EXPECT_GT(held.z, hanging.z + 0.3f);
    // Back to the normal set, the arm drops again.
    ac->SetAnimationSet(controller().DefaultAC);
    Pose(1);
    EXPECT_LT(glm::length(At("HeldCandle") - hanging), 0.02f);
}

TEST_F(RudireFigure, BracesWhenCaught) {
    Pose(1);
    ac->SetTrigger("Ready");
    Pose(1);
    // Both hands must be raised to within half a unit below the head, or higher.
    EXPECT_GT(At("hand.L").y, At("head").y - 0.5f);
    EXPECT_GT(At("hand.R").y, At("head").y - 0.5f);
}

}  // namespace
}  // namespace rudire::test
