#include "content/GiftBox.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "content/CanvasParts.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Vector3;

// Where a gift keeps its note: this far above and before its bottom, tilted back.
constexpr Vector3 kNoteAt{0, 0.15f, 0.1f};
constexpr float kNoteTilt = -35.521f;

// The corners of the note's text in the gift's own axes: its rect runs to the left and up from
// its origin, as the player facing the gift sees it.
std::vector<Vector3> NoteCorners() {
    const engine::Rect& r = content::kNoteRect;
    std::vector<Vector3> corners;
    for (const float x : {r.x, r.x + r.width})
        for (const float y : {r.y, r.y + r.height})
            corners.push_back(kNoteAt + engine::Euler(kNoteTilt, 0, 0) *
                                            (Vector3(-x, -y, 0) * content::kWorldTextScale));
    return corners;
}

class PresentTemplate : public testing::Test {
protected:
    void SetUp() override {
        sim.Build([this](engine::Scene& s) { gift = &content::BuildPresentTemplate(s); });
    }
    engine::Transform& Child(int i) const { return *gift->transform().GetChild(i); }
    const engine::MeshRenderer& Card() const {
        return *Child(3).GetChild(0)->GetComponent<engine::MeshRenderer>();
    }
    // The card's corners in the gift's axes (the template stands at the origin).
    std::vector<Vector3> CardCorners() const {
        const engine::Bounds& b = Card().sharedMesh->bounds;
        const engine::Matrix4 m = Card().transform().localToWorldMatrix();
        std::vector<Vector3> corners;
        for (const float x : {-1.f, 1.f})
            for (const float y : {-1.f, 1.f})
                for (const float z : {-1.f, 1.f})
                    corners.emplace_back(
                        m * engine::Vector4(b.center + b.extents * Vector3(x, y, z), 1));
        return corners;
    }
    // Inside the box, under its lid: where a click finds the gift.
    bool InTheBox(const Vector3& p) const {
        const auto& hit = *gift->GetComponent<engine::BoxCollider>();
        const Vector3 d = glm::abs(p - hit.center);
        return d.x <= hit.size.x / 2 && d.y <= hit.size.y / 2 && d.z <= hit.size.z / 2;
    }
    void Open() const {
        auto* ac = gift->GetComponent<engine::Animator>();
        ac->SetTrigger("Opened");
        for (int i = 0; i < 60; ++i)
            ac->Animate(Sim::kFrame);
    }

    Sim sim;
    engine::GameObject* gift = nullptr;
};

TEST_F(PresentTemplate, HiddenWithTheBowAndCardWhereTheGiftLooksForThem) {
    EXPECT_FALSE(gift->activeSelf());
    ASSERT_NE(gift->GetComponent<GiftScript>(), nullptr);
    const auto* bow = Child(1).GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(bow, nullptr);
    EXPECT_EQ(bow->sharedMesh()->blendShapeCount(), 1);
    EXPECT_EQ(Child(3).gameObject().name, "NoteCard");
}

// Nothing of a closed gift's card or note shows through its lid or its bottom.
TEST_F(PresentTemplate, ClosedItHoldsItsCardAndAllOfItsNote) {
    for (const Vector3& p : CardCorners())
        EXPECT_TRUE(InTheBox(p)) << "card corner " << p.x << ' ' << p.y << ' ' << p.z;
    for (const Vector3& p : NoteCorners())
        EXPECT_TRUE(InTheBox(p)) << "note corner " << p.x << ' ' << p.y << ' ' << p.z;
}

TEST_F(PresentTemplate, OpenedSwingsTheLidDropsTheFrontAndRaisesTheCardBehindTheNote) {
    float topBefore = -1;
    for (const Vector3& p : CardCorners())
        topBefore = std::max(topBefore, p.y);
    Open();
    EXPECT_LT(engine::Angle(Child(2).localRotation, engine::Euler(-115, 0, 0)), 0.5f);
    EXPECT_LT(engine::Angle(Child(4).localRotation, engine::Euler(90, 0, 0)), 0.5f);
    float topAfter = -1;
    for (const Vector3& p : CardCorners())
        topAfter = std::max(topAfter, p.y);
    EXPECT_GT(topAfter, topBefore + 0.1f);
    // Every corner of the text lies on the card's face, just in front of it.
    const engine::Bounds& b = Card().sharedMesh->bounds;
    const engine::Matrix4 toCard = glm::inverse(Card().transform().localToWorldMatrix());
    for (const Vector3& corner : NoteCorners()) {
        const Vector3 p(toCard * engine::Vector4(corner, 1));
        EXPECT_LE(std::abs(p.x), b.extents.x) << p.x;
        EXPECT_LE(std::abs(p.y), b.extents.y) << p.y;
        EXPECT_GT(p.z, b.extents.z - 1e-4f) << p.z;
        EXPECT_LT(p.z, b.extents.z + 0.01f) << p.z;
    }
}

}  // namespace
}  // namespace rudire::test
