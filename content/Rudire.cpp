#include "content/Rudire.hpp"

#include "content/Figure.hpp"

#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "engine/audio/Audio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/AnimatorPose.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/core/Layers.hpp"
#include "game/player/BlinkScript.hpp"
#include "game/player/ControllerMK.hpp"

namespace rudire::content {

namespace {

using engine::AnimatorPose;
using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Her proportions, in the house's units: the controller's camera rides at her head, so these fix
// her eye heights standing and crouched, which the cutscenes' camera shots frame.
constexpr float kStandingHead = 2.294f;
constexpr float kCrouchedHead = 1.558f;
constexpr FigureSize kSize{kStandingHead, 0.05f, 1.094f, 0.85f, 0.3f,
                           0.68f,         0.14f, 1.15f,  0.27f, 0.08f};
constexpr float kSeatHeight = 0.78f;
constexpr float kKneelingHead = 2.05f;
// Her own pace when a scene walks her: an old woman's, slower than the player's walk; she stops
// short of where she is sent rather than walk into whoever waits there.
constexpr float kWalkingPace = 1.5f;
constexpr float kStopShort = 0.5f;
constexpr float kLyingHips = 0.3f;

constexpr float kStepsPerSecond = 1.6f;
constexpr float kLegSwing = 24;
constexpr float kArmSwing = 16;
constexpr float kCrouchLean = 14;
// Crouched she sits back on her heels, her head a little behind her feet, so that her face stays
// behind the crouched camera point however far she leans.
constexpr float kCrouchHeadBack = 0.05f;

enum class Mode { Standing, Asleep, Fallen, Kneeling, Bracing };

// The face's eyelid blend shape, 0 open to 100 shut.
constexpr int kEyelidsShape = 0;

// How quickly each mode's pose is reached; asleep she is simply placed in the chair.
float EaseRate(Mode mode) {
    switch (mode) {
        case Mode::Asleep:
            return INFINITY;
        case Mode::Fallen:
            return 7;
        case Mode::Kneeling:
            return 4;
        case Mode::Bracing:
            return 6;
        case Mode::Standing:
            break;
    }
    return 8;
}

BodyPose StandingPose(float crouch, float swing) {
    BodyPose p;
    const float lean = kCrouchLean * crouch;
    p.spine = {lean, 0, 0};
    p.hips = HipsFor(kSize, kStandingHead + (kCrouchedHead - kStandingHead) * crouch, lean);
    p.hipsBack = kSize.headOnSpine * std::sin(glm::radians(lean)) + kCrouchHeadBack * crouch;
    const float legs = -70 * crouch;
    p.legL = {legs + kLegSwing * swing, 0, 0};
    p.legR = {legs - kLegSwing * swing, 0, 0};
    p.armL = {-kArmSwing * swing, 0, 0};
    p.armR = {kArmSwing * swing, 0, 0};
    return p;
}

// Slumped in her chair, chin on her chest, legs forward.
BodyPose AsleepPose() {
    BodyPose p;
    p.spine = {-12, 0, 0};
    p.hips = kSeatHeight;
    p.head = {32, 0, 9};
    p.legL = p.legR = {-84, 0, 0};
    p.armL = {-35, 0, -8};
    p.armR = {-35, 0, 8};
    return p;
}

// Out of the chair and face down on the floor, arms thrown forward.
BodyPose FallenPose() {
    BodyPose p;
    p.spine = {78, 0, 6};
    p.hips = kLyingHips;
    p.head = {-30, 0, 0};
    p.legL = {-20, 0, 0};
    p.legR = {-34, 0, 0};
    p.armL = p.armR = {-150, 0, 0};
    return p;
}

// Up on her knees after the fall, where she stays to grumble until she walks.
BodyPose KneelingPose() {
    BodyPose p;
    p.hips = HipsFor(kSize, kKneelingHead, 0);
    p.legL = p.legR = {std::acos(p.hips / kSize.legLength) * 180 / glm::pi<float>(), 0, 0};
    p.armL = {-10, 0, -6};
    p.armR = {-10, 0, 6};
    return p;
}

// Leaning back with her arms up before her face.
BodyPose BracingPose() {
    BodyPose p;
    p.spine = {-10, 0, 0};
    p.hips = HipsFor(kSize, kStandingHead - 0.05f, -10);
    p.head = {-8, 0, 0};
    p.armL = {-115, 0, -20};
    p.armR = {-115, 0, 20};
    return p;
}

class RudireAnimation final : public engine::AnimationSet {
public:
    RudireAnimation() {
        SetClip("RightArm", [](AnimatorPose& pose, float swing) {
            if (Transform* arm = pose.Find("arm.R"))
                arm->localRotation = engine::Euler({kArmSwing * swing, 0, 0});
        });
    }

    void Pose(AnimatorPose& pose, float dt) override {
        const Mode mode = NextMode(pose);
        const float swing = Swing(pose, dt);
        const float k = EaseFraction(EaseRate(mode), dt);
        const BodyPose target = Target(pose, mode, swing, dt);
        EasePose(pose, target, k, mode != Mode::Standing);
        if (mode == Mode::Standing) PoseRightArm(pose, swing, k);
        // Asleep her lids are shut; awake, her eyes' own blinking moves them.
        if (mode == Mode::Asleep) pose.SetBlendShapeWeight("Face", kEyelidsShape, 100);
    }

private:
    static Mode NextMode(AnimatorPose& pose) {
        float& stored = pose.State("mode");
        Mode mode = static_cast<Mode>(static_cast<int>(stored));
        const engine::Animator& ac = pose.animator();
        if (pose.ConsumeTrigger("Asleep")) mode = Mode::Asleep;
        if (pose.ConsumeTrigger("Auto Wakeup")) mode = Mode::Standing;
        if (pose.ConsumeTrigger("Ready")) mode = Mode::Bracing;
        if (mode == Mode::Asleep && ac.GetBool("Chair Fall")) mode = Mode::Fallen;
        if (mode == Mode::Fallen && !ac.GetBool("Chair Fall")) mode = Mode::Kneeling;
        if (mode == Mode::Kneeling && ac.GetInteger("Moving") != 0) mode = Mode::Standing;
        stored = static_cast<float>(mode);
        return mode;
    }

    // -1..1 through the stride, faded in and out with "Moving".
    static float Swing(AnimatorPose& pose, float dt) {
        const bool moving = pose.animator().GetInteger("Moving") != 0;
        float& phase = pose.State("phase");
        float& weight = pose.State("stride");
        weight = engine::MoveTowards(weight, moving ? 1.0f : 0.0f, 4 * dt);
        if (moving) phase = std::fmod(phase + dt * kStepsPerSecond, 1.0f);
        return weight * std::sin(phase * 2 * glm::pi<float>());
    }

    static BodyPose Target(AnimatorPose& pose, Mode mode, float swing, float dt) {
        float& crouch = pose.State("crouch");
        const bool crouched = pose.animator().GetBool("Crouched");
        crouch = engine::MoveTowards(crouch, crouched ? 1.0f : 0.0f, 5 * dt);
        switch (mode) {
            case Mode::Asleep:
                return AsleepPose();
            case Mode::Fallen:
                return FallenPose();
            case Mode::Kneeling:
                return KneelingPose();
            case Mode::Bracing:
                return BracingPose();
            case Mode::Standing:
                break;
        }
        return StandingPose(crouch, swing);
    }

    // The right arm is its own clip so that the candle variant can hold it up; the clip gives
    // the goal and the arm eases there like the rest of her.
    static void PoseRightArm(AnimatorPose& pose, float swing, float k) {
        Transform* arm = pose.Find("arm.R");
        if (!arm) return;
        const Quaternion before = arm->localRotation;
        pose.Play("RightArm", swing);
        arm->localRotation = engine::Nlerp(before, arm->localRotation, k);
    }
};

// Holds the candle forward at chest height, low in the right of her view when she looks ahead.
void HoldCandle(AnimatorPose& pose, float swing) {
    Transform* arm = pose.Find("arm.R");
    if (!arm) return;
    arm->localRotation = engine::Euler({-84 + 2 * swing, -18, 0});
    // The candle stands upright in her fist, flame up, whatever the arm does.
    if (Transform* candle = pose.Find("HeldCandle"))
        candle->localRotation = glm::inverse(arm->localRotation);
}

// Her head is a figure's at her height: its crown and chin lie as far from her eyes as a
// person's, scaled up, which the close shots of her face leave room for.
constexpr float kFaceRadius = 0.15f;
constexpr float kSocketDepth = 0.026f;
constexpr float kSocketRadius = 0.034f;

// Where her eyes look out of the face, on its surface.
std::array<Vector3, 2> EyePoints() {
    std::array<Vector3, 2> eyes{};
    for (int side = 0; side < 2; ++side)
        eyes[static_cast<size_t>(side)] =
            kFaceRadius * glm::normalize(Vector3{side == 0 ? -0.07f : 0.07f, 0.03f, 0.18f});
    return eyes;
}

bool InSocket(const Vector3& surfacePoint) {
    for (const Vector3& eye : EyePoints())
        if (glm::distance(surfacePoint, eye) < kSocketRadius) return true;
    return false;
}

// The eyes sit in sockets pressed into the face; blend shape 0 closes the lids over them (the
// socket's skin comes back out), 1 is the slack sleeping face (the lower front drops).
engine::MeshPtr FaceMesh() {
    engine::MeshPtr mesh = engine::Mesh::Sphere(kFaceRadius, 32, 24);
    for (size_t i = 0; i < mesh->vertices.size(); ++i)
        if (InSocket(mesh->vertices[i])) mesh->vertices[i] -= mesh->normals[i] * kSocketDepth;
    mesh->AddBlendShape("Eyelids", [](const engine::MeshVertex& v) {
        const Vector3 surface = v.position + v.normal * kSocketDepth;
        return engine::BlendShapeDelta{InSocket(surface) ? v.normal * kSocketDepth
                                                         : Vector3{0, 0, 0}};
    });
    mesh->AddBlendShape("Sleeping", [](const engine::MeshVertex& v) {
        const bool jaw = v.position.z > 0.04f && v.position.y < -0.04f;
        return engine::BlendShapeDelta{jaw ? Vector3{0, -0.022f, 0} : Vector3{0, 0, 0}};
    });
    mesh->RecalculateBounds();
    return mesh;
}

// Dark eyes, just behind the skin's surface: seen in their sockets, hidden by closed lids.
void AddEyes(GameObject& face) {
    const auto iris = Paint("Eyes", {0.12f, 0.1f, 0.09f, 1});
    for (const Vector3& eye : EyePoints())
        AddShape(face, "Eye", engine::Mesh::Sphere(0.021f, 10, 8), eye * 0.84f, iris);
}

// Blend shape 0 lets the bonnet slip back as her head drops.
engine::MeshPtr BonnetMesh() {
    engine::MeshPtr mesh = engine::Mesh::Cylinder(0.175f, 0.1f, 16);
    mesh->AddBlendShape("Sleeping", [](const engine::MeshVertex& v) {
        return engine::BlendShapeDelta{{0, -0.015f, v.position.z < 0 ? -0.04f : -0.015f}};
    });
    return mesh;
}

engine::SkinnedMeshRenderer& Skinned(GameObject& go, engine::MeshPtr mesh,
                                     const engine::MaterialPtr& material) {
    auto& r = go.AddComponent<engine::SkinnedMeshRenderer>();
    r.SetSharedMesh(std::move(mesh));
    r.SetSharedMaterial(material);
    return r;
}

// The head: face and bonnet, with the camera riding just before the eyes.
void BuildHead(GameObject& head) {
    GameObject& face = AddPart(head, "Face", {0, 0, 0});
    Skinned(face, FaceMesh(), Paint("Skin", {0.93f, 0.8f, 0.7f, 1}));
    AddEyes(face);
    GameObject& bonnetObject = AddPart(head, "Bonnet", {0, 0.095f, -0.045f});
    auto& bonnet = Skinned(bonnetObject, BonnetMesh(), Paint("Bonnet", {0.95f, 0.93f, 0.88f, 1}));
    face.AddComponent<BlinkScript>().Bonnet = bonnet;
}

// A short lit candle in her right hand; the controller hides it at start.
GameObject& BuildCandle(GameObject& hand, rudire::ControllerMK& controller) {
    GameObject& candle = AddPart(hand, "HeldCandle", {0, -0.02f, 0.06f});
    // Solid, so that it lands on the floor when she drops it; while she holds it, it is part of
    // her and on her layer, so neither her body nor her rays meet it.
    candle.layer = layers::kRudire;
    auto& solid = candle.AddComponent<engine::CapsuleCollider>();
    solid.radius = 0.035f;
    solid.height = 0.22f;
    solid.center = {0, 0.1f, 0};
    AddShape(candle, "Wax", engine::Mesh::Cylinder(0.03f, 0.18f, 12), {0, 0.09f, 0},
             Paint("Wax", {0.96f, 0.94f, 0.85f, 1}));
    GameObject& flame = AddPart(candle, "Flame", {0, 0.21f, 0});
    auto& light = flame.AddComponent<engine::Light>();
    light.color = {1, 0.72f, 0.4f, 1};
    light.intensity = 1.4f;
    light.range = 7;
    engine::MaterialPtr glow = Paint("Flame", {1, 0.8f, 0.4f, 1});
    glow->emission = {1, 0.75f, 0.35f, 1};
    AddShape(flame, "Glow", engine::Mesh::Sphere(0.025f, 8, 6), {0, 0, 0}, glow);
    controller.CandleLight = light;
    return candle;
}

void BuildBody(GameObject& root, rudire::ControllerMK& controller) {
    const FigureParts parts = BuildFigure(root, kSize, Paint("Dress", {0.32f, 0.3f, 0.45f, 1}),
                                          Paint("Hands", {0.93f, 0.8f, 0.7f, 1}));
    AddShape(*parts.hips, "Skirt", engine::Mesh::Cylinder(0.36f, 1.0f, 16), {0, -0.45f, 0},
             Paint("Skirt", {0.28f, 0.26f, 0.4f, 1}));
    controller.HeldCandle = BuildCandle(*parts.rightHand, controller);
    BuildHead(*parts.head);
}

void BuildCamera(GameObject& root) {
    GameObject& cam = AddPart(root, "PlayerCamera", {0, kStandingHead, 0.2525f});
    cam.tag = "MainCamera";
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.nearClipPlane = 0.03f;
    cam.AddComponent<engine::AudioListener>();
}

void BuildSleepParticles(GameObject& root) {
    auto& zs = AddPart(root, "SleepZs", {0.1f, 2.5f, 0.2f}).AddComponent<engine::ParticleSystem>();
    zs.emissionRate = 1.2f;
    zs.startLifetime = 2.5f;
    zs.startSpeed = 0.25f;
    zs.startSize = 0.08f;
    zs.coneAngle = 15;
}

}  // namespace

engine::AnimationSetPtr MakeRudireAnimation() {
    return std::make_shared<RudireAnimation>();
}

std::shared_ptr<engine::AnimatorOverride> MakeRudireCandleVariant(engine::AnimationSetPtr base) {
    auto variant = std::make_shared<engine::AnimatorOverride>(std::move(base));
    variant->SetClip("RightArm", HoldCandle);
    return variant;
}

GameObject& BuildRudire(engine::Scene& scene, Vector3 feet) {
    GameObject& root = scene.CreateObject("Rudire");
    root.transform().localPosition = feet;
    auto& body = root.AddComponent<engine::CharacterBody>();
    body.height = 2.45f;
    body.radius = 0.4f;
    body.center = {0, 1.225f, 0};
    body.skinWidth = 0.02f;
    auto& agent = root.AddComponent<engine::NavAgent>();
    agent.speed = kWalkingPace;
    agent.stoppingDistance = kStopShort;
    agent.radius = 0.4f;
    agent.height = 2.45f;
    auto& animator = root.AddComponent<engine::Animator>();
    auto& controller = root.AddComponent<rudire::ControllerMK>();
    controller.DefaultAC = MakeRudireAnimation();
    controller.CandleVer = MakeRudireCandleVariant(controller.DefaultAC);
    animator.SetAnimationSet(controller.DefaultAC);
    BuildBody(root, controller);
    BuildSleepParticles(root);
    BuildCamera(root);
    return root;
}

}  // namespace rudire::content
