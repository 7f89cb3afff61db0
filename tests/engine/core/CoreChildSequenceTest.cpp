// A sequence awaited by another runs as its child: inside the parent's run, resumed where the
// parent would be, stopped and freed with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/CoreFixtures.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Sequence;
using engine::Time;

enum class Wait { None, NextFrame, EndOfFrame, Seconds, Until };

// Notes when its frame is freed, and whether that happened inside a step of its sequence.
struct FreedNote {
    Journal* journal;
    std::string name;
    const bool* inStep;
    ~FreedNote() { journal->push_back(name + ":freed" + (*inStep ? " in its step" : "")); }
};

class Family : public engine::Cloneable<Family> {
public:
    Journal* journal = nullptr;
    Wait wait = Wait::None;
    bool condition = false;
    bool childStopsParent = false;
    int ticks = 0;
    bool inStep = false;
    std::function<void()> onUpdate;

    void Update() override {
        if (Time::frameCount() == 2) condition = true;
        if (onUpdate) onUpdate();
    }

protected:
    Sequence MakeSequence(std::string_view name) override {
        if (name == "Inline") return Inline();
        if (name == "Parent") return Parent();
        if (name == "Plain") return Plain();
        if (name == "Grandparent") return Grandparent();
        if (name == "Nested") return Nested();
        return {};
    }

private:
    void Note(const std::string& what) {
        journal->push_back(what + "@" + std::to_string(Time::frameCount()));
    }

    Sequence WaitOnce() {
        switch (wait) {
            case Wait::None:
                break;
            case Wait::NextFrame:
                co_await engine::NextFrame{};
                break;
            case Wait::EndOfFrame:
                co_await engine::EndOfFrame{};
                break;
            case Wait::Seconds:
                co_await engine::Seconds{0.05f};
                break;
            case Wait::Until:
                co_await engine::Until{[this] { return condition; }};
                break;
        }
    }

    // The same steps written out, and as a parent awaiting a child.
    Sequence Inline() {
        Note("begin");
        Note("child begin");
        co_await WaitOnce();
        Note("child end");
        Note("after");
    }
    Sequence Parent() {
        Note("begin");
        co_await Child();
        Note("after");
    }
    Sequence Child() {
        Note("child begin");
        co_await WaitOnce();
        Note("child end");
    }

    // Each level waits again after its child has ended.
    Sequence Nested() {
        co_await Middle();
        Note("after");
    }
    Sequence Middle() {
        co_await Child();
        co_await engine::NextFrame{};
        Note("middle end");
    }

    Sequence Plain() {
        co_await engine::NextFrame{};
        Note("plain");
    }

    Sequence Grandparent() {
        FreedNote freed{journal, "grandparent", &inStep};
        co_await Ticking("child", 1);
    }
    Sequence Ticking(std::string name, int depth) {
        FreedNote freed{journal, name, &inStep};
        if (depth < 2) co_await Ticking("grandchild", depth + 1);
        for (;;) {
            co_await engine::NextFrame{};
            inStep = true;
            ++ticks;
            if (childStopsParent && ticks == 2) StopSequence("Grandparent");
            Note(name + " tick");
            inStep = false;
        }
    }
};

struct Fixture {
    Journal journal;
    Sim sim;
    Family* a = nullptr;
    Family* b = nullptr;

    Fixture() {
        sim.Build([&](engine::Scene& s) {
            a = &s.CreateObject("a").AddComponent<Family>();
            b = &s.CreateObject("b").AddComponent<Family>();
            a->journal = b->journal = &journal;
        });
    }
    size_t Running() { return sim.scene().sequences().runningCount(); }
};

// However the child waits, awaiting it reads frame for frame like the steps written inline.
class CoreChildSequenceWait : public ::testing::TestWithParam<Wait> {};

TEST_P(CoreChildSequenceWait, AwaitingAChildTimesLikeItsStepsWrittenInline) {
    Fixture inlined;
    inlined.a->wait = GetParam();
    inlined.a->StartSequence("Inline");
    inlined.sim.Step(6);

    Fixture child;
    child.a->wait = GetParam();
    child.a->StartSequence("Parent");
    child.sim.Step(6);

    EXPECT_EQ(child.journal, inlined.journal);
    ASSERT_EQ(child.journal.size(), 4u);
    EXPECT_EQ(child.Running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(CoreChildSequence, CoreChildSequenceWait,
                         ::testing::Values(Wait::None, Wait::NextFrame, Wait::EndOfFrame,
                                           Wait::Seconds, Wait::Until));

TEST(CoreChildSequence, ChildEndingResumesItsParentInTheSameStep) {
    Fixture f;
    f.a->wait = Wait::NextFrame;
    f.a->onUpdate = [&] {
        if (Time::frameCount() == 1) f.a->StartSequence("Parent");
    };
    f.sim.Step(4);
    EXPECT_EQ(f.journal, (Journal{"begin@1", "child begin@1", "child end@2", "after@2"}));
}

TEST(CoreChildSequence, AChildWaitsAgainAfterItsOwnChildHasEnded) {
    Fixture f;
    f.a->wait = Wait::NextFrame;
    f.a->StartSequence("Nested");
    f.sim.Step(4);
    EXPECT_EQ(f.journal, (Journal{"child begin@0", "child end@0", "middle end@1", "after@1"}));
    EXPECT_EQ(f.Running(), 0u);
}

struct OrderCase {
    const char* name;
    bool parentFirst;
    Journal frameOne;
};

class CoreChildSequenceOrder : public ::testing::TestWithParam<OrderCase> {};

// The child is resumed at its parent's place among the scheduler's runs, and the parent goes on
// there too, before any run started after it.
TEST_P(CoreChildSequenceOrder, ChildAndParentGoOnAtTheParentsPlace) {
    Fixture f;
    f.a->wait = Wait::NextFrame;
    if (GetParam().parentFirst) f.a->StartSequence("Parent");
    f.b->StartSequence("Plain");
    if (!GetParam().parentFirst) f.a->StartSequence("Parent");
    f.journal.clear();
    f.sim.Step();
    EXPECT_EQ(f.journal, GetParam().frameOne);
}

INSTANTIATE_TEST_SUITE_P(
    CoreChildSequence, CoreChildSequenceOrder,
    ::testing::Values(OrderCase{"ParentStartedFirst", true, {"child end@0", "after@0", "plain@0"}},
                      OrderCase{
                          "ParentStartedSecond", false, {"plain@0", "child end@0", "after@0"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StopCase {
    const char* name;
    std::function<void(Family&)> stop;
};

class CoreChildSequenceStop : public ::testing::TestWithParam<StopCase> {};

// Stopping the sequence started by name stops the whole chain at its wait and frees every frame
// in it, innermost first, none inside a step.
TEST_P(CoreChildSequenceStop, ChildrenStopAndAreFreedWithTheirParent) {
    Fixture f;
    f.a->StartSequence("Grandparent");
    f.sim.Step(2);
    EXPECT_EQ(f.a->ticks, 2);
    GetParam().stop(*f.a);
    f.sim.Step(3);
    EXPECT_EQ(f.a->ticks, 2);
    EXPECT_EQ(f.journal, (Journal{"grandchild tick@0", "grandchild tick@1", "grandchild:freed",
                                  "child:freed", "grandparent:freed"}));
    EXPECT_EQ(f.Running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    CoreChildSequence, CoreChildSequenceStop,
    ::testing::Values(StopCase{"StopByName", [](Family& c) { c.StopSequence("Grandparent"); }},
                      StopCase{"StopAll", [](Family& c) { c.StopAllSequences(); }},
                      StopCase{"Deactivate", [](Family& c) { c.gameObject().SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A stop from inside the innermost child's step lets that step finish; the frames are freed at
// its next wait, not under it.
TEST(CoreChildSequence, StoppedFromInsideAChildFinishesTheStepThenFreesTheChain) {
    Fixture f;
    f.a->childStopsParent = true;
    f.a->StartSequence("Grandparent");
    f.sim.Step(5);
    EXPECT_EQ(f.a->ticks, 2);
    EXPECT_EQ(f.journal, (Journal{"grandchild tick@0", "grandchild tick@1", "grandchild:freed",
                                  "child:freed", "grandparent:freed"}));
    EXPECT_EQ(f.Running(), 0u);
}

}  // namespace
}  // namespace rudire::test
