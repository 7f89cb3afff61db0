/*
 * Checks when the engine calls a component's lifecycle hooks, and in what order. Most tests build
 * a scene with Probe components, change something between or during frames, and compare the
 * journal with the exact calls expected. Awake and OnEnable answer directly to creation and
 * activation, whereas Start and the update hooks wait for a frame. Journals are often cleared
 * after the build so that a comparison covers only the calls of interest.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/CoreFixtures.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Time;

TEST(CoreLifecycle, AwakeAndOnEnableAtOnceThenStartBeforeTheFirstFixedUpdateAndUpdate) {
    Journal journal;
    Sim sim;
    sim.Build([&](engine::Scene& s) {
        auto& go = s.CreateObject("go");
        go.AddComponent<Probe>(&journal, "a");
        go.AddComponent<Probe>(&journal, "b");
    });
    // Each component finishes its Awake and OnEnable before the next one begins, and no frame has
    // run yet.
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    journal.clear();

    // Frame time of one physics step, so the first frame has a FixedUpdate.
    sim.engine.Step(0.02f);
    // Inside a frame the grouping is the other way round: a phase runs for all components before
    // the next phase starts.
    EXPECT_EQ(journal, (Journal{"a:Start", "b:Start", "a:FixedUpdate", "b:FixedUpdate", "a:Update",
                                "b:Update", "a:LateUpdate", "b:LateUpdate"}));
    journal.clear();
    sim.engine.Step(0.02f);
    EXPECT_EQ(Filtered(journal, "a:Start"), Journal{});
}

TEST(CoreLifecycle, AwakeDuringSceneBuildingSeesTheFieldsTheBuilderSet) {
    Journal journal;
    Sim sim;
    std::string seen;
    sim.Build([&](engine::Scene& s) {
        // With a null journal the probe writes nothing, so only the onAwake action reports. Both
        // the action and the tag are set after AddComponent returns, which works because Awake
        // waits until the builder is done.
        auto& p = s.CreateObject("go").AddComponent<Probe>(nullptr, "");
        p.onAwake = [&](Probe& self) { seen = self.tag; };
        p.tag = "set by the builder";
    });
    EXPECT_EQ(seen, "set by the builder");
}

TEST(CoreLifecycle, ALoadBracketHoldsAwakeBackUntilItsOutermostEnd) {
    Journal journal;
    Sim sim;
    sim.Build([](engine::Scene&) {});
    engine::Scene& scene = sim.scene();
    scene.BeginLoad();
    auto& p = scene.CreateObject("go").AddComponent<Probe>(&journal, "");
    scene.BeginLoad();
    // Closes only the inner bracket, so the component must still be asleep.
    scene.EndLoad();
    EXPECT_TRUE(journal.empty());
    // The tag is read when a hook writes its entry, so "late tag" in the journal proves that Awake
    // ran after this assignment.
    p.tag = "late tag";
    scene.EndLoad();
    EXPECT_EQ(journal, (Journal{"late tag:Awake", "late tag:OnEnable"}));
}

TEST(CoreLifecycle, StartOfAComponentCreatedByAnotherStartRunsInTheSamePhase) {
    Journal journal;
    Sim sim;
    sim.Build([&](engine::Scene& s) {
        auto& p = s.CreateObject("go").AddComponent<Probe>(&journal, "first");
        p.onStart = [&](Probe& self) {
            auto& made = self.gameObject().AddComponent<Probe>(&journal, "made");
            // Setting onStart after AddComponent is early enough: outside a load bracket Awake and
            // OnEnable have already run inside that call, but Start comes later in the phase. The
            // second generation shows that the Start phase goes on until no new component is
            // waiting.
            made.onStart = [&](Probe& m) { m.gameObject().AddComponent<Probe>(&journal, "grand"); };
        };
    });
    journal.clear();
    sim.engine.Step(0.02f);
    EXPECT_EQ(Filtered(journal, "made:"),
              (Journal{"made:Awake", "made:OnEnable", "made:Start", "made:FixedUpdate",
                       "made:Update", "made:LateUpdate"}));
    EXPECT_EQ(Filtered(journal, "grand:"),
              (Journal{"grand:Awake", "grand:OnEnable", "grand:Start", "grand:FixedUpdate",
                       "grand:Update", "grand:LateUpdate"}));
}

TEST(CoreLifecycle, AComponentAddedDuringUpdateJoinsUpdateFromTheNextFrame) {
    Journal journal;
    Sim sim;
    sim.Build([&](engine::Scene& s) {
        auto& p = s.CreateObject("go").AddComponent<Probe>(&journal, "adder");
        p.onUpdate = [&](Probe& self) {
            // The frame check adds the component once; without it each Update would add another.
            if (Time::frameCount() == 0) self.gameObject().AddComponent<Probe>(&journal, "late");
        };
    });
    sim.Step();
    // It wakes inside AddComponent but gets neither Update nor LateUpdate in the frame that
    // created it.
    EXPECT_EQ(Filtered(journal, "late:"), (Journal{"late:Awake", "late:OnEnable"}));
    journal.clear();
    sim.Step();
    EXPECT_EQ(Filtered(journal, "late:"),
              (Journal{"late:Start", "late:FixedUpdate", "late:Update", "late:LateUpdate"}));
}

TEST(CoreLifecycle, ComponentsRunInCreationOrderAcrossObjects) {
    Journal journal;
    Sim sim;
    sim.Build([&](engine::Scene& s) {
        auto& first = s.CreateObject("first");
        auto& second = s.CreateObject("second");
        // Components are added in a different order from their objects, so the tags 1, 2, 3 tell
        // component order from object order.
        second.AddComponent<Probe>(&journal, "1");
        first.AddComponent<Probe>(&journal, "2");
        second.AddComponent<Probe>(&journal, "3");
    });
    journal.clear();
    sim.Step();
    // There is no FixedUpdate here because a single default Sim frame is shorter than a physics
    // step.
    EXPECT_EQ(journal, (Journal{"1:Start", "2:Start", "3:Start", "1:Update", "2:Update", "3:Update",
                                "1:LateUpdate", "2:LateUpdate", "3:LateUpdate"}));
}

TEST(CoreLifecycle, DisabledComponentGetsNoCallsButStartsWhenEnabled) {
    Journal journal;
    Sim sim;
    Probe* p = nullptr;
    sim.Build([&](engine::Scene& s) {
        p = &s.CreateObject("go").AddComponent<Probe>(&journal, "p");
        // Disabled before the build ends, so Awake still comes but OnEnable does not.
        p->SetEnabled(false);
    });
    EXPECT_EQ(journal, Journal{"p:Awake"});
    sim.engine.Step(0.04f);
    EXPECT_EQ(journal, Journal{"p:Awake"});

    p->SetEnabled(true);
    sim.engine.Step(0.02f);
    // Start was not lost during the disabled frame; it runs in the first frame after enabling,
    // before that frame's FixedUpdate.
    EXPECT_EQ(journal, (Journal{"p:Awake", "p:OnEnable", "p:Start", "p:FixedUpdate", "p:Update",
                                "p:LateUpdate"}));
    journal.clear();
    p->SetEnabled(false);
    sim.Step();
    EXPECT_EQ(journal, Journal{"p:OnDisable"});
}

TEST(CoreLifecycle, InactiveObjectWakesAtOnceAndStartsWhenActivated) {
    Journal journal;
    // With the fixed step equal to the frame, the one Step after activation is sure to contain a
    // FixedUpdate.
    Sim sim(OneStepPerFrame());
    engine::GameObject* child = nullptr;
    engine::GameObject* root = nullptr;
    sim.Build([&](engine::Scene& s) {
        root = &s.CreateObject("root");
        child = &s.CreateObject("child", &root->transform());
        child->AddComponent<Probe>(&journal, "c");
        root->SetActive(false);
    });
    sim.Step();
    EXPECT_EQ(journal, Journal{"c:Awake"});
    // The child keeps its own active flag; only the parent makes it inactive in the hierarchy.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    root->SetActive(true);
    // OnEnable comes from SetActive itself, before any frame runs.
    EXPECT_EQ(journal, (Journal{"c:Awake", "c:OnEnable"}));
    sim.Step();
    EXPECT_EQ(journal, (Journal{"c:Awake", "c:OnEnable", "c:Start", "c:FixedUpdate", "c:Update",
                                "c:LateUpdate"}));

    // A child inactive on its own account sees nothing when its parent toggles.
    journal.clear();
    // This call causes the single OnDisable. The two root calls after it leave the child inactive
    // in the hierarchy, so they add nothing.
    child->SetActive(false);
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(journal, Journal{"c:OnDisable"});
}

TEST(CoreLifecycle, ComponentsAddedByOnEnableAreEnabledOnce) {
    Journal journal;
    Sim sim;
    engine::GameObject* go = nullptr;
    sim.Build([&](engine::Scene& s) {
        go = &s.CreateObject("go");
        auto& p = go->AddComponent<Probe>(&journal, "p");
        go->AddComponent<Probe>(&journal, "q");
        p.onEnable = [&](Probe& self) {
            // p and q make two components, so the first OnEnable passes this check and adds two
            // more. Any further OnEnable of p would find four and stop.
            if (self.gameObject().GetComponents<Probe>().size() > 2) return;
            self.gameObject().AddComponent<Probe>(&journal, "added1");
            self.gameObject().AddComponent<Probe>(&journal, "added2");
        };
        go->SetActive(false);
    });
    journal.clear();
    go->SetActive(true);
    // The object's component list grows while SetActive is enabling it. The added components
    // enable themselves on creation and must not be enabled again by that pass, which still has to
    // reach q.
    EXPECT_EQ(journal, (Journal{"p:OnEnable", "added1:Awake", "added1:OnEnable", "added2:Awake",
                                "added2:OnEnable", "q:OnEnable"}));
}

TEST(CoreLifecycle, MovingUnderAnInactiveParentDisablesAndBackEnables) {
    Journal journal;
    Sim sim;
    engine::GameObject* hidden = nullptr;
    Probe* p = nullptr;
    sim.Build([&](engine::Scene& s) {
        hidden = &s.CreateObject("hidden");
        hidden->SetActive(false);
        p = &s.CreateObject("go").AddComponent<Probe>(&journal, "p");
    });
    sim.Step();
    journal.clear();
    p->transform().SetParent(&hidden->transform());
    EXPECT_FALSE(p->isActiveAndEnabled());
    sim.Step();
    p->transform().SetParent(nullptr);
    // A frame ran while the object was hidden and left no entry. The return to the root enables at
    // once, since no Step follows it.
    EXPECT_EQ(journal, (Journal{"p:OnDisable", "p:OnEnable"}));
}

// Hooks declared with any access, or inherited from a base, are still called.
class PrivateUpdate : public engine::Cloneable<PrivateUpdate> {
public:
    int updates = 0;

private:
    // Access is checked against the type used for the call, so a call through the base class
    // reaches this private override.
    void Update() override { ++updates; }
};

// Has no Cloneable of its own; InheritsLateUpdate supplies it and names this class as its base.
class BaseWithLateUpdate : public engine::Component {
public:
    int lateUpdates = 0;

protected:
    void LateUpdate() override { ++lateUpdates; }
};

class InheritsLateUpdate : public engine::Cloneable<InheritsLateUpdate, BaseWithLateUpdate> {};

class Plain : public engine::Cloneable<Plain> {};

// Derived without a Cloneable of its own.
class UpdatesBelowPlain : public Plain {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(CoreLifecycle, OverriddenHooksAreCalledWhateverTheirAccess) {
    Sim sim;
    PrivateUpdate* a = nullptr;
    InheritsLateUpdate* b = nullptr;
    UpdatesBelowPlain* c = nullptr;
    sim.Build([&](engine::Scene& s) {
        a = &s.CreateObject("a").AddComponent<PrivateUpdate>();
        b = &s.CreateObject("b").AddComponent<InheritsLateUpdate>();
        c = &s.CreateObject("c").AddComponent<UpdatesBelowPlain>();
    });
    sim.Step(3);
    // Three frames give exactly three calls, so a hook that was missed or called twice would show.
    EXPECT_EQ(a->updates, 3);
    EXPECT_EQ(b->lateUpdates, 3);
    EXPECT_EQ(c->updates, 3);
}

}  // namespace
}  // namespace rudire::test
