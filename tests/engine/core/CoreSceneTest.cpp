/*
 * Checks what a scene load does to objects, static Refs and sequences. Scenes builds scene 0,
 * whose Probe asks for scene 1 during the Update of frame 2; frames count from 0, so that is the
 * third Step. The load itself waits for the end of that frame, and the tests step up to it or past
 * it.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/CoreFixtures.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Time;

// Like a hub that keeps a static handle to itself across loads.
class Hub : public engine::Cloneable<Hub> {
public:
    // Static, so it outlives the scenes and the tests; Scenes resets it along with awakes before
    // building.
    static inline engine::Ref<Hub> instance;
    static inline int awakes = 0;
    int ticks = 0;

    void Awake() override {
        instance = this;
        ++awakes;
        StartSequence("Tick");
    }

protected:
    engine::Sequence MakeSequence(std::string_view) override { return Tick(); }

private:
    engine::Sequence Tick() {
        for (;;) {
            co_await engine::NextFrame{};
            ++ticks;
        }
    }
};

struct Scenes {
    Journal journal;
    Sim sim{OneStepPerFrame()};
    std::vector<int> loaded;

    explicit Scenes(bool hubInSecond) {
        Hub::instance = nullptr;
        Hub::awakes = 0;
        // Added before Build so that the load of scene 0 is heard too, which is why loaded ends as
        // {0, 1}.
        sim.engine.sceneLoaded.push_back([this](int index) { loaded.push_back(index); });
        sim.engine.RegisterScene(1, [this, hubInSecond](engine::Scene& s) {
            s.CreateObject("second").AddComponent<Probe>(&journal, "second");
            if (hubInSecond) s.CreateObject("hub").AddComponent<Hub>();
        });
        sim.Build([this](engine::Scene& s) {
            s.CreateObject("hub").AddComponent<Hub>();
            auto& first = s.CreateObject("first").AddComponent<Probe>(&journal, "first");
            first.onUpdate = [](Probe&) {
                if (Time::frameCount() == 2) engine::SceneManager::LoadScene(1);
            };
        });
        journal.clear();
    }
};

TEST(CoreScene, LoadByBuildIndexHappensAtTheEndOfTheFrame) {
    Scenes s(false);
    s.sim.Step(2);
    s.journal.clear();
    s.sim.Step();
    // The old scene runs out its frame and is torn down before the new one wakes; Start waits for
    // the next frame.
    EXPECT_EQ(s.journal,
              (Journal{"first:FixedUpdate", "first:Update", "first:LateUpdate", "first:OnDisable",
                       "first:OnDestroy", "second:Awake", "second:OnEnable"}));
    EXPECT_EQ(s.sim.scene().buildIndex(), 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(s.loaded, (std::vector<int>{0, 1}));
    EXPECT_EQ(Time::frameCount(), 3);
    s.journal.clear();
    s.sim.Step();
    EXPECT_EQ(s.journal, (Journal{"second:Start", "second:FixedUpdate", "second:Update",
                                  "second:LateUpdate"}));
}

TEST(CoreScene, StaticRefSurvivesTheLoadButGoesFalse) {
    Scenes s(false);
    s.sim.Step(3);
    EXPECT_FALSE(Hub::instance);
    EXPECT_EQ(Hub::awakes, 1);
    s.sim.Step(3);
    // The old hub's endless sequence must have ended with its scene, or it would still be counted
    // here.
    EXPECT_EQ(s.sim.scene().sequences().runningCount(), 0u);
}

TEST(CoreScene, StaticRefPicksUpTheNewScenesObject) {
    Scenes s(true);
    s.sim.Step(3);
    ASSERT_TRUE(Hub::instance);
    EXPECT_EQ(Hub::awakes, 2);
    EXPECT_EQ(&Hub::instance->gameObject().scene(), &s.sim.scene());
    // Its sequence, started during the load, runs from the next frame.
    s.sim.Step(2);
    EXPECT_EQ(Hub::instance->ticks, 2);
}

TEST(CoreScene, LoadOfAnUnknownIndexIsAnError) {
    Scenes s(false);
    engine::SceneManager::LoadScene(7);
    s.sim.Step();
    EXPECT_TRUE(s.sim.Logged("No scene with build index 7"));
    EXPECT_EQ(s.sim.scene().buildIndex(), 0);
}

TEST(CoreScene, DestroyedBeforeTheLoadIsDestroyedOnce) {
    Scenes s(false);
    s.sim.Step(2);
    s.journal.clear();
    // The pending object still gets its Update, which asks for the load, so its destruction and
    // the scene change fall in the same frame.
    engine::Destroy(*s.sim.scene().Find("first"));
    s.sim.Step();
    EXPECT_EQ(Filtered(s.journal, "first:OnDestroy"), Journal{"first:OnDestroy"});
}

}  // namespace
}  // namespace rudire::test
