/*
 * Tests how an animator poses its object through a replaceable set of clips. Tests write
 * parameters on the animator; once a frame, after the late updates, the animator hands a pose to
 * its set, which reads those parameters and plays clips that move named parts or weight blend
 * shapes. Sets are shared between animators, so what a set wants to remember is kept on the
 * animator. Most tests use a gift whose lid height tells which clip ran last.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/AnimationSet.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/AnimatorOverride.hpp"
#include "engine/render/AnimatorPose.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::AnimationSetPtr;
using engine::Animator;
using engine::AnimatorPose;
using engine::Vector3;

// The posed object needs a part called "Lid", because Find gives null for a name it doesn't have.
void LiftLid(AnimatorPose& pose, float height) {
    pose.Find("Lid")->localPosition = {0, height, 0};
}

// The gift's set: the lid rises to 1 while "Open" is set or once "Opened" has fired; the bow's
// shape follows "Pull".
class GiftSet : public engine::AnimationSet {
public:
    GiftSet() {
        SetClip("Closed", [](AnimatorPose& pose, float) { LiftLid(pose, 0); });
        SetClip("Open", [](AnimatorPose& pose, float t) { LiftLid(pose, t); });
    }
    void Pose(AnimatorPose& pose, float) override {
        // Consuming clears the trigger, so it is seen in one frame only. The note in the
        // animator's state is what keeps the lid open afterwards.
        if (pose.ConsumeTrigger("Opened")) pose.State("opened") = 1;
        const bool open = pose.animator().GetBool("Open") || pose.State("opened") == 1;
        // The clips are played at time 1, so "Open" lifts the lid to exactly 1, and to 2 when an
        // override doubles it.
        pose.Play(open ? "Open" : "Closed", 1);
        pose.SetBlendShapeWeight("Bow", 0, pose.animator().GetFloat("Pull"));
    }
};

// Opens the lid twice as far; the closed pose comes from the base.
AnimationSetPtr HighLid(AnimationSetPtr base) {
    // Only the clip is replaced. The choice between open and closed is still made by the base's
    // Pose.
    auto high = std::make_shared<engine::AnimatorOverride>(std::move(base));
    high->SetClip("Open", [](AnimatorPose& pose, float t) { LiftLid(pose, 2 * t); });
    return high;
}

// Runs a function as the set's Pose.
class ScriptedSet : public engine::AnimationSet {
public:
    explicit ScriptedSet(std::function<void(AnimatorPose&, float)> pose) : pose_(std::move(pose)) {}
    void Pose(AnimatorPose& pose, float dt) override { pose_(pose, dt); }

private:
    std::function<void(AnimatorPose&, float)> pose_;
};

// Writes a bool in its LateUpdate, after everything created before it.
class LateWriter : public engine::Cloneable<LateWriter> {
public:
    Animator* target = nullptr;
    void LateUpdate() override { target->SetBool("Open", true); }
};

// "Gift" carries the animator; "Box" under it holds the "Lid" and the skinned "Bow".
struct GiftScene {
    // The pointers kept here refer to objects owned by the sim's scene, so they are good only as
    // long as that scene lives.
    explicit GiftScene(AnimationSetPtr set) {
        sim.Build([&](engine::Scene& s) {
            engine::GameObject& gift = s.CreateObject("Gift");
            ac = &gift.AddComponent<Animator>();
            ac->SetAnimationSet(std::move(set));
            engine::GameObject& box = s.CreateObject("Box", &gift.transform());
            lid = &s.CreateObject("Lid", &box.transform()).transform();
            bow = &s.CreateObject("Bow", &box.transform())
                       .AddComponent<engine::SkinnedMeshRenderer>();
            engine::MeshPtr ribbon = engine::Mesh::Plane({1, 1});
            // At full weight, 100, each vertex of the flat ribbon moves up by 1. A weight of 40
            // therefore lifts it by 0.4.
            ribbon->AddBlendShape("Pulled", [](const engine::MeshVertex&) {
                return engine::BlendShapeDelta{{0, 1, 0}, {}};
            });
            bow->SetSharedMesh(ribbon);
        });
    }
    float LidHeight() const { return lid->localPosition.y; }

    Sim sim;
    Animator* ac = nullptr;
    engine::Transform* lid = nullptr;
    engine::SkinnedMeshRenderer* bow = nullptr;
};

TEST(AnimationSet, PosesANamedDescendantFromABoolParameter) {
    GiftScene g(std::make_shared<GiftSet>());
    // Starts the lid at a height no clip gives, so the 0 below shows that the closed clip really
    // wrote it.
    g.lid->localPosition = {0, 5, 0};
    g.sim.Step();
    EXPECT_EQ(g.LidHeight(), 0);
    g.ac->SetBool("Open", true);
    g.sim.Step();
    EXPECT_EQ(g.LidHeight(), 1);
    g.ac->SetBool("Open", false);
    g.sim.Step();
    EXPECT_EQ(g.LidHeight(), 0);
}

TEST(AnimationSet, AnOverrideReplacesItsClipsAndFallsBackToTheBaseForTheRest) {
    GiftScene g(HighLid(std::make_shared<GiftSet>()));
    g.ac->SetBool("Open", true);
    g.sim.Step();
    EXPECT_EQ(g.LidHeight(), 2);
    g.ac->SetBool("Open", false);
    // Moves the lid away again, so the 0 can only come from the base's "Closed", which the
    // override doesn't have.
    g.lid->localPosition = {0, 5, 0};
    g.sim.Step();
    EXPECT_EQ(g.LidHeight(), 0);
}

TEST(AnimationSet, SwappingTheSetTakesEffectOnTheNextFrame) {
    const AnimationSetPtr normal = std::make_shared<GiftSet>();
    const AnimationSetPtr high = HighLid(normal);
    GiftScene g(normal);
    g.ac->SetBool("Open", true);
    g.sim.Step();
    EXPECT_EQ(g.LidHeight(), 1);

    g.ac->SetAnimationSet(high);
    EXPECT_EQ(g.ac->animationSet(), high);
    // Changing the set moves nothing by itself; the lid keeps its old pose until the next step.
    EXPECT_EQ(g.LidHeight(), 1);
    g.sim.Step();
    EXPECT_EQ(g.LidHeight(), 2);

    g.ac->SetAnimationSet(normal);
    g.sim.Step();
    EXPECT_EQ(g.LidHeight(), 1);
}

TEST(AnimationSet, PosesAfterEveryLateUpdateSoTheFramesLastWritesCount) {
    GiftScene g(std::make_shared<GiftSet>());
    // The writer is created after the animator, so its LateUpdate comes later too. Were the pose
    // made during the animator's own turn, it would miss this write and the lid would stay at 0.
    g.sim.scene().CreateObject("writer").AddComponent<LateWriter>().target = g.ac;
    g.sim.Step();
    EXPECT_EQ(g.LidHeight(), 1);
}

// "Hide" is read by no clip or pose here and must survive, so that a trigger isn't lost before
// some set asks for it.
TEST(AnimationSet, ATriggerIsConsumedByTheSetThatReadsItWhileUnreadOnesStaySet) {
    GiftScene g(std::make_shared<GiftSet>());
    g.ac->SetTrigger("Opened");
    g.ac->SetTrigger("Hide");
    g.sim.Step();
    EXPECT_FALSE(g.ac->GetTrigger("Opened"));
    EXPECT_TRUE(g.ac->GetTrigger("Hide"));
    EXPECT_EQ(g.LidHeight(), 1);
    // The set remembered it on the animator.
    g.sim.Step(3);
    EXPECT_EQ(g.LidHeight(), 1);
}

TEST(AnimationSet, GetsTheScaledFrameTimeAndKeepsItsStateAcrossASwap) {
    std::vector<float> steps;
    auto clock = std::make_shared<ScriptedSet>([&](AnimatorPose& pose, float dt) {
        steps.push_back(dt);
        pose.State("clock") += dt;
    });
    GiftScene g(clock);
    engine::Time::SetTimeScale(0.5f);
    g.sim.Step(4);
    // At half speed each frame hands the set half a frame's time, so four frames add up to two
    // frames' worth on the clock.
    EXPECT_EQ(steps, std::vector<float>(4, Sim::kFrame * 0.5f));

    float seen = -1;
    // A different set reads the same clock, which shows that the state belongs to the animator and
    // not to the set that wrote it.
    g.ac->SetAnimationSet(std::make_shared<ScriptedSet>(
        [&](AnimatorPose& pose, float) { seen = pose.State("clock"); }));
    g.sim.Step();
    EXPECT_FLOAT_EQ(seen, 4 * Sim::kFrame * 0.5f);
}

// "Open" stays set all the while, but the lid does not move while the component is off or the
// object inactive. Once both are on again, the next frame catches up.
TEST(AnimationSet, DisabledAnimatorsAndHiddenObjectsAreNotPosed) {
    GiftScene g(std::make_shared<GiftSet>());
    g.ac->SetBool("Open", true);
    g.ac->SetEnabled(false);
    g.sim.Step();
    EXPECT_EQ(g.LidHeight(), 0);
    g.ac->SetEnabled(true);
    g.ac->gameObject().SetActive(false);
    g.sim.Step();
    EXPECT_EQ(g.LidHeight(), 0);
    g.ac->gameObject().SetActive(true);
    g.sim.Step();
    EXPECT_EQ(g.LidHeight(), 1);
}

TEST(AnimationSet, PosesBlendShapesOfNamedParts) {
    GiftScene g(std::make_shared<GiftSet>());
    g.ac->SetFloat("Pull", 40);
    g.sim.Step();
    EXPECT_EQ(g.bow->GetBlendShapeWeight(0), 40);
    EXPECT_FLOAT_EQ(g.bow->BlendedVertices()[0].y, 0.4f);
}

// Both animators point to one set, so a parameter or state kept in the set would open both lids.
// Only the copy's opens.
TEST(AnimationSet, ACopyIsAnimatedOnItsOwnWithTheSameSet) {
    GiftScene g(std::make_shared<GiftSet>());
    engine::GameObject& copy = engine::Instantiate(g.ac->gameObject());
    Animator* copyAc = copy.GetComponent<Animator>();
    EXPECT_EQ(copyAc->animationSet(), g.ac->animationSet());
    copyAc->SetBool("Open", true);
    g.sim.Step();
    EXPECT_EQ(copy.transform().GetChild(0)->Find("Lid")->localPosition.y, 1);
    EXPECT_EQ(g.LidHeight(), 0);
}

TEST(AnimationSet, FindLooksDepthFirstIncludingHiddenPartsAndPassesOverMissingOnes) {
    engine::Transform* found = nullptr;
    engine::Transform* self = nullptr;
    // These start at the opposite of what is expected, so the test also fails if the pose never
    // runs.
    bool foundMissing = true;
    bool played = true;
    GiftScene g(std::make_shared<ScriptedSet>([&](AnimatorPose& pose, float) {
        found = pose.Find("Lid");
        self = pose.Find("Gift");
        foundMissing = pose.Find("Card") != nullptr;
        played = pose.Play("Wave", 0);
        pose.SetBlendShapeWeight("Card", 0, 100);
        pose.SetBlendShapeWeight("Lid", 0, 100);
    }));
    // A second part of the same name, later in hierarchy order.
    g.sim.scene().CreateObject("Lid", &g.ac->transform());
    g.lid->gameObject().SetActive(false);
    g.sim.Step();
    EXPECT_EQ(found, g.lid);
    EXPECT_EQ(self, &g.ac->transform());
    EXPECT_FALSE(foundMissing);
    EXPECT_FALSE(played);
}

// The animator holds the only lasting reference to the scripted set, so swapping it out in
// mid-pose could destroy the function that is running. It has to live until its pose ends; the new
// set takes over in the next frame and closes the lid.
TEST(AnimationSet, ASetSwappedAwayWhilePosingFinishesItsPose) {
    const AnimationSetPtr normal = std::make_shared<GiftSet>();
    bool finished = false;
    GiftScene g(std::make_shared<ScriptedSet>([&](AnimatorPose& pose, float) {
        pose.animator().SetAnimationSet(normal);
        LiftLid(pose, 3);
        finished = true;
    }));
    g.sim.Step();
    EXPECT_TRUE(finished);
    EXPECT_EQ(g.LidHeight(), 3);
    g.sim.Step();
    EXPECT_EQ(g.LidHeight(), 0);
}

// A null set is allowed: parameters can be written and read as usual, and no part is moved.
TEST(AnimationSet, AnAnimatorWithoutASetOnlyHoldsParameters) {
    GiftScene g(nullptr);
    g.ac->SetInteger("MoveInt", 2);
    g.ac->SetBool("Open", true);
    g.sim.Step();
    EXPECT_EQ(g.ac->GetInteger("MoveInt"), 2);
    EXPECT_EQ(g.LidHeight(), 0);
}

}  // namespace
}  // namespace rudire::test
