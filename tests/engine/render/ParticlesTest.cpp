/*
 * Runs a scene with a single particle emitter for a given number of frames and checks how many
 * particles live, where they are and what they carry. The expected counts rest on 60 frames making
 * one second, so the usual rate of 30 yields a particle every second frame. Each test adjusts the
 * emitter through a setup function before the first frame, then steps the simulation and reads the
 * live particles. The seed is fixed, which lets whole runs be compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/ParticleSystem.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::ParticleSystem;
using engine::Vector3;

engine::EngineConfig Seeded(uint32_t seed) {
    engine::EngineConfig config;
    config.seed = seed;
    return config;
}

// One emitter, 30 particles a second that live 10 seconds unless the setup says otherwise.
struct Emitter {
    // The setup runs after the defaults, so it can override them, and inside the build, so that
    // playOnAwake is already set when the object awakes.
    explicit Emitter(const std::function<void(ParticleSystem&)>& setup = {}, uint32_t seed = 1)
        : sim(Seeded(seed)) {
        sim.Build([&](engine::Scene& s) {
            engine::GameObject& go = s.CreateObject("SleepZs");
            go.transform().localPosition = {1, 2, 3};
            ps = &go.AddComponent<ParticleSystem>();
            ps->emissionRate = 30;
            ps->startLifetime = 10;
            if (setup) setup(*ps);
        });
    }
    std::vector<Vector3> Positions() const {
        std::vector<Vector3> out;
        for (const engine::Particle& p : ps->particles())
            out.push_back(p.position);
        return out;
    }
    Sim sim;
    // The scene inside sim owns the component; the pointer is good only as long as sim lives.
    ParticleSystem* ps = nullptr;
};

TEST(Particles, PlaysOnAwakeUnlessToldNot) {
    Emitter playing;
    EXPECT_TRUE(playing.ps->isPlaying());
    Emitter quiet([](ParticleSystem& p) { p.playOnAwake = false; });
    EXPECT_FALSE(quiet.ps->isPlaying());
    quiet.sim.Step(60);
    EXPECT_EQ(quiet.ps->particleCount(), 0);
}

// Each frame is worth half a particle, so the fraction has to carry over between frames. The 10
// second lifetime keeps expiry out of the count.
TEST(Particles, EmitTheRateTimesTheElapsedTime) {
    Emitter e;
    e.sim.Step(60);
    EXPECT_EQ(e.ps->particleCount(), 30);
    e.sim.Step(30);
    EXPECT_EQ(e.ps->particleCount(), 45);
}

TEST(Particles, LiveForTheirLifetime) {
    Emitter e([](ParticleSystem& p) { p.startLifetime = 0.5f; });
    e.sim.Step(600);
    // A particle every second frame, each gone once 30 frames old.
    EXPECT_EQ(e.ps->particleCount(), 15);
    for (const engine::Particle& p : e.ps->particles())
        EXPECT_LT(p.age, 0.5f);
}

TEST(Particles, StopEndsTheEmissionAndLetsTheLiveOnesDie) {
    Emitter e([](ParticleSystem& p) { p.startLifetime = 1; });
    e.sim.Step(30);
    e.ps->Stop();
    EXPECT_FALSE(e.ps->isPlaying());
    const int out = e.ps->particleCount();
    EXPECT_EQ(out, 15);
    // After 40 frames the oldest particles have passed their 60 frames while the newest are about
    // 40 old. The next 21 make 61 since the stop, which outlasts even the last one emitted.
    e.sim.Step(40);
    EXPECT_GT(e.ps->particleCount(), 0);
    EXPECT_LT(e.ps->particleCount(), out);
    e.sim.Step(21);
    EXPECT_EQ(e.ps->particleCount(), 0);

    e.ps->Play();
    EXPECT_TRUE(e.ps->isPlaying());
    e.sim.Step(60);
    EXPECT_EQ(e.ps->particleCount(), 30);
}

TEST(Particles, NeverMoreThanTheMaximum) {
    Emitter e([](ParticleSystem& p) { p.maxParticles = 12; });
    // Without the limit, 120 frames would leave 60 particles, none old enough to die.
    e.sim.Step(120);
    EXPECT_EQ(e.ps->particleCount(), 12);
}

TEST(Particles, SameSeedSameParticlesAnotherSeedOthers) {
    Emitter a({}, 7), b({}, 7), c({}, 8);
    for (Emitter* e : {&a, &b, &c})
        e->sim.Step(45);
    // 45 frames are worth 22.5 particles, and the half one is not out yet.
    ASSERT_EQ(a.ps->particleCount(), 22);
    EXPECT_EQ(a.Positions(), b.Positions());
    EXPECT_NE(a.Positions(), c.Positions());
}

TEST(Particles, EmissionLeavesTheGamesRandomSequenceAlone) {
    Emitter busy({}, 5);
    Emitter idle([](ParticleSystem& p) { p.emissionRate = 0; }, 5);
    busy.sim.Step(60);
    idle.sim.Step(60);
    ASSERT_GT(busy.ps->particleCount(), 0);
    // Equal next numbers show that emitting drew nothing from the engine's generator, so visual
    // effects cannot change how a seeded game plays out.
    EXPECT_EQ(busy.sim.engine.random().NextU32(), idle.sim.engine.random().NextU32());
}

TEST(Particles, LeaveFromTheEmitterWithinTheConeAroundItsUpAxis) {
    // The tilt turns the cone sideways, so an emitter that ignored its own rotation would fail the
    // angle check.
    const engine::Quaternion tilt = engine::Euler(0, 0, 90);
    Emitter e([&](ParticleSystem& p) {
        p.transform().localRotation = tilt;
        p.startSpeed = 2;
        p.startSize = 0.3f;
        p.startColor = {1, 0, 0, 0.5f};
    });
    e.sim.Step(60);
    const Vector3 axis = tilt * engine::vec3::up;
    for (const engine::Particle& p : e.ps->particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 2, 1e-5f);
        const float angle = glm::degrees(std::acos(glm::dot(glm::normalize(p.velocity), axis)));
        // The setup leaves the cone at its default, whose half-angle is 25 degrees; the extra
        // allows for rounding.
        EXPECT_LE(angle, 25 + 1e-3f);
        // It has moved for its age along its velocity from the emitter.
        const Vector3 expected = Vector3(1, 2, 3) + p.velocity * p.age;
        EXPECT_NEAR(glm::distance(p.position, expected), 0, 1e-4f);
        EXPECT_EQ(p.size, 0.3f);
        EXPECT_EQ(p.color, (engine::Color{1, 0, 0, 0.5f}));
    }
}

TEST(Particles, FrozenWhileTheGameIsPausedOrTheObjectHidden) {
    Emitter e;
    e.sim.Step(30);
    const std::vector<Vector3> before = e.Positions();
    engine::Time::SetTimeScale(0);
    e.sim.Step(30);
    EXPECT_EQ(e.Positions(), before);
    // Time must run again before the object is hidden, or the second check would pass merely
    // because the game is still paused.
    engine::Time::SetTimeScale(1);
    e.ps->gameObject().SetActive(false);
    e.sim.Step(30);
    EXPECT_EQ(e.Positions(), before);
}

}  // namespace
}  // namespace rudire::test
