/*
 * Builds the gift box out of simple shapes and animates its opening. Each moving panel is a part
 * whose pivot lies on its hinge, so the animation only has to set angles; it finds the lid, front
 * and card by name. The bow hangs from the gift itself, not from the lid, so the lid's swing does
 * not carry it.
 */
#include "content/GiftBox.hpp"

#include <memory>

#include "content/Figure.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/AnimatorPose.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/puzzle/GiftScript.hpp"

namespace rudire::content {

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kWidth = 0.5f;
constexpr float kHeight = 0.4f;
constexpr float kWall = 0.02f;
constexpr float kOpenSeconds = 0.6f;

// The set has no fields of its own: the time since opening lives in the pose's "opened" state,
// where 0 means still shut. Once it reaches kOpenSeconds it stays there, which holds the box open.
class GiftAnimation final : public engine::AnimationSet {
public:
    void Pose(engine::AnimatorPose& pose, float dt) override {
        float& t = pose.State("opened");
        if (pose.ConsumeTrigger("Opened")) t = dt;
        if (t <= 0) return;
        t = std::min(t + dt, kOpenSeconds);
        // Eases in and out: halfway, at 0.3 s, k is 0.5, the lid stands at -57.5 degrees and the
        // front at 45.
        const float k = glm::smoothstep(0.0f, kOpenSeconds, t);
        if (auto* lid = pose.Find("Lid")) lid->SetLocalEulerAngles({-115 * k, 0, 0});
        if (auto* front = pose.Find("Front")) front->SetLocalEulerAngles({90 * k, 0, 0});
        // The card climbs from 0.2, the height it is built at, to 0.44, just above the 0.4 walls.
        // Change the start here and in the template together, or the card jumps when the box
        // opens.
        if (auto* card = pose.Find("NoteCard")) {
            const Vector3 at = card->localPosition;
            card->localPosition = {at.x, kHeight * (0.5f + 0.6f * k), at.z};
        }
    }
};

// The ribbon's loops; at full weight they lie flat and spread, untied.
engine::MeshPtr BowMesh() {
    engine::MeshPtr mesh = engine::Mesh::Sphere(0.08f, 12, 8);
    // Widened before the blend shape is added, since its deltas are worked out from the vertex
    // positions.
    for (Vector3& v : mesh->vertices)
        v.x *= 2.2f;
    // At full weight x grows to 1.6 times and y shrinks to a fifth, so a loop 0.08 high from its
    // middle drops to 0.016.
    mesh->AddBlendShape("Untie", [](const engine::MeshVertex& v) {
        return engine::BlendShapeDelta{{v.position.x * 0.6f, -v.position.y * 0.8f, 0}};
    });
    return mesh;
}

}  // namespace

engine::AnimationSetPtr MakeGiftAnimation() {
    return std::make_shared<GiftAnimation>();
}

GameObject& BuildPresentTemplate(engine::Scene& scene) {
    GameObject& gift = scene.CreateObject("PresentTemplate");
    const auto paper = Paint("Wrapping", {0.75f, 0.12f, 0.16f, 1});
    const auto ribbon = Paint("Ribbon", {0.95f, 0.8f, 0.25f, 1});
    const auto card = Paint("Card", {0.97f, 0.95f, 0.88f, 1});
    // Child 0: bottom, back and sides.
    GameObject& box = AddPart(gift, "Box", {0, 0, 0});
    AddShape(box, "Bottom", engine::Mesh::Box({kWidth, kWall, kWidth}), {0, kWall / 2, 0}, paper);
    AddShape(box, "Back", engine::Mesh::Box({kWidth, kHeight, kWall}),
             {0, kHeight / 2, -kWidth / 2}, paper);
    AddShape(box, "Left", engine::Mesh::Box({kWall, kHeight, kWidth}),
             {-kWidth / 2, kHeight / 2, 0}, paper);
    AddShape(box, "Right", engine::Mesh::Box({kWall, kHeight, kWidth}),
             {kWidth / 2, kHeight / 2, 0}, paper);
    // Child 1: the bow on top.
    auto& bow =
        AddPart(gift, "Bow", {0, kGiftBowHeight, 0}).AddComponent<engine::SkinnedMeshRenderer>();
    bow.SetSharedMesh(BowMesh());
    bow.SetSharedMaterial(ribbon);
    // Child 2: the lid, hinged at the back edge.
    GameObject& lid = AddPart(gift, "Lid", {0, kHeight, -kWidth / 2});
    // Pushed forward by half the width, since the pivot is at the back edge; this centres the lid
    // over the box.
    AddShape(lid, "Top", engine::Mesh::Box({kWidth + 0.02f, 0.05f, kWidth + 0.02f}),
             {0, 0.025f, kWidth / 2}, paper);
    // Slightly thicker and longer than the top, so the ribbon stands proud of the paper instead of
    // sharing its surfaces.
    AddShape(lid, "Band", engine::Mesh::Box({0.08f, 0.052f, kWidth + 0.03f}),
             {0, 0.025f, kWidth / 2}, ribbon);
    // Child 3: the note card, down in the box until it opens.
    GameObject& noteCard = AddPart(gift, "NoteCard", {0, kHeight * 0.5f, -0.05f});
    AddShape(noteCard, "Card", engine::Mesh::Box({0.3f, 0.2f, 0.01f}), {0, 0, 0}, card);
    // Child 4: the front panel, hinged at the bottom edge.
    GameObject& front = AddPart(gift, "Front", {0, 0, kWidth / 2});
    // Stands up from its pivot at the foot, so a turn of 90 degrees lays it flat on the floor
    // before the box.
    AddShape(front, "Panel", engine::Mesh::Box({kWidth, kHeight, kWall}), {0, kHeight / 2, 0},
             paper);

    auto& hit = gift.AddComponent<engine::BoxCollider>();
    // Covers the closed box's body up to the walls' top; the opening animation leaves it
    // unchanged.
    hit.size = {kWidth, kHeight, kWidth};
    hit.center = {0, kHeight / 2, 0};
    gift.AddComponent<engine::Animator>().SetAnimationSet(MakeGiftAnimation());
    gift.AddComponent<GiftScript>();
    gift.SetActive(false);
    return gift;
}

}  // namespace rudire::content
