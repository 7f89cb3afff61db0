/*
 * Checks how scene objects and their components are destroyed, switched on and off, copied and
 * looked up. The tests build a small scene through Sim::Build, act on it with engine calls such as
 * Destroy and Instantiate, and in many cases run a frame with Sim::Step before comparing results.
 * Destroy only marks its target; hooks, handles and child lists settle at the end of the frame, so
 * the point at which a test looks matters as much as what it looks at. Probes write their hooks to
 * a shared journal, which is often cleared after setup so that only the hooks under test remain.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/engine/core/CoreFixtures.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;

// ---- destruction --------------------------------------------------------------------------

TEST(CoreObjects, DestroyedObjectRunsUntilTheFrameEndsAndItsRefsGoFalseAfter) {
    Journal journal;
    Sim sim;
    Probe* victim = nullptr;
    sim.Build([&](engine::Scene& s) {
        // The killer is created first, so its Update marks the victim before the victim's own
        // Update has come. The journal must still show that Update and the LateUpdate after it.
        auto& killer = s.CreateObject("killer").AddComponent<Probe>(&journal, "killer");
        victim = &s.CreateObject("victim").AddComponent<Probe>(&journal, "victim");
        killer.onUpdate = [&](Probe&) { engine::Destroy(victim->gameObject()); };
    });
    // The handles are taken while the object lives. Afterwards only they can be asked whether it
    // is gone, since the raw victim pointer no longer points at anything.
    const Ref<GameObject> object = victim->gameObject();
    const Ref<Probe> component = victim;
    const Ref<Transform> transform = victim->transform();
    bool liveAtRender = false;
    // Rendering comes after the mark but before the removal, so all three handles must still be
    // true here while the object already reports its pending destruction.
    sim.engine.render = [&](engine::Scene&) {
        liveAtRender = object && component && transform && object->IsDestroyPending();
    };
    journal.clear();
    sim.Step();

    EXPECT_EQ(Filtered(journal, "victim:"),
              (Journal{"victim:Start", "victim:Update", "victim:LateUpdate", "victim:OnDisable",
                       "victim:OnDestroy"}));
    EXPECT_TRUE(liveAtRender);
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(transform);
    // Only the killer is left.
    EXPECT_EQ(sim.scene().objects().size(), 1u);
}

TEST(CoreObjects, DestroyingAParentDestroysItsChildren) {
    Journal journal;
    // With one physics step per frame, exactly one FixedUpdate entry per running probe can be
    // expected in the comparison below.
    Sim sim(OneStepPerFrame());
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    GameObject* grandchild = nullptr;
    sim.Build([&](engine::Scene& s) {
        parent = &s.CreateObject("parent");
        child = &s.CreateObject("child", &parent->transform());
        grandchild = &s.CreateObject("grandchild", &child->transform());
        parent->AddComponent<Probe>(&journal, "parent");
        grandchild->AddComponent<Probe>(&journal, "grandchild");
        // With the middle object inactive, the grandchild is inactive through its parent. It
        // therefore gets no frame hooks and no OnDisable when it is destroyed, only OnDestroy.
        child->SetActive(false);
    });
    const Ref<GameObject> childRef = child;
    const Ref<Probe> grandchildProbe = grandchild->GetComponent<Probe>();
    sim.Step();
    journal.clear();

    // The mark reaches the whole subtree inside this call, through the inactive child as well,
    // which is why both descendants are checked before the next step.
    engine::Destroy(*parent);
    EXPECT_TRUE(child->IsDestroyPending());
    EXPECT_TRUE(grandchild->IsDestroyPending());
    sim.Step();
    EXPECT_EQ(Filtered(journal, ""),
              (Journal{"parent:FixedUpdate", "parent:Update", "parent:LateUpdate",
                       "parent:OnDisable", "parent:OnDestroy", "grandchild:OnDestroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(grandchildProbe);
    EXPECT_TRUE(sim.scene().objects().empty());
}

TEST(CoreObjects, DestroyingAComponentLeavesItsObject) {
    Journal journal;
    Sim sim(OneStepPerFrame());
    GameObject* go = nullptr;
    sim.Build([&](engine::Scene& s) {
        go = &s.CreateObject("go");
        go->AddComponent<Probe>(&journal, "a");
        go->AddComponent<Probe>(&journal, "b");
    });
    sim.Step();
    // GetComponent gives the first match in the order added, so this is "a"; once "a" has been
    // removed, the same call gives "b".
    const Ref<Probe> a = go->GetComponent<Probe>();
    engine::Destroy(*a);
    journal.clear();
    // The component had already started, so it runs this whole frame although it was marked before
    // the frame began. OnDisable and OnDestroy come after its LateUpdate.
    sim.Step();
    EXPECT_FALSE(a);
    EXPECT_EQ(go->GetComponent<Probe>()->tag, "b");
    EXPECT_EQ(Filtered(journal, "a:"),
              (Journal{"a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
    journal.clear();
    sim.Step();
    EXPECT_EQ(journal, (Journal{"b:FixedUpdate", "b:Update", "b:LateUpdate"}));
}

TEST(CoreObjects, ComponentDestroyedBeforeItsStartNeverRuns) {
    Journal journal;
    Sim sim;
    sim.Build([&](engine::Scene& s) {
        // Marked while the scene is still being built, the probe has been awakened and enabled but
        // not started. Unlike a started component, it gets no Start or Update, yet its OnEnable
        // and Awake are still paired with OnDisable and OnDestroy.
        engine::Destroy(s.CreateObject("go").AddComponent<Probe>(&journal, "p"));
    });
    sim.Step();
    EXPECT_EQ(journal, (Journal{"p:Awake", "p:OnEnable", "p:OnDisable", "p:OnDestroy"}));
}

TEST(CoreObjects, DestroyingAChildUnlinksItFromItsParent) {
    Sim sim;
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    sim.Build([&](engine::Scene& s) {
        parent = &s.CreateObject("parent");
        child = &s.CreateObject("child", &parent->transform());
        s.CreateObject("second", &parent->transform());
    });
    // Destroying a transform takes its whole object along. The parent still counts two children
    // until the frame ends; then "second" moves from index 1 to index 0.
    engine::Destroy(child->transform());
    EXPECT_EQ(parent->transform().childCount(), 2);
    sim.Step();
    ASSERT_EQ(parent->transform().childCount(), 1);
    EXPECT_EQ(parent->transform().GetChild(0)->gameObject().name, "second");
}

// The parameter picks the order of the two Destroy calls: true marks the component first, false
// the object first.
class CoreObjectsDestroyOrder : public ::testing::TestWithParam<bool> {};

TEST_P(CoreObjectsDestroyOrder, OnDestroyRunsOnceWhenComponentAndObjectAreBothDestroyed) {
    Journal journal;
    Sim sim;
    Probe* p = nullptr;
    sim.Build(
        [&](engine::Scene& s) { p = &s.CreateObject("go").AddComponent<Probe>(&journal, "p"); });
    if (GetParam()) {
        engine::Destroy(*p);
        engine::Destroy(p->gameObject());
    } else {
        engine::Destroy(p->gameObject());
        engine::Destroy(*p);
    }
    sim.Step();
    // A component reached both by its own mark and through its object must appear once in the
    // journal, whichever mark came first.
    EXPECT_EQ(Filtered(journal, "p:OnDestroy"), Journal{"p:OnDestroy"});
}

INSTANTIATE_TEST_SUITE_P(CoreObjects, CoreObjectsDestroyOrder, ::testing::Bool());

// The end of the frame finds what goes without walking the scene: a child destroyed before its
// parent, an object with a component of its own destroyed, and a lone component must all leave
// every list, and what stays must run on in its order.
TEST(CoreObjects, RemovalsLeaveTheRestInOrder) {
    Journal journal;
    Sim sim(OneStepPerFrame());
    std::vector<GameObject*> objects;
    sim.Build([&](engine::Scene& s) {
        for (const char* name : {"a", "b", "b1", "c", "d", "e"}) {
            // "b1" is the third name, so by the time it is created objects[1] already holds "b",
            // its parent. The others are roots.
            GameObject* parent = std::string_view(name) == "b1" ? objects[1] : nullptr;
            objects.push_back(&s.CreateObject(name, parent ? &parent->transform() : nullptr));
            objects.back()->AddComponent<Probe>(&journal, name);
        }
        // Gives "c" two probes, so that one can be removed while the object and its first probe
        // stay.
        objects[3]->AddComponent<Probe>(&journal, "c-second");
    });
    sim.Step();
    // The indices follow the list of names: 2 is b1, 1 is its parent b, 3 is c and 4 is d. Marking
    // b1 before b means that b's destruction meets a child that is already marked.
    engine::Destroy(*objects[2]);
    engine::Destroy(*objects[1]);
    engine::Destroy(*objects[3]->GetComponents<Probe>()[1]);
    engine::Destroy(*objects[4]);
    sim.Step();
    // The frame that did the removing still ran the marked probes, so its entries are dropped and
    // the following frame is the one compared.
    journal.clear();
    sim.Step();
    EXPECT_EQ(Filtered(journal, ""),
              (Journal{"a:FixedUpdate", "c:FixedUpdate", "e:FixedUpdate", "a:Update", "c:Update",
                       "e:Update", "a:LateUpdate", "c:LateUpdate", "e:LateUpdate"}));
    std::string names;
    for (const auto& go : sim.scene().objects())
        names += go->name;
    EXPECT_EQ(names, "ace");
    // One probe each on a, c and e. The count covers added components and not the transforms,
    // which would make it six.
    EXPECT_EQ(sim.scene().componentCount(), 3u);
}

TEST(CoreObjects, OnDestroyMayDestroyMore) {
    Journal journal;
    Sim sim;
    sim.Build([&](engine::Scene& s) {
        auto& first = s.CreateObject("first").AddComponent<Probe>(&journal, "first");
        auto& second = s.CreateObject("second").AddComponent<Probe>(&journal, "second");
        // This mark is made while the end of the frame is already removing objects. The second
        // object must go in that same pass, so one step is enough to empty the scene.
        first.onDestroy = [&second](Probe&) { engine::Destroy(second.gameObject()); };
        engine::Destroy(first.gameObject());
    });
    sim.Step();
    EXPECT_EQ(Filtered(journal, "second:OnDestroy"), Journal{"second:OnDestroy"});
    EXPECT_TRUE(sim.scene().objects().empty());
}

// Reads its transform as it is freed, as a component tidying up after itself might.
class ReadsTransformWhenFreed : public engine::Cloneable<ReadsTransformWhenFreed> {
public:
    explicit ReadsTransformWhenFreed(engine::Vector3* seen) : seen(seen) {}
    ReadsTransformWhenFreed(const ReadsTransformWhenFreed&) = default;
    // The destructor needs the object's transform, so the transform has to outlive the components
    // when an object is freed. It also writes through the pointer, so the target must still exist
    // at that moment.
    ~ReadsTransformWhenFreed() override { *seen = transform().position(); }
    engine::Vector3* seen;
};

TEST(CoreObjects, ComponentsCanReachTheirTransformWhileTheyAreFreed) {
    Sim sim;
    engine::Vector3 seen{};
    sim.Build([&](engine::Scene& s) {
        auto& go = s.CreateObject("go");
        // The object has no parent, so its world position equals this local one, and the value
        // read during freeing can be compared exactly.
        go.transform().localPosition = {1, 2, 3};
        go.AddComponent<ReadsTransformWhenFreed>(&seen);
        engine::Destroy(go);
    });
    sim.Step();
    EXPECT_EQ(seen, engine::Vector3(1, 2, 3));
}

// A missing scene link stops the program by name where handles are checked.
class CoreObjectsDeathTest : public ::testing::Test {
protected:
    // A skip here ends the setup before the scene is built and keeps the test body from running,
    // so the probe stays null in builds without checked handles.
    void SetUp() override {
#ifndef RUDIRE_CHECKED_REFS
        GTEST_SKIP() << "handles are checked in the debug and sanitizer builds only";
#endif
        // In this style the child process starts the test program afresh and runs the test up to
        // the death statement, instead of going on from a fork of the current process.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        sim.Build([&](engine::Scene& s) {
            // The null journal is allowed because Probe tests it before writing. The object's name
            // is what the messages for dead handles must contain.
            probe = &s.CreateObject("Gift 7").AddComponent<Probe>(nullptr, "gift");
        });
    }
    // Destroys the probe's object and steps past the frame's end, where it goes.
    void KillProbe() {
        engine::Destroy(probe->gameObject());
        sim.Step();
    }

    Sim sim;
    // Dangles once KillProbe has run, so a test has to take the handles it needs before calling
    // it.
    Probe* probe = nullptr;
};

TEST_F(CoreObjectsDeathTest, AnEmptyHandleStopsWithItsType) {
    const Ref<Probe> never;
    // Access by arrow and by star are both checked. An empty handle never had a target, so its
    // message can give the type but no object name.
    EXPECT_DEATH(never->tag.size(), R"(empty Ref<rudire::test::.*Probe>)");
    EXPECT_DEATH((*never).tag.size(), R"(empty Ref<rudire::test::.*Probe>)");
}

TEST_F(CoreObjectsDeathTest, ADeadHandleStopsWithItsTypeAndTheObjectsName) {
    // All three handles come from the living probe. After KillProbe each must report itself as
    // dead rather than empty, and the component and the transform must name the object they
    // belonged to.
    const Ref<Probe> component = probe;
    const Ref<GameObject> object = probe->gameObject();
    const Ref<Transform> transform = probe->transform();
    KillProbe();
    EXPECT_DEATH(component->tag.size(), R"(dead Ref<rudire::test::.*Probe> to "Gift 7")");
    EXPECT_DEATH(object->name.size(), R"(dead Ref<engine::GameObject> to "Gift 7")");
    EXPECT_DEATH((*transform).position(), R"(dead Ref<engine::Transform> to "Gift 7")");
}

// ---- active in hierarchy ------------------------------------------------------------------

struct Chain {
    // The first three form one line, root > mid > leaf. The shelf stands apart and is already
    // inactive when a case makes its change.
    GameObject* root = nullptr;
    GameObject* mid = nullptr;
    GameObject* leaf = nullptr;
    GameObject* shelf = nullptr;
};

struct ActiveCase {
    const char* name;
    // Changes the chain and returns the object to look at.
    std::function<GameObject&(Chain&)> change;
    // The expected activeInHierarchy of the object that the change returned, not necessarily of
    // the leaf.
    bool active;
};

class CoreObjectsActive : public ::testing::TestWithParam<ActiveCase> {};

TEST_P(CoreObjectsActive, ActiveInHierarchyIsTheOwnFlagAndEveryParents) {
    Sim sim;
    Chain c;
    sim.Build([&](engine::Scene& s) {
        c.root = &s.CreateObject("root");
        c.mid = &s.CreateObject("mid", &c.root->transform());
        c.leaf = &s.CreateObject("leaf", &c.mid->transform());
        c.shelf = &s.CreateObject("shelf");
        c.shelf->SetActive(false);
    });
    // The change runs after the scene is built, so each case tests an update to a live hierarchy.
    // The object returned may be one that the change itself created.
    const GameObject& seen = GetParam().change(c);
    EXPECT_EQ(seen.activeInHierarchy(), GetParam().active);
}

INSTANTIATE_TEST_SUITE_P(
    CoreObjects, CoreObjectsActive,
    ::testing::Values(ActiveCase{"AllActive", [](Chain& c) -> GameObject& { return *c.leaf; },
                                 true},
                      ActiveCase{"RootOff",
                                 [](Chain& c) -> GameObject& {
                                     c.root->SetActive(false);
                                     return *c.leaf;
                                 },
                                 false},
                      ActiveCase{"LeafOff",
                                 [](Chain& c) -> GameObject& {
                                     c.leaf->SetActive(false);
                                     return *c.leaf;
                                 },
                                 false},
                      ActiveCase{"RootOffAndOn",
                                 [](Chain& c) -> GameObject& {
                                     // The leaf's own flag is never touched, so switching the root
                                     // back on must bring the leaf back as well.
                                     c.root->SetActive(false);
                                     c.root->SetActive(true);
                                     return *c.leaf;
                                 },
                                 true},
                      ActiveCase{"MidOffLeafOn",
                                 [](Chain& c) -> GameObject& {
                                     // Switching the root on again must not wake everything below
                                     // it: mid's own flag is still off, so the leaf stays
                                     // inactive.
                                     c.mid->SetActive(false);
                                     c.root->SetActive(false);
                                     c.root->SetActive(true);
                                     return *c.leaf;
                                 },
                                 false},
                      ActiveCase{"MovedOutFromUnderAnInactiveParent",
                                 [](Chain& c) -> GameObject& {
                                     // The leaf leaves its inactive parent for the active root, so
                                     // the state has to be worked out again on the move, with no
                                     // call to SetActive on the leaf.
                                     c.mid->SetActive(false);
                                     c.leaf->transform().SetParent(&c.root->transform());
                                     return *c.leaf;
                                 },
                                 true},
                      ActiveCase{"MovedUnderAnInactiveObject",
                                 [](Chain& c) -> GameObject& {
                                     // Only mid is moved, but the leaf comes with it and must pick
                                     // up the shelf's inactive state two levels up.
                                     c.mid->transform().SetParent(&c.shelf->transform());
                                     return *c.leaf;
                                 },
                                 false},
                      ActiveCase{"CreatedUnderAnInactiveObject",
                                 [](Chain& c) -> GameObject& {
                                     return c.root->scene().CreateObject("new",
                                                                         &c.shelf->transform());
                                 },
                                 false},
                      ActiveCase{"CopiedWithAnInactiveMiddle",
                                 [](Chain& c) -> GameObject& {
                                     c.mid->SetActive(false);
                                     GameObject& copy = engine::Instantiate(*c.root);
                                     // The path leads from the copied root to the copied mid and
                                     // on to the copied leaf. The copied mid keeps its own flag
                                     // off, which makes the copied leaf inactive.
                                     return copy.transform().GetChild(0)->GetChild(0)->gameObject();
                                 },
                                 false},
                      ActiveCase{"CopiedUnderAnInactiveObject",
                                 [](Chain& c) -> GameObject& {
                                     // Here mid and its parents are active, so the copy is
                                     // inactive only because of where it is put.
                                     return engine::Instantiate(*c.mid, &c.shelf->transform());
                                 },
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- instantiate --------------------------------------------------------------------------

class Linked : public engine::Cloneable<Linked> {
public:
    int value = 0;
    std::string label;
    // These handles are aimed both inside and outside the copied hierarchy, singly and within a
    // vector and an array, since copying has to find and redirect them in each of these forms.
    Ref<GameObject> other;
    Ref<Linked> sibling;
    Ref<Transform> place;
    Ref<GameObject> outside;
    std::vector<Ref<Linked>> list;
    std::array<Ref<GameObject>, 2> pair;
    // What Awake saw: the root of the object its sibling lives on.
    const Transform* awakeSiblingRoot = nullptr;

    void Awake() override {
        // Records the root at the time of Awake. If handles were redirected only later, a copy
        // would note the template's root here instead of its own.
        if (sibling) awakeSiblingRoot = &sibling->transform().root();
    }
};

// The hierarchy that the copy tests start from: Prefab > Arm, Leg > Foot, with an outsider beside
// it. Linked components sit on the root (body) and on the arm (hand). Build has to run before any
// of the pointers is used.
struct Template {
    GameObject* root = nullptr;
    GameObject* arm = nullptr;
    GameObject* leg = nullptr;
    GameObject* foot = nullptr;
    GameObject* outsider = nullptr;
    Linked* body = nullptr;
    Linked* hand = nullptr;

    void Build(engine::Scene& s) {
        outsider = &s.CreateObject("outsider");
        root = &s.CreateObject("Prefab");
        arm = &s.CreateObject("Arm", &root->transform());
        leg = &s.CreateObject("Leg", &root->transform());
        foot = &s.CreateObject("Foot", &leg->transform());
        root->layer = 5;
        root->tag = "Toy";
        // Leg is inactive and hand is disabled further down, so a copy has to carry over states
        // that differ from the defaults.
        leg->SetActive(false);
        arm->transform().localPosition = {1, 2, 3};
        arm->transform().localRotation = engine::Euler(0, 90, 0);
        arm->transform().localScale = {2, 2, 2};
        body = &root->AddComponent<Linked>();
        hand = &arm->AddComponent<Linked>();
        body->value = 7;
        body->label = "body";
        body->other = foot;
        body->sibling = hand;
        body->place = leg->transform();
        body->outside = outsider;
        body->list = {hand, body};
        // One handle points inside the hierarchy and one outside, so a copy must change the first
        // and keep the second.
        body->pair = {root, outsider};
        hand->sibling = body;
        hand->SetEnabled(false);
    }
};

TEST(CoreObjects, InstantiateCopiesTheHierarchyAndPointsInternalRefsAtTheCopy) {
    Sim sim;
    Template t;
    sim.Build([&](engine::Scene& s) { t.Build(s); });
    GameObject& copy = engine::Instantiate(*t.root);

    // Only the copied root gets the suffix; the objects below it keep their names, as the checks
    // on Arm, Leg and Foot show.
    EXPECT_EQ(copy.name, "Prefab(Clone)");
    EXPECT_EQ(copy.layer, 5);
    EXPECT_EQ(copy.tag, "Toy");
    ASSERT_EQ(copy.transform().childCount(), 2);
    GameObject& arm = copy.transform().GetChild(0)->gameObject();
    GameObject& leg = copy.transform().GetChild(1)->gameObject();
    ASSERT_EQ(leg.transform().childCount(), 1);
    GameObject& foot = leg.transform().GetChild(0)->gameObject();
    EXPECT_EQ(arm.name, "Arm");
    EXPECT_EQ(leg.name, "Leg");
    EXPECT_EQ(foot.name, "Foot");
    EXPECT_FALSE(leg.activeSelf());
    EXPECT_EQ(arm.transform().localPosition, t.arm->transform().localPosition);
    EXPECT_EQ(arm.transform().localRotation, t.arm->transform().localRotation);
    EXPECT_EQ(arm.transform().localScale, t.arm->transform().localScale);

    Linked* body = copy.GetComponent<Linked>();
    Linked* hand = arm.GetComponent<Linked>();
    ASSERT_TRUE(body && hand);
    EXPECT_NE(body, t.body);
    EXPECT_EQ(body->value, 7);
    EXPECT_EQ(body->label, "body");
    EXPECT_FALSE(hand->enabled());
    // Handles to objects, components and transforms inside the template must now point at their
    // counterparts in the copy. The outsider was not copied, so handles to it stay as they were.
    EXPECT_EQ(body->other, &foot);
    EXPECT_EQ(body->sibling, hand);
    EXPECT_EQ(body->place, &leg.transform());
    EXPECT_EQ(body->outside, t.outsider);
    EXPECT_EQ(body->list, (std::vector<Ref<Linked>>{hand, body}));
    EXPECT_EQ(body->pair[0], &copy);
    EXPECT_EQ(body->pair[1], t.outsider);
    EXPECT_EQ(hand->sibling, body);
    // Body's sibling sits on a child object, so every component must exist, be linked to its
    // parents and have its handles redirected before the first Awake. The disabled hand gets its
    // Awake too.
    EXPECT_EQ(body->awakeSiblingRoot, &copy.transform());
    EXPECT_EQ(hand->awakeSiblingRoot, &copy.transform());

    // The template is untouched.
    EXPECT_EQ(t.body->sibling, t.hand);
    EXPECT_EQ(t.body->other, t.foot);
    EXPECT_EQ(t.root->name, "Prefab");
}

TEST(CoreObjects, InstantiateUnderAParentKeepsTheLocalPose) {
    Sim sim;
    Template t;
    GameObject* holder = nullptr;
    sim.Build([&](engine::Scene& s) {
        t.Build(s);
        holder = &s.CreateObject("holder");
    });
    holder->transform().localPosition = {10, 0, 0};
    t.root->transform().localPosition = {0, 1, 0};
    GameObject& copy = engine::Instantiate(*t.root, &holder->transform());
    EXPECT_EQ(copy.transform().parent(), &holder->transform());
    EXPECT_EQ(holder->transform().GetChild(0), &copy.transform());
    EXPECT_EQ(copy.transform().localPosition, engine::Vector3(0, 1, 0));
    // The local pose (0, 1, 0) is kept under a holder at (10, 0, 0), which puts the copy at (10,
    // 1, 0) in the world.
    EXPECT_EQ(copy.transform().position(), engine::Vector3(10, 1, 0));
}

TEST(CoreObjects, InstantiateAtAPoseSetsTheWorldPose) {
    Sim sim;
    Template t;
    GameObject* holder = nullptr;
    sim.Build([&](engine::Scene& s) {
        t.Build(s);
        holder = &s.CreateObject("holder");
    });
    holder->transform().localPosition = {10, 0, 0};
    holder->transform().localRotation = engine::Euler(0, 90, 0);
    const engine::Quaternion rotation = engine::Euler(0, 45, 0);
    // The pose given is in world space, so the local one has to be worked out against the moved
    // and turned holder. About y, for example, the local rotation becomes 45 - 90 = -45.
    GameObject& copy =
        engine::Instantiate(*t.root, engine::Vector3(1, 2, 3), rotation, &holder->transform());
    // Compared with a tolerance because the pose goes through the holder's inverse and back, which
    // leaves rounding errors.
    EXPECT_NEAR(glm::distance(copy.transform().position(), engine::Vector3(1, 2, 3)), 0, 1e-5);
    EXPECT_NEAR(engine::Angle(copy.transform().rotation(), rotation), 0, 1e-2);
}

TEST(CoreObjects, InstantiateOfAComponentReturnsTheCopysMatchingComponent) {
    Sim sim;
    Linked* second = nullptr;
    sim.Build([&](engine::Scene& s) {
        auto& go = s.CreateObject("two");
        go.AddComponent<Linked>().label = "first";
        // Two components of the same type on one object: matching by type alone would return the
        // copy of "first".
        second = &go.AddComponent<Linked>();
        second->label = "second";
    });
    Linked& copy = engine::Instantiate(*second);
    EXPECT_NE(&copy, second);
    EXPECT_EQ(copy.label, "second");
    EXPECT_EQ(copy.gameObject().name, "two(Clone)");
}

TEST(CoreObjects, InstantiatedComponentsStartInTheNextFrame) {
    Journal journal;
    Sim sim(OneStepPerFrame());
    GameObject* prefab = nullptr;
    sim.Build([&](engine::Scene& s) {
        prefab = &s.CreateObject("prefab");
        prefab->AddComponent<Probe>(&journal, "p");
    });
    sim.Step();
    journal.clear();
    // Awake and OnEnable run inside Instantiate, before the tag is changed, so they are noted
    // under the copied tag "p". The copy writes to the same journal because the pointer is copied
    // with it.
    engine::Instantiate(*prefab).GetComponent<Probe>()->tag = "copy";
    EXPECT_EQ(journal, (Journal{"p:Awake", "p:OnEnable"}));
    journal.clear();
    sim.Step();
    // The copy starts at the head of the next frame, ahead of the physics step, and then follows
    // the original in each phase.
    EXPECT_EQ(journal, (Journal{"copy:Start", "p:FixedUpdate", "copy:FixedUpdate", "p:Update",
                                "copy:Update", "p:LateUpdate", "copy:LateUpdate"}));
}

// ---- lookups ------------------------------------------------------------------------------

class Marker : public engine::Cloneable<Marker> {
public:
    explicit Marker(std::string id) : id(std::move(id)) {}
    // Holds the name of the object it is put on, so that a lookup's result can be compared as
    // text.
    std::string id;
};

// root[root]: a (inactive)[a] > a1[a1]; b > b1[b1]; c[c]; d > d1 (inactive)[d1], d2 > d2a[d2a],
// d3[d3]
struct Tree {
    std::map<std::string, GameObject*> nodes;

    void Build(engine::Scene& s) {
        Add(s, "root", "", true);
        Add(s, "a", "root", true);
        Add(s, "a1", "a", true);
        Add(s, "b", "root", false);
        Add(s, "b1", "b", true);
        Add(s, "c", "root", true);
        Add(s, "d", "root", false);
        Add(s, "d1", "d", true);
        Add(s, "d2", "d", false);
        Add(s, "d2a", "d2", true);
        Add(s, "d3", "d", true);
        // Switched off only after the tree is complete. This makes a1 inactive through its parent
        // and d1 through its own flag.
        nodes["a"]->SetActive(false);
        nodes["d1"]->SetActive(false);
    }
    void Add(engine::Scene& s, const std::string& name, const std::string& parent, bool marked) {
        // The parent must have been added earlier, because indexing the map with an unknown name
        // would insert a null pointer and then follow it.
        auto& go = s.CreateObject(name, parent.empty() ? nullptr : &nodes[parent]->transform());
        if (marked) go.AddComponent<Marker>(name);
        nodes[name] = &go;
    }
};

std::string IdOf(const Marker* m) {
    // A lookup that finds nothing returns null, which becomes "none" so that it can stand in the
    // table of cases.
    return m ? m->id : "none";
}

// Joins the ids with single spaces in the order found, so one comparison checks both the members
// and their order.
std::string Ids(const std::vector<Marker*>& markers) {
    std::string out;
    for (const Marker* m : markers)
        out += (out.empty() ? "" : " ") + m->id;
    return out;
}

struct LookupCase {
    const char* from;
    // When false, inactive objects are passed over together with all that is below them, and this
    // includes the object the search starts from.
    bool includeInactive;
    const char* first;
    const char* all;
};

class CoreObjectsLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(CoreObjectsLookup, InChildrenSelfFirstThenDepthFirstInChildOrder) {
    const LookupCase c = GetParam();
    Sim sim;
    Tree tree;
    sim.Build([&](engine::Scene& s) { tree.Build(s); });
    const GameObject& from = *tree.nodes[c.from];
    // The single lookup must agree with the first entry of the full list, or give "none" where
    // that list is empty.
    EXPECT_EQ(IdOf(from.GetComponentInChildren<Marker>(c.includeInactive)), c.first);
    EXPECT_EQ(Ids(from.GetComponentsInChildren<Marker>(c.includeInactive)), c.all);
}

// From "d" without inactive objects, d has no marker, d1 is switched off, and d2 has none either
// but leads to d2a before d3 is reached: "d2a d3". From "a" nothing is found, because a itself is
// inactive.
INSTANTIATE_TEST_SUITE_P(
    CoreObjects, CoreObjectsLookup,
    ::testing::Values(LookupCase{"root", false, "root", "root b1 c d2a d3"},
                      LookupCase{"root", true, "root", "root a a1 b1 c d1 d2a d3"},
                      LookupCase{"b", false, "b1", "b1"}, LookupCase{"a", false, "none", ""},
                      LookupCase{"a", true, "a", "a a1"}, LookupCase{"d", false, "d2a", "d2a d3"},
                      LookupCase{"d", true, "d1", "d1 d2a d3"}));

TEST(CoreObjects, ComponentLookupsGoThroughTheObject) {
    Sim sim;
    Tree tree;
    sim.Build([&](engine::Scene& s) { tree.Build(s); });
    const Marker& root = *tree.nodes["root"]->GetComponent<Marker>();
    EXPECT_EQ(IdOf(root.GetComponentInChildren<Marker>()), "root");
    EXPECT_EQ(IdOf(tree.nodes["d2a"]->GetComponentInParent<Marker>()), "d2a");
    // The search upwards starts at the object itself, so d2a finds its own marker, while d2 passes
    // the unmarked d and ends at root.
    EXPECT_EQ(IdOf(tree.nodes["d2"]->GetComponentInParent<Marker>()), "root");
    // The plain lookup stays on the one object: b has no marker of its own, although its child b1
    // does.
    EXPECT_EQ(tree.nodes["b"]->GetComponent<Marker>(), nullptr);
}

TEST(CoreObjects, FindObjectOfTypeSkipsInactiveObjectsUnlessAsked) {
    Sim sim;
    sim.Build([&](engine::Scene& s) {
        auto& parent = s.CreateObject("parent");
        s.CreateObject("hidden", &parent.transform()).AddComponent<Marker>("hidden");
        // The hidden object's own flag stays on; it is skipped because its parent is inactive.
        // Since it was created before the others, it comes first once inactive objects are asked
        // for.
        parent.SetActive(false);
        s.CreateObject("shown").AddComponent<Marker>("shown");
        s.CreateObject("also").AddComponent<Marker>("also");
    });
    EXPECT_EQ(IdOf(engine::FindObjectOfType<Marker>()), "shown");
    EXPECT_EQ(IdOf(engine::FindObjectOfType<Marker>(true)), "hidden");
    EXPECT_EQ(Ids(sim.scene().FindObjectsOfType<Marker>()), "shown also");
    EXPECT_EQ(Ids(sim.scene().FindObjectsOfType<Marker>(true)), "hidden shown also");
    EXPECT_EQ(sim.scene().Find("hidden"), nullptr);
    EXPECT_EQ(sim.scene().Find("shown")->name, "shown");
    EXPECT_EQ(engine::FindObjectOfType<Linked>(), nullptr);
}

// The scene keeps its components by type once a type has been asked for; the answers must
// stay those of a walk over the objects in creation order as the scene changes.
TEST(CoreObjects, LookupsByTypeFollowTheSceneAsItChanges) {
    Sim sim;
    engine::GameObject* first = nullptr;
    sim.Build([&](engine::Scene& s) {
        first = &s.CreateObject("first");
        s.CreateObject("second").AddComponent<Marker>("second");
    });
    engine::Scene& scene = sim.scene();
    // Asks for the type before the changes below, so that later answers have to keep up with a
    // scene that has already been queried.
    EXPECT_EQ(Ids(scene.FindObjectsOfType<Marker>()), "second");
    // Added later to an older object: found before the newer one, as the walk would.
    first->AddComponent<Marker>("first");
    EXPECT_EQ(Ids(scene.FindObjectsOfType<Marker>()), "first second");
    EXPECT_EQ(IdOf(engine::FindObjectOfType<Marker>()), "first");
    engine::GameObject& copy = scene.Instantiate(*first);
    // The copied marker starts with the id "first", so it is renamed to tell the two apart.
    copy.GetComponent<Marker>()->id = "copy";
    EXPECT_EQ(Ids(scene.FindObjectsOfType<Marker>()), "first second copy");
    // Asked by a base type, through the same registry.
    EXPECT_EQ(scene.FindObjectsOfType<engine::Component>().size(), 3u);

    // Marked objects drop out at once; a marked component only when it is removed.
    engine::Destroy(*first);
    EXPECT_EQ(Ids(scene.FindObjectsOfType<Marker>()), "second copy");
    engine::Destroy(*copy.GetComponent<Marker>());
    EXPECT_EQ(Ids(scene.FindObjectsOfType<Marker>()), "second copy");
    // Called directly instead of stepping a frame, so only the removal itself changes the answer
    // here.
    scene.RemoveDestroyed();
    EXPECT_EQ(Ids(scene.FindObjectsOfType<Marker>()), "second");
    // Only the marker on "second" is left. The copy still exists as an object but has lost its one
    // component.
    EXPECT_EQ(scene.FindObjectsOfType<engine::Component>().size(), 1u);
    scene.CreateObject("last").AddComponent<Marker>("last");
    EXPECT_EQ(Ids(scene.FindObjectsOfType<Marker>()), "second last");
}

}  // namespace
}  // namespace rudire::test
