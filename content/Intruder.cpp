/*
 * Builds the hooded intruder and his lone arm from simple shapes, and supplies the code that poses
 * them frame by frame. A Pose call consumes pending triggers, updates a few named floats, works
 * out target angles and applies them to the body parts. Those floats are kept in the AnimatorPose,
 * since the animation sets have no fields of their own. The arm is posed by part name, so the
 * names given while building it must match those looked up while posing. The figure gets an
 * Animator without a set, which the caller adds; the arm arrives with its own.
 */
#include "content/Intruder.hpp"

#include <cmath>
#include <memory>

#include "content/Figure.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/AnimatorPose.hpp"
#include "engine/render/Mesh.hpp"

namespace rudire::content {

namespace {

using engine::AnimatorPose;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// A head taller than Rudire, as she has to look up at him.
constexpr FigureSize kSize{2.85f, 0.06f, 1.33f, 1.05f, 0.38f, 0.88f, 0.18f, 1.45f, 0.28f, 0.11f};
constexpr float kHoodRadius = 0.22f;
constexpr float kHandOverGrip = 0.1f;
constexpr float kStepsPerSecond = 1.4f;
constexpr float kLegSwing = 28;
constexpr float kArmSwing = 20;

// Kept between frames as a float in the pose state. Standing comes first, so a stored 0 reads as
// Standing.
enum class Stance { Standing, Peeking, LeaningIn, Crouched };

// Each trigger is tested on every call, so if several are pending all are consumed and the last
// test that hits wins: "Ending" together with "Get Up" gives Standing. With none pending the
// stored stance stays.
Stance NextStance(AnimatorPose& pose) {
    float& stored = pose.State("stance");
    auto stance = static_cast<Stance>(static_cast<int>(stored));
    if (pose.ConsumeTrigger("Door Peek")) stance = Stance::Peeking;
    if (pose.ConsumeTrigger("Peek Start")) stance = Stance::LeaningIn;
    if (pose.ConsumeTrigger("Ending")) stance = Stance::Crouched;
    if (pose.ConsumeTrigger("Get Up")) stance = Stance::Standing;
    stored = static_cast<float>(stance);
    return stance;
}

// Returns the swing in -1..1. The weight fades in or out over a quarter of a second (4 per
// second), while the phase stops as soon as he does, so the limbs settle from where they were
// instead of snapping to rest.
float Stride(AnimatorPose& pose, float dt) {
    const bool moving = pose.animator().GetInteger("Moving") > 0;
    float& phase = pose.State("phase");
    float& weight = pose.State("stride");
    weight = engine::MoveTowards(weight, moving ? 1.0f : 0.0f, 4 * dt);
    if (moving) phase = std::fmod(phase + dt * kStepsPerSecond, 1.0f);
    return weight * std::sin(phase * 2 * glm::pi<float>());
}

BodyPose Goal(Stance stance, float swing) {
    BodyPose p;
    p.hips = HipsFor(kSize, kSize.eyes, 0);
    switch (stance) {
        case Stance::Standing:
            p.spine = {4, 0, 0};
            // Legs swing against each other, and each arm against the leg on its side: a swing of
            // 1 gives legs 28 and -28, arms -20 and 20.
            p.legL = {kLegSwing * swing, 0, 0};
            p.legR = {-kLegSwing * swing, 0, 0};
            p.armL = {-kArmSwing * swing, 0, -4};
            p.armR = {kArmSwing * swing, 0, 4};
            break;
        case Stance::Peeking:
            // Waiting close behind the shut door, listening, leant back off it so that nothing
            // of him comes through it before it opens.
            p.hipsBack = 0.1f;
            p.spine = {-6, 0, 4};
            p.head = {-4, 0, 12};
            p.armR = {-12, 0, 8};
            break;
        case Stance::LeaningIn:
            p.spine = {20, 0, 8};
            p.head = {-15, 0, 4};
            p.armL = {-40, 0, 0};
            p.armR = {-90, 0, 10};
            break;
        case Stance::Crouched:
            p.spine = {35, 0, 0};
            // Replaces the upright hips set before the switch; the 35 matches the spine's pitch in
            // this stance.
            p.hips = HipsFor(kSize, 1.55f, 35);
            p.head = {10, 0, 0};
            p.legL = p.legR = {-95, 0, 0};
            p.armL = p.armR = {-60, 0, 0};
            break;
    }
    return p;
}

class IntruderAnimation final : public engine::AnimationSet {
public:
    void Pose(AnimatorPose& pose, float dt) override {
        const Stance stance = NextStance(pose);
        const float rate = stance == Stance::Standing ? 6.0f : 3.0f;
        // Stride runs in every stance, even those that ignore the swing, so its weight keeps
        // following "Moving".
        EasePose(pose, Goal(stance, Stride(pose, dt)), EaseFraction(rate, dt));
    }
};

class ArmAnimation final : public engine::AnimationSet {
public:
    void Pose(AnimatorPose& pose, float dt) override {
        float& t = pose.State("untie");
        // A time above zero marks the gesture as running, so it starts at dt rather than 0; a new
        // trigger restarts it.
        if (pose.ConsumeTrigger("Untie")) t = dt;
        if (t <= 0) return;
        t += dt;
        // Two tugs at the bow, then the hand lifts away with the tag.
        const float tug = t < 1.0f ? 12 * std::sin(t * 4 * glm::pi<float>()) : 0;
        // The tug is two full sine waves in the first second and ends at zero, so the lift takes
        // over without a jump. The lift grows to 40 during the next second and then holds: the
        // forearm goes from -30 to -70.
        const float lift = t > 1.0f ? std::min(1.0f, t - 1.0f) * 40 : 0;
        if (Transform* elbow = pose.Find("forearm"))
            elbow->SetLocalEulerAngles({-30 - tug - lift, 0, 0});
        if (Transform* hand = pose.Find("hand.L")) hand->SetLocalEulerAngles({tug, 0, 0});
    }
};

class HidingAnimation final : public engine::AnimationSet {
public:
    void Pose(AnimatorPose& pose, float dt) override {
        // A latch: once set to 1, nothing here clears it, so he stays down.
        float& down = pose.State("down");
        if (pose.ConsumeTrigger("Hide")) down = 1;
        BodyPose goal = Goal(Stance::Standing, 0);
        if (down > 0) {
            goal.spine = {60, 0, 0};
            goal.hips = 0.36f;
            goal.legL = goal.legR = {-100, 0, 0};
        }
        EasePose(pose, goal, EaseFraction(down > 0 ? 8.0f : INFINITY, dt));
    }
};

}  // namespace

engine::AnimationSetPtr MakeIntruderAnimation() {
    return std::make_shared<IntruderAnimation>();
}

engine::AnimationSetPtr MakeArmAnimation() {
    return std::make_shared<ArmAnimation>();
}

engine::AnimationSetPtr MakeHidingAnimation() {
    return std::make_shared<HidingAnimation>();
}

GameObject& BuildIntruderFigure(engine::Scene& scene, const char* name) {
    GameObject& root = scene.CreateObject(name);
    const FigureParts parts = BuildFigure(root, kSize, Paint("Hoodie", {0.12f, 0.13f, 0.16f, 1}),
                                          Paint("Gloves", {0.08f, 0.08f, 0.08f, 1}));
    AddShape(*parts.head, "Hood", engine::Mesh::Sphere(kHoodRadius, 16, 12), {0, 0.02f, -0.02f},
             Paint("Hood", {0.1f, 0.11f, 0.14f, 1}));
    AddShape(*parts.head, "Face", engine::Mesh::Sphere(0.16f, 12, 8), {0, -0.02f, 0.075f},
             Paint("Shadow", {0.02f, 0.02f, 0.03f, 1}));
    // At 0.3 ahead the mount lies in front of the face, whose surface reaches 0.075 + 0.16 =
    // 0.235. BuildIntruder in the main scene finds it by this name.
    AddPart(*parts.head, "CameraLatch", {0, 0, 0.3f});
    root.AddComponent<engine::Animator>();
    return root;
}

// The arm hangs from its shoulder, its fingers at the arm's own origin: the hand comes to rest
// just over the spot the arm is sent to, closing on what is there.
GameObject& BuildArm(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("EntityArm");
    const auto sleeve = Paint("Hoodie", {0.12f, 0.13f, 0.16f, 1});
    GameObject& shoulder = AddPart(root, "shoulder", {0, 0, 0});
    AddShape(shoulder, "Upper", engine::Mesh::Capsule(0.08f, 0.5f, 10, 3), {0, -0.25f, 0}, sleeve);
    GameObject& forearm = AddPart(shoulder, "forearm", {0, -0.5f, 0});
    // The same -30 that ArmAnimation starts from; it has to be set before the hand's position is
    // measured below.
    forearm.transform().SetLocalEulerAngles({-30, 0, 0});
    AddShape(forearm, "Lower", engine::Mesh::Capsule(0.07f, 0.45f, 10, 3), {0, -0.22f, 0}, sleeve);
    GameObject& hand = AddPart(forearm, "hand.L", {0, -0.45f, 0});
    AddShape(hand, "Glove", engine::Mesh::Sphere(0.07f, 8, 6), {0, -0.04f, 0},
             Paint("Gloves", {0.08f, 0.08f, 0.08f, 1}));
    // Measured while the shoulder is still at the root's origin. The hand hangs 0.5 + 0.45 cos
    // 30°, about 0.89, below it, so the shoulder moves up to about 0.99 and the hand ends 0.1
    // above the root.
    shoulder.transform().localPosition =
        Vector3{0, kHandOverGrip, 0} -
        root.transform().InverseTransformPoint(hand.transform().position());
    root.AddComponent<engine::Animator>().SetAnimationSet(MakeArmAnimation());
    return root;
}

}  // namespace rudire::content
