/*
 * Builds a jointed figure out of capsules and spheres and eases its joints toward a goal pose.
 * BuildFigure nests the joints, hips to spine to head and arms, so turning one carries what hangs
 * from it. EasePose later finds those joints by the names given here, so a renamed part would
 * silently stop moving.
 */
#include "content/Figure.hpp"

#include <cmath>
#include <memory>
#include <tuple>
#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/render/AnimatorPose.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace rudire::content {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

engine::MaterialPtr Paint(const char* name, engine::Color color) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    m->color = color;
    return m;
}

GameObject& AddPart(GameObject& parent, const char* name, Vector3 at) {
    GameObject& go = parent.scene().CreateObject(name, &parent.transform());
    go.transform().localPosition = at;
    return go;
}

// The mesh gets a child object of its own, so the offset moves only the shape and the part still
// turns about its joint.
void AddShape(GameObject& part, const char* name, engine::MeshPtr mesh, Vector3 offset,
              const engine::MaterialPtr& material) {
    auto& r = AddPart(part, name, offset).AddComponent<engine::MeshRenderer>();
    r.sharedMesh = std::move(mesh);
    r.SetSharedMaterial(material);
}

// A spine leaning by the pitch reaches up only by its cosine. With the default size and eyes at
// 2.3, an upright spine puts the hips at 2.3 - 0.05 - 1.1 = 1.15, the leg length; at 60 degrees
// they must rise to 1.7.
float HipsFor(const FigureSize& size, float eyes, float spinePitch) {
    return eyes - size.spineOnHips - size.headOnSpine * std::cos(glm::radians(spinePitch));
}

FigureParts BuildFigure(GameObject& root, const FigureSize& size,
                        const engine::MaterialPtr& clothes, const engine::MaterialPtr& skin) {
    FigureParts parts;
    GameObject& hips = AddPart(root, "hips", {0, HipsFor(size, size.eyes, 0), 0});
    parts.hips = &hips;
    for (const auto& [name, x] :
         {std::pair{"leg.L", -size.hipWidth}, std::pair{"leg.R", size.hipWidth}}) {
        GameObject& leg = AddPart(hips, name, {x, 0, 0});
        AddShape(leg, "Leg", engine::Mesh::Capsule(size.limbRadius, size.legLength, 10, 3),
                 {0, -size.legLength / 2, 0}, clothes);
    }
    GameObject& spine = AddPart(hips, "spine", {0, size.spineOnHips, 0});
    AddShape(spine, "Torso",
             engine::Mesh::Capsule(size.torsoRadius, size.headOnSpine - 0.1f, 16, 4),
             {0, size.headOnSpine / 2 - 0.1f, 0}, clothes);
    // The sign of x also picks which hand field is filled, so shoulderWidth must be above zero; at
    // zero both palms would go to rightHand and leftHand would stay null.
    for (const auto& [arm, hand, x] : {std::tuple{"arm.L", "hand.L", -size.shoulderWidth},
                                       std::tuple{"arm.R", "hand.R", size.shoulderWidth}}) {
        GameObject& shoulder = AddPart(spine, arm, {x, size.shoulderHeight, 0});
        AddShape(shoulder, "Sleeve",
                 engine::Mesh::Capsule(size.limbRadius * 0.85f, size.armLength, 10, 3),
                 {0, -size.armLength / 2, 0}, clothes);
        GameObject& palm = AddPart(shoulder, hand, {0, -size.armLength, 0});
        AddShape(palm, "Palm", engine::Mesh::Sphere(size.limbRadius, 8, 6), {0, 0, 0}, skin);
        (x < 0 ? parts.leftHand : parts.rightHand) = &palm;
    }
    parts.head = &AddPart(spine, "head", {0, size.headOnSpine, 0});
    return parts;
}

// Two half steps cover as much as one whole step, so the ease does not depend on the frame rate:
// rate 5 over 0.1 s gives about 0.39. Infinity is handled first because infinity times a dt of 0
// is not a number.
float EaseFraction(float rate, float dt) {
    return std::isinf(rate) ? 1 : 1 - std::exp(-rate * dt);
}

void EaseRotation(Transform* part, const Vector3& euler, float k) {
    if (part) part->localRotation = engine::Nlerp(part->localRotation, engine::Euler(euler), k);
}

void EasePose(engine::AnimatorPose& pose, const BodyPose& goal, float k, bool rightArm) {
    if (Transform* hips = pose.Find("hips")) {
        const Vector3 at = hips->localPosition;
        // The goal height is absolute, so a pose that leaves hips at 0 pulls them down to the
        // feet. Sitting back is toward -Z: from z 0 with hipsBack 0.2 and k 0.5, z becomes -0.1.
        hips->localPosition = {at.x, at.y + (goal.hips - at.y) * k,
                               at.z + (-goal.hipsBack - at.z) * k};
    }
    EaseRotation(pose.Find("spine"), goal.spine, k);
    EaseRotation(pose.Find("head"), goal.head, k);
    EaseRotation(pose.Find("leg.L"), goal.legL, k);
    EaseRotation(pose.Find("leg.R"), goal.legR, k);
    EaseRotation(pose.Find("arm.L"), goal.armL, k);
    if (rightArm) EaseRotation(pose.Find("arm.R"), goal.armR, k);
}

}  // namespace rudire::content
