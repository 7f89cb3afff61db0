/*
 * Builds the present template in a small scene and checks its parts, then fires the Opened trigger
 * and checks where the lid, front and card end up. Parts are found by child index, 1 for the bow,
 * 2 the lid, 3 the card and 4 the front, so reordering the children breaks these tests.
 */
#include "content/GiftBox.hpp"

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

class PresentTemplate : public testing::Test {
protected:
    void SetUp() override {
        sim.Build([this](engine::Scene& s) { gift = &content::BuildPresentTemplate(s); });
    }
    engine::Transform& Child(int i) const { return *gift->transform().GetChild(i); }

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

TEST_F(PresentTemplate, OpenedSwingsTheLidDropsTheFrontAndRaisesTheCard) {
    auto* ac = gift->GetComponent<engine::Animator>();
    const float cardBefore = Child(3).localPosition.y;
    ac->SetTrigger("Opened");
    // The template is inactive, so the animator is advanced by hand for 60 frames, enough for the
    // poses below to be reached.
    for (int i = 0; i < 60; ++i)
        ac->Animate(Sim::kFrame);
    EXPECT_LT(engine::Angle(Child(2).localRotation, engine::Euler(-115, 0, 0)), 0.5f);
    EXPECT_LT(engine::Angle(Child(4).localRotation, engine::Euler(90, 0, 0)), 0.5f);
    EXPECT_GT(Child(3).localPosition.y, cardBefore + 0.2f);
}

}  // namespace
}  // namespace rudire::test
