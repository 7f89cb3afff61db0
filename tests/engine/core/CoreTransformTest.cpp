/*
 * Checks how a Transform turns its local pose into a world pose and back, and how its place in the
 * hierarchy is changed and queried. All but the sibling tests start from Rig, whose parent has an
 * offset, a turn and a scale, so that the child's local and world values differ. Reparenting and
 * sibling order run once per row of a parameter table. The expected numbers follow from Rig's
 * values, so a change there means working them out again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Euler;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0, 1e-4)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    // A quaternion and its negation are the same rotation, and the dot product of the two is -1,
    // so only its size is compared with 1. Both must have unit length.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1, 1e-5);
}

struct Rig {
    Sim sim;
    Transform* parent = nullptr;
    Transform* child = nullptr;
    Transform* other = nullptr;

    // Build hands over the scene for creating the objects; the poses are set afterwards through
    // the saved pointers, which are good only while sim lives. other stays an unscaled root.
    Rig() {
        sim.Build([&](engine::Scene& s) {
            parent = &s.CreateObject("parent").transform();
            child = &s.CreateObject("child", parent).transform();
            other = &s.CreateObject("other").transform();
        });
        parent->localPosition = {10, 0, 0};
        parent->localRotation = Euler(0, 90, 0);
        parent->localScale = {2, 2, 2};
        child->localPosition = {1, 0, 0};
        child->localRotation = Euler(30, 0, 0);
    }
};

TEST(CoreTransform, WorldPoseComposesTheParents) {
    Rig r;
    // The child's offset (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about y to (0,
    // 0, -2), then moved by the parent's (10, 0, 0).
    ExpectNear(r.child->position(), {10, 0, -2});
    ExpectSameRotation(r.child->rotation(), Euler(0, 90, 0) * Euler(30, 0, 0));
    ExpectNear(r.child->lossyScale(), {2, 2, 2});
    ExpectNear(r.parent->forward(), {1, 0, 0});
    ExpectNear(r.parent->right(), {0, 0, -1});
    ExpectNear(r.parent->up(), {0, 1, 0});
    ExpectNear(r.parent->TransformDirection({0, 0, 1}), {1, 0, 0});
    // A direction is only turned, but a point is also scaled and moved: (0, 0, 1) becomes (0, 0,
    // 2), then (2, 0, 0), then (12, 0, 0).
    ExpectNear(r.parent->TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(r.parent->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(r.parent->InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    const engine::Vector4 viaMatrix = r.child->localToWorldMatrix() * engine::Vector4(0, 1, 2, 1);
    ExpectNear(Vector3(viaMatrix), r.child->TransformPoint({0, 1, 2}));
}

TEST(CoreTransform, SettingTheWorldPoseSetsTheLocalPose) {
    Rig r;
    r.child->SetPosition({10, 4, 0});
    // The parent's pose is undone in reverse: (10, 4, 0) less (10, 0, 0) is (0, 4, 0), which the
    // turn about y leaves alone and the scale of 2 halves.
    ExpectNear(r.child->localPosition, {0, 2, 0});
    ExpectNear(r.child->position(), {10, 4, 0});
    r.child->SetRotation(Euler(0, 180, 0));
    ExpectSameRotation(r.child->localRotation, Euler(0, 90, 0));
    r.child->SetEulerAngles({0, 270, 0});
    // These are compared as plain numbers, so the yaw must come back as 270 and not as the equal
    // angle -90. Taking off the parent's 90 leaves 180 for the local yaw.
    ExpectNear(r.child->eulerAngles(), {0, 270, 0});
    ExpectNear(r.child->localEulerAngles(), {0, 180, 0});
}

struct ReparentCase {
    const char* name;
    bool worldPositionStays;
    bool toRoot;
};

class CoreTransformReparent : public ::testing::TestWithParam<ReparentCase> {};

TEST_P(CoreTransformReparent, SetParentKeepsTheWorldPoseUnlessToldOtherwise) {
    const ReparentCase c = GetParam();
    Rig r;
    // With other moved and turned, keeping the world pose and keeping the local pose give
    // different results under it, which tells the two flag values apart.
    r.other->localPosition = {0, 5, 0};
    r.other->localRotation = Euler(0, 0, 45);
    Transform* target = c.toRoot ? nullptr : r.other;
    const Vector3 worldPos = r.child->position();
    const Quaternion worldRot = r.child->rotation();
    const Vector3 localPos = r.child->localPosition;
    const Quaternion localRot = r.child->localRotation;

    r.child->SetParent(target, c.worldPositionStays);
    EXPECT_EQ(r.child->parent(), target);
    EXPECT_EQ(r.parent->childCount(), 0);
    if (target) {
        EXPECT_EQ(target->GetChild(0), r.child);
    }
    if (c.worldPositionStays) {
        ExpectNear(r.child->position(), worldPos);
        ExpectSameRotation(r.child->rotation(), worldRot);
        // The new parent is unscaled or absent, so the child must take on the old parent's scale
        // of 2 itself to keep its size.
        ExpectNear(r.child->lossyScale(), {2, 2, 2});
    } else {
        ExpectNear(r.child->localPosition, localPos);
        ExpectSameRotation(r.child->localRotation, localRot);
    }
}

INSTANTIATE_TEST_SUITE_P(CoreTransform, CoreTransformReparent,
                         ::testing::Values(ReparentCase{"KeepWorld", true, false},
                                           ReparentCase{"KeepLocal", false, false},
                                           ReparentCase{"ToRootKeepWorld", true, true},
                                           ReparentCase{"ToRootKeepLocal", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoreTransform, SetParentRefusesToMakeALoop) {
    Rig r;
    r.parent->SetParent(r.child);
    EXPECT_EQ(r.parent->parent(), nullptr);
    EXPECT_EQ(r.child->parent(), r.parent);
    r.parent->SetParent(r.parent);
    EXPECT_EQ(r.parent->parent(), nullptr);
    // Each of the two refusals logs once. The second "parent" in the message is the object's name.
    EXPECT_EQ(r.sim.CountLogged("Cannot parent parent under itself or its own child"), 2);
}

struct SiblingCase {
    const char* name;
    std::function<void(Transform& a, Transform& b, Transform& c)> op;
    const char* order;
};

class CoreTransformSiblings : public ::testing::TestWithParam<SiblingCase> {};

TEST_P(CoreTransformSiblings, SiblingOrderOperations) {
    Sim sim;
    Transform* root = nullptr;
    Transform* kids[3] = {};
    sim.Build([&](engine::Scene& s) {
        root = &s.CreateObject("root").transform();
        for (const char* n : {"a", "b", "c"})
            kids[*n - 'a'] = &s.CreateObject(n, root).transform();
    });
    GetParam().op(*kids[0], *kids[1], *kids[2]);
    std::string order;
    for (const Transform* t : root->children())
        order += t->gameObject().name;
    EXPECT_EQ(order, GetParam().order);
    // The index a child reports must agree with its slot even when it was a sibling that moved.
    for (int i = 0; i < root->childCount(); ++i)
        EXPECT_EQ(root->GetChild(i)->GetSiblingIndex(), i);
}

INSTANTIATE_TEST_SUITE_P(
    CoreTransform, CoreTransformSiblings,
    ::testing::Values(
        SiblingCase{"Unchanged", [](Transform&, Transform&, Transform&) {}, "abc"},
        SiblingCase{"FirstSibling",
                    [](Transform&, Transform&, Transform& c) { c.SetAsFirstSibling(); }, "cab"},
        SiblingCase{"LastSibling",
                    [](Transform& a, Transform&, Transform&) { a.SetAsLastSibling(); }, "bca"},
        SiblingCase{"Index", [](Transform& a, Transform&, Transform&) { a.SetSiblingIndex(1); },
                    "bac"},
        SiblingCase{"IndexPastTheEnd",
                    [](Transform&, Transform& b, Transform&) { b.SetSiblingIndex(99); }, "acb"},
        SiblingCase{"NegativeIndex",
                    [](Transform&, Transform&, Transform& c) { c.SetSiblingIndex(-3); }, "cab"},
        SiblingCase{"Reparented",
                    [](Transform& a, Transform&, Transform& c) {
                        // c is still under root, so its parent leads back there. a returns as the
                        // last child, not to its old first slot.
                        a.SetParent(nullptr);
                        a.SetParent(c.parent());
                    },
                    "bca"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoreTransform, ChildrenByIndexAndName) {
    Rig r;
    EXPECT_EQ(r.parent->GetChild(0), r.child);
    // An index out of range on either side gives null rather than failing.
    EXPECT_EQ(r.parent->GetChild(1), nullptr);
    EXPECT_EQ(r.parent->GetChild(-1), nullptr);
    EXPECT_EQ(r.parent->Find("child"), r.child);
    EXPECT_EQ(r.parent->Find("other"), nullptr);
    EXPECT_EQ(&r.child->root(), r.parent);
    EXPECT_TRUE(r.child->IsChildOf(*r.parent));
    EXPECT_TRUE(r.child->IsChildOf(*r.child));
    EXPECT_FALSE(r.parent->IsChildOf(*r.child));
    // other is the second root object created, yet a root reports 0 and not a place among the
    // roots.
    EXPECT_EQ(r.other->GetSiblingIndex(), 0);
}

}  // namespace
}  // namespace rudire::test
