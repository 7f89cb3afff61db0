/*
 * Checks how one engine frame unfolds and how frame time turns into physics steps. The first test
 * lets components, a scene system, an input source and engine callbacks all write to one journal,
 * then compares it with the full expected sequence over two frames. The parameterised test counts
 * fixed steps and compares the clocks for several frame lengths and time scales. Both drive the
 * engine by hand through Step, so the frame times are exact inputs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/CoreFixtures.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Time;

// The prefix is the counter at the moment of the call, so the journal also shows where in the loop
// the counter advances.
void Note(Journal& journal, const std::string& what) {
    journal.push_back(std::to_string(Time::frameCount()) + " " + what);
}

// Writes every phase it takes part in, with the frame count, including its two sequences.
class FrameProbe : public engine::Cloneable<FrameProbe> {
public:
    // Dereferenced without a null check, so the builder must set it before the first hook runs.
    Journal* journal = nullptr;
    std::function<void()> onUpdate;

    // The sequences are started by name, and MakeSequence turns each name into a coroutine.
    void Start() override {
        Note(*journal, "Start");
        StartSequence("EveryFrame");
        StartSequence("EveryEndOfFrame");
    }
    void FixedUpdate() override { Note(*journal, "FixedUpdate"); }
    void Update() override {
        Note(*journal, "Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note(*journal, "LateUpdate"); }
    void OnDestroy() override { Note(*journal, "OnDestroy"); }

protected:
    engine::Sequence MakeSequence(std::string_view name) override {
        if (name == "EveryFrame") return EveryFrame();
        if (name == "EveryEndOfFrame") return EveryEndOfFrame();
        return {};
    }

private:
    // Never ends by itself. The first wake-up comes one frame after Start, hence no "0 NextFrame"
    // entry in the expected journal.
    engine::Sequence EveryFrame() {
        for (;;) {
            co_await engine::NextFrame{};
            Note(*journal, "NextFrame");
        }
    }
    // Unlike NextFrame, this wait is already met in the frame that starts it, so "0 EndOfFrame" is
    // expected.
    engine::Sequence EveryEndOfFrame() {
        for (;;) {
            co_await engine::EndOfFrame{};
            Note(*journal, "EndOfFrame");
        }
    }
};

class DestroyNote : public engine::Cloneable<DestroyNote> {
public:
    Journal* journal = nullptr;
    void OnDestroy() override { Note(*journal, "victim OnDestroy"); }
};

class FrameSystem : public engine::SceneSystem {
public:
    explicit FrameSystem(engine::Scene&) {}
    Journal* journal = nullptr;
    void PhysicsStep(float) override { Note(*journal, "PhysicsStep"); }
    void AfterLateUpdate(float) override { Note(*journal, "AfterLateUpdate"); }
};

class InputNote : public engine::InputSource {
public:
    explicit InputNote(Journal& journal) : journal_(journal) {}
    void Poll(engine::InputSystem&) override { Note(journal_, "input"); }

private:
    Journal& journal_;
};

TEST(CoreFrame, PhasesRunInTheirOrder) {
    // Declared before sim and so destroyed after it, because components and callbacks inside sim
    // keep pointers and references to it.
    Journal journal;
    Sim sim;
    InputNote input(journal);
    sim.engine.input().AddSource(input);
    sim.engine.render = [&](engine::Scene&) { Note(journal, "render"); };
    sim.engine.afterFrame.push_back([&] { Note(journal, "after frame"); });
    sim.engine.RegisterScene(1, [&](engine::Scene&) { Note(journal, "load"); });
    sim.Build([&](engine::Scene& s) {
        s.System<FrameSystem>().journal = &journal;
        auto& victim = s.CreateObject("victim").AddComponent<DestroyNote>();
        victim.journal = &journal;
        auto& probe = s.CreateObject("probe").AddComponent<FrameProbe>();
        probe.journal = &journal;
        // Both requests are made in the middle of Update of frame 1, yet neither may take effect
        // before that frame's EndOfFrame.
        probe.onUpdate = [&victim] {
            if (Time::frameCount() != 1) return;
            engine::Destroy(victim.gameObject());
            engine::SceneManager::LoadScene(1);
        };
    });

    // Two physics steps a frame.
    sim.engine.Step(0.04f);
    sim.engine.Step(0.04f);

    // Start appears only in frame 0, ahead of the first FixedUpdate. In frame 1 the victim goes
    // first, then the old scene's probe, then the new scene loads. "after frame" carries the next
    // number because the counter has advanced by then, while the load still counts as frame 1.
    const Journal expected{
        "0 input",           "0 Start",       "0 FixedUpdate", "0 PhysicsStep",
        "0 FixedUpdate",     "0 PhysicsStep", "0 Update",      "0 LateUpdate",
        "0 AfterLateUpdate", "0 render",      "0 EndOfFrame",  "1 after frame",
        "1 input",           "1 FixedUpdate", "1 PhysicsStep", "1 FixedUpdate",
        "1 PhysicsStep",     "1 Update",      "1 NextFrame",   "1 LateUpdate",
        "1 AfterLateUpdate", "1 render",      "1 EndOfFrame",  "1 victim OnDestroy",
        "1 OnDestroy",       "1 load",        "2 after frame",
    };
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(sim.scene().buildIndex(), 1);
    EXPECT_EQ(Time::frameCount(), 2);
}

class StepCounter : public engine::Cloneable<StepCounter> {
public:
    int steps = 0;
    std::vector<float> fixedDeltas;
    std::vector<float> updateDeltas;
    // Reads deltaTime, not fixedDeltaTime: inside FixedUpdate the same call has to give the fixed
    // step, and inside Update the scaled frame time.
    void FixedUpdate() override {
        ++steps;
        fixedDeltas.push_back(Time::deltaTime());
    }
    void Update() override { updateDeltas.push_back(Time::deltaTime()); }
};

// The steps field is the total over all frames. For example, 60 frames of 1/60 s at scale 0.5 make
// 0.5 s of scaled time, and 0.5 / 0.02 = 25 steps.
struct StepCase {
    float frameTime;
    float timeScale;
    int frames;
    int steps;
};

class CoreFrameSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(CoreFrameSteps, WholePhysicsStepsOfScaledTime) {
    const StepCase c = GetParam();
    Sim sim;
    StepCounter* counter = nullptr;
    sim.Build(
        [&](engine::Scene& s) { counter = &s.CreateObject("c").AddComponent<StepCounter>(); });
    Time::SetTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i)
        sim.engine.Step(c.frameTime);

    EXPECT_EQ(counter->steps, c.steps);
    for (float d : counter->fixedDeltas)
        EXPECT_FLOAT_EQ(d, 0.02f);
    for (float d : counter->updateDeltas)
        EXPECT_FLOAT_EQ(d, c.frameTime * c.timeScale);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    // The stall case limits physics only: 0.333 / 0.02 gives 16 whole steps, while both clocks
    // still move on by the full second.
    EXPECT_NEAR(Time::time(), c.frames * c.frameTime * c.timeScale, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), c.frames * c.frameTime, 1e-4);
    EXPECT_EQ(Time::frameCount(), c.frames);
}

INSTANTIATE_TEST_SUITE_P(CoreFrame, CoreFrameSteps,
                         ::testing::Values(StepCase{1.0f / 60, 1, 60, 50},
                                           StepCase{1.0f / 60, 0.5f, 60, 25},
                                           StepCase{1.0f / 60, 2, 30, 50},
                                           StepCase{1.0f / 60, 0, 60, 0}, StepCase{0.04f, 1, 3, 6},
                                           // A stall adds at most 0.333 s of physics.
                                           StepCase{1.0f, 1, 1, 16}));

// A negative scale is clamped to 0, so it stops scaled time and cannot run it backwards.
TEST(CoreFrame, NegativeTimeScaleIsZero) {
    Sim sim;
    Time::SetTimeScale(-1);
    EXPECT_EQ(Time::timeScale(), 0);
}

}  // namespace
}  // namespace rudire::test
