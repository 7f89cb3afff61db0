/*
 * Runs a whole night by wiring the autoplay bot into a seeded engine as an input source, loading
 * scene 0 and stepping frames until the bot is done or the frame limit is reached.
 */
#include "tests/e2e/NightRun.hpp"

#include "content/BootScene.hpp"
#include "content/MainScene.hpp"
#include "engine/audio/Audio.hpp"

namespace rudire::test {

namespace {

constexpr int kHourOfFrames = 3600 * 60;

engine::EngineConfig Seeded(uint32_t seed) {
    engine::EngineConfig config;
    config.seed = seed;
    return config;
}

}  // namespace

NightRun::NightRun(app::AutoplayPlan plan, uint32_t seed)
    : sim(Seeded(seed)), bot(sim.engine, plan, milestones) {
    engine::AudioLog::Clear();
    sim.engine.input().AddSource(bot);
    sim.engine.RegisterScene(0, content::BuildBootScene);
    sim.engine.RegisterScene(1, content::BuildMainScene);
    sim.engine.LoadSceneNow(0);
}

// Members are destroyed in reverse order, so the bot goes before the engine in sim; unregistering
// it here keeps the engine from holding a pointer to a dead source.
NightRun::~NightRun() {
    sim.engine.input().RemoveSource(bot);
}

bool NightRun::Play(const std::function<void()>& watch) {
    for (int i = 0; i < kHourOfFrames && !bot.done(); ++i) {
        sim.Step();
        watch();
    }
    return bot.done();
}

bool NightRun::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    return sim.RunUntil(condition, maxFrames);
}

}  // namespace rudire::test
