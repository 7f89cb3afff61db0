/*
 * Checks when sequences, the coroutines a component starts by name, run, wait and end.
 * StartSequence gets the coroutine from Scripted::MakeSequence and runs it up to the first wait
 * that doesn't pass at once; after that the frames run by Step resume it. Scripted notes its
 * progress with the frame number, counted from 0, so the expected journals state both order and
 * time. Stopping a sequence, deactivating its object or destroying its component ends it, while
 * disabling the component doesn't.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/CoreFixtures.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Time;

// One component with a sequence per behaviour under test; each writes "Name:event@frame".
class Scripted : public engine::Cloneable<Scripted> {
public:
    Journal* journal = nullptr;
    float seconds = 0;
    bool condition = false;
    int depth = 0;
    int resumed = 0;
    int ticks = 0;
    std::function<void()> onUpdate;
    std::function<void()> onDestroy;

    void Update() override {
        if (onUpdate) onUpdate();
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }

protected:
    engine::Sequence MakeSequence(std::string_view name) override {
        if (name == "Wait") return Wait();
        if (name == "Ticker") return Ticker();
        if (name == "StopsItself") return StopsItself();
        if (name == "Nest") return Nest();
        if (name == "End") return End();
        if (name == "Condition") return Condition();
        if (name == "StopInCondition") return StopInCondition();
        // An empty Sequence stands for an unknown name, which StartSequence reports as an error.
        return {};
    }

private:
    void Note(const std::string& what) {
        if (journal) journal->push_back(what + "@" + std::to_string(Time::frameCount()));
    }

    engine::Sequence Wait() {
        Note("Wait:begin");
        co_await engine::Seconds{seconds};
        Note("Wait:end");
    }
    engine::Sequence Ticker() {
        // Never ends by itself, so it shows whether a sequence is still alive: ticks grows by one
        // per frame for each running instance.
        for (;;) {
            co_await engine::NextFrame{};
            ++ticks;
        }
    }
    engine::Sequence StopsItself() {
        Note("StopsItself:before");
        // The coroutine is running at this moment, so stopping it doesn't cut the step short; it
        // takes effect at the co_await, which is never resumed.
        StopSequence("StopsItself");
        Note("StopsItself:after");
        co_await engine::NextFrame{};
        Note("StopsItself:resumed");
    }
    engine::Sequence Nest() {
        // Each start runs its first step at once, so the next one is started from inside this one,
        // until 60 of them are nested on the call stack before any reaches its wait.
        if (++depth < 60) StartSequence("Nest");
        co_await engine::NextFrame{};
        ++resumed;
    }
    engine::Sequence End() {
        co_await engine::EndOfFrame{};
        Note("End:first");
        co_await engine::EndOfFrame{};
        Note("End:second");
    }
    engine::Sequence Condition() {
        co_await engine::Until{[this] { return condition; }};
        Note("Condition:passed");
    }
    engine::Sequence StopInCondition() {
        // False when first asked inside StartSequence; stops its own sequence when polled.
        co_await engine::Until{[this] {
            if (++ticks == 1) return false;
            StopSequence("StopInCondition");
            return true;
        }};
        // Must not be reached: the stop outweighs the true returned after it.
        Note("StopInCondition:resumed");
    }
};

struct Fixture {
    // Declared before sim to outlive it, since the components write to it through a pointer.
    Journal journal;
    Sim sim;
    Scripted* a = nullptr;
    Scripted* b = nullptr;

    Fixture() {
        sim.Build([&](engine::Scene& s) {
            a = &s.CreateObject("a").AddComponent<Scripted>();
            b = &s.CreateObject("b").AddComponent<Scripted>();
            a->journal = b->journal = &journal;
        });
    }
    bool Running(Scripted& c, std::string_view name) {
        return sim.scene().sequences().IsRunning(c, name);
    }
};

TEST(CoreSequence, FirstStepRunsInsideStartSequence) {
    Fixture f;
    f.a->StartSequence("Wait");
    EXPECT_EQ(f.journal, Journal{"Wait:begin@0"});
}

struct SecondsCase {
    float seconds;
    int framesLater;
};

class CoreSequenceSeconds : public ::testing::TestWithParam<SecondsCase> {};

// Update of frame 2 starts the wait, so 0.5 s, expected 30 frames later, ends in frame 32, which
// makes a frame 1/60 s. Waits of 0 and 0.001 s still last until frame 3. The spare steps at the
// end would show a second end.
TEST_P(CoreSequenceSeconds, EndsNoEarlierThanTheNextFrame) {
    const SecondsCase c = GetParam();
    Fixture f;
    f.a->seconds = c.seconds;
    // Started in Update of frame 2, after that frame's time has been counted.
    f.a->onUpdate = [&] {
        if (Time::frameCount() == 2) f.a->StartSequence("Wait");
    };
    f.sim.Step(2 + c.framesLater + 5);
    EXPECT_EQ(f.journal,
              (Journal{"Wait:begin@2", "Wait:end@" + std::to_string(2 + c.framesLater)}));
}

INSTANTIATE_TEST_SUITE_P(CoreSequence, CoreSequenceSeconds,
                         ::testing::Values(SecondsCase{0, 1}, SecondsCase{0.001f, 1},
                                           SecondsCase{0.5f, 30}, SecondsCase{1, 60}));

struct PhysicsCounter : engine::SceneSystem {
    explicit PhysicsCounter(engine::Scene&) {}
    int steps = 0;
    void PhysicsStep(float) override { ++steps; }
};

TEST(CoreSequence, TimeScaleZeroFreezesSecondsAndPhysicsButNotNextFrame) {
    Fixture f;
    auto& physics = f.sim.scene().System<PhysicsCounter>();
    f.a->seconds = 0.1f;
    f.a->StartSequence("Wait");
    f.b->StartSequence("Ticker");
    Time::SetTimeScale(0);

    f.sim.Step(120);
    EXPECT_EQ(physics.steps, 0);
    EXPECT_EQ(f.b->ticks, 120);
    EXPECT_EQ(f.journal, Journal{"Wait:begin@0"});

    // Scaled time stood still for frames 0 to 119. From frame 120 on, 0.1 s takes six frames of
    // 1/60 s, so the wait ends in frame 125; a wait on unscaled time would have ended long before.
    Time::SetTimeScale(1);
    f.sim.Step(7);
    EXPECT_EQ(f.journal, (Journal{"Wait:begin@0", "Wait:end@125"}));
    EXPECT_GT(physics.steps, 0);
}

TEST(CoreSequence, StoppedInItsOwnStepFinishesTheStepAndNeverResumes) {
    Fixture f;
    f.a->StartSequence("StopsItself");
    // Already reported as not running, though its coroutine has only got as far as its first wait.
    EXPECT_FALSE(f.Running(*f.a, "StopsItself"));
    f.sim.Step(3);
    EXPECT_EQ(f.journal, (Journal{"StopsItself:before@0", "StopsItself:after@0"}));
}

TEST(CoreSequence, StopSequenceStopsEveryInstanceOfThatNameOnThatComponentOnly) {
    Fixture f;
    f.a->StartSequence("Ticker");
    f.a->StartSequence("Ticker");
    f.a->condition = false;
    f.a->StartSequence("Condition");
    f.b->StartSequence("Ticker");
    f.sim.Step();
    // Two instances share the counter: 2 after one frame, and it has to stay there once both are
    // stopped, while b goes on from 1 to 3.
    EXPECT_EQ(f.a->ticks, 2);

    f.a->StopSequence("Ticker");
    f.sim.Step(2);
    EXPECT_EQ(f.a->ticks, 2);
    EXPECT_EQ(f.b->ticks, 3);
    EXPECT_FALSE(f.Running(*f.a, "Ticker"));
    EXPECT_TRUE(f.Running(*f.a, "Condition"));
    EXPECT_TRUE(f.Running(*f.b, "Ticker"));

    f.a->StopAllSequences();
    EXPECT_FALSE(f.Running(*f.a, "Condition"));
    EXPECT_TRUE(f.Running(*f.b, "Ticker"));
}

TEST(CoreSequence, SixtyNestedStartsInOneFrame) {
    Fixture f;
    f.a->StartSequence("Nest");
    EXPECT_EQ(f.a->depth, 60);
    EXPECT_EQ(f.sim.scene().sequences().runningCount(), 60u);
    f.sim.Step();
    EXPECT_EQ(f.a->resumed, 60);
    EXPECT_EQ(f.sim.scene().sequences().runningCount(), 0u);
}

TEST(CoreSequence, EndOfFrameResumesInTheSameFramesEndPhase) {
    Fixture f;
    f.sim.engine.render = [&](engine::Scene&) { f.journal.push_back("render"); };
    f.a->onUpdate = [&] {
        if (Time::frameCount() == 1) f.a->StartSequence("End");
    };
    f.sim.Step(4);
    // Frame 1 renders before its end phase resumes the sequence. The second wait, begun in that
    // phase, holds until the end of frame 2 instead of passing at once.
    EXPECT_EQ(f.journal,
              (Journal{"render", "render", "End:first@1", "render", "End:second@2", "render"}));
}

TEST(CoreSequence, UntilThatAlreadyHoldsGoesOnAtOnce) {
    Fixture f;
    f.a->condition = true;
    f.a->StartSequence("Condition");
    EXPECT_EQ(f.journal, Journal{"Condition:passed@0"});
}

TEST(CoreSequence, UntilIsPolledAfterUpdate) {
    Fixture f;
    f.a->StartSequence("Condition");
    // True in frame 3 only. A poll ahead of Update would first see it in frame 4 and note @4.
    f.a->onUpdate = [&] { f.a->condition = Time::frameCount() == 3; };
    f.sim.Step(5);
    EXPECT_EQ(f.journal, Journal{"Condition:passed@3"});
}

TEST(CoreSequence, ConditionThatStopsItsOwnSequenceEndsIt) {
    Fixture f;
    f.a->StartSequence("StopInCondition");
    f.sim.Step(3);
    EXPECT_TRUE(f.journal.empty());
    EXPECT_EQ(f.sim.scene().sequences().runningCount(), 0u);
}

struct OwnerChange {
    const char* name;
    std::function<void(Scripted&)> apply;
    bool keepsRunning;
};

class CoreSequenceOwner : public ::testing::TestWithParam<OwnerChange> {};

TEST_P(CoreSequenceOwner, SequencesFollowTheObjectNotTheComponent) {
    Fixture f;
    f.a->StartSequence("Ticker");
    f.sim.Step();
    GetParam().apply(*f.a);
    f.sim.Step(3);
    EXPECT_EQ(f.Running(*f.a, "Ticker"), GetParam().keepsRunning);
    // One tick from the first Step, then three more if it keeps running: 4 or 1.
    EXPECT_EQ(f.a->ticks, GetParam().keepsRunning ? 4 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    CoreSequence, CoreSequenceOwner,
    ::testing::Values(OwnerChange{"DisableComponent", [](Scripted& s) { s.SetEnabled(false); },
                                  true},
                      OwnerChange{"DeactivateObject",
                                  [](Scripted& s) { s.gameObject().SetActive(false); }, false},
                      OwnerChange{"DeactivateParent",
                                  [](Scripted& s) {
                                      auto& parent = s.gameObject().scene().CreateObject("parent");
                                      // Moved while the parent is active, which is then switched
                                      // off; the next case switches off first and moves after, so
                                      // both ways of becoming inactive are covered.
                                      s.transform().SetParent(&parent.transform());
                                      parent.SetActive(false);
                                  },
                                  false},
                      OwnerChange{"MoveUnderInactiveParent",
                                  [](Scripted& s) {
                                      auto& parent = s.gameObject().scene().CreateObject("parent");
                                      parent.SetActive(false);
                                      s.transform().SetParent(&parent.transform());
                                  },
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoreSequence, StartOnInactiveObjectDoesNothing) {
    Fixture f;
    f.a->gameObject().SetActive(false);
    f.a->StartSequence("Wait");
    // Not even the first step ran, or "Wait:begin" would be here.
    EXPECT_TRUE(f.journal.empty());
    EXPECT_EQ(f.sim.scene().sequences().runningCount(), 0u);
}

TEST(CoreSequence, DestroyedComponentRunsItsSequencesToTheFrameEnd) {
    Fixture f;
    f.a->StartSequence("Ticker");
    f.a->StartSequence("End");
    // Destroyed in Update of frame 0, the component still gets that frame's end phase, so the
    // first EndOfFrame passes; the second would need another frame.
    f.a->onUpdate = [&] { engine::Destroy(*f.a); };
    f.sim.Step();
    EXPECT_EQ(f.journal, Journal{"End:first@0"});
    EXPECT_EQ(f.sim.scene().sequences().runningCount(), 0u);
    f.sim.Step(2);
    EXPECT_EQ(f.journal, Journal{"End:first@0"});
}

TEST(CoreSequence, ASequenceStartedByOnDestroyIsRefused) {
    Fixture f;
    // The frame's destruction is under way when this runs. A Ticker accepted now would never end
    // by itself and would still be counted after three frames.
    f.a->onDestroy = [&] { f.a->StartSequence("Ticker"); };
    engine::Destroy(*f.a);
    f.sim.Step(3);
    EXPECT_EQ(f.sim.scene().sequences().runningCount(), 0u);
    EXPECT_TRUE(f.sim.Logged("Sequence \"Ticker\" not started: Scripted is destroyed"));
}

TEST(CoreSequence, TheObserverHearsStartsAndStopsByName) {
    Fixture f;
    std::vector<std::string> heard;
    f.sim.engine.sequenceObserver = [&](const engine::Component& c, std::string_view name,
                                        bool started) {
        heard.push_back(c.gameObject().name + " " + c.ClassName() + " " + std::string(name) +
                        (started ? " start" : " stop"));
    };
    f.a->StartSequence("Ticker");
    f.b->StopSequence("Ticker");
    f.a->StopAllSequences();
    // Stopping a name is reported even though b had no such sequence running, whereas
    // StopAllSequences, called on a, adds no entry.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"a Scripted Ticker start", "b Scripted Ticker stop"}));
}

TEST(CoreSequence, UnknownNameLogsAnError) {
    Fixture f;
    f.a->StartSequence("Nope");
    EXPECT_TRUE(f.sim.Logged("Scripted has no sequence \"Nope\""));
}

}  // namespace
}  // namespace rudire::test
