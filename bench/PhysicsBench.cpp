#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace {

using engine::Vector3;

constexpr int kBoxes = 2000;
constexpr float kSpacing = 1.5f;

// 2,000 static pillars on a 45 x 45 grid under a floor-wide box, a character standing between
// four of them, a resting ball, and a room trigger around the character.
void BuildHouse(engine::Scene& s) {
    auto& floor = s.CreateObject("floor").AddComponent<engine::BoxCollider>();
    floor.transform().localPosition = {0, -0.5f, 0};
    floor.size = {100, 1, 100};
    engine::GameObject& house = s.CreateObject("house");
    for (int i = 0; i + 1 < kBoxes; ++i) {
        engine::GameObject& go = s.CreateObject("pillar", &house.transform());
        go.transform().localPosition = {(i % 45 - 22) * kSpacing, 1.5f, (i / 45 - 22) * kSpacing};
        go.AddComponent<engine::BoxCollider>().size = {0.3f, 3, 0.3f};
    }
    engine::GameObject& player = s.CreateObject("player");
    player.transform().localPosition = {0.75f, 0.02f, 0.75f};
    auto& body = player.AddComponent<engine::CharacterBody>();
    body.height = 1.8f;
    body.radius = 0.3f;
    body.center = {0, 0.9f, 0};
    auto& room = s.CreateObject("room").AddComponent<engine::BoxCollider>();
    room.size = {6, 3, 6};
    room.isTrigger = true;
    engine::GameObject& ball = s.CreateObject("ball");
    ball.transform().localPosition = {-0.75f, 0.1f, 0.75f};
    ball.AddComponent<engine::SphereCollider>().radius = 0.1f;
    ball.AddComponent<engine::Rigidbody>();
}

struct House {
    House() {
        engine.RegisterScene(0, BuildHouse);
        engine.LoadSceneNow(0);
        // Settle the ball and let the broadphase sort the static pillars.
        for (int i = 0; i < 120; ++i)
            engine.Step(1.0f / 60);
    }
    engine::PhysicsWorld& world() { return engine.scene().System<engine::PhysicsWorld>(); }
    engine::Engine engine;
};

void BM_PhysicsStep(benchmark::State& state) {
    House house;
    engine::PhysicsWorld& world = house.world();
    for (auto _ : state)
        world.PhysicsStep(0.02f);
}
BENCHMARK(BM_PhysicsStep);

void BM_SyncTransforms(benchmark::State& state) {
    House house;
    engine::PhysicsWorld& world = house.world();
    for (auto _ : state)
        world.SyncTransforms();
}
BENCHMARK(BM_SyncTransforms);

void BM_RaycastHit(benchmark::State& state) {
    House house;
    engine::RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            engine::Physics::Raycast({0.75f, 1.6f, 0.75f}, {1, 0, 0.2f}, 3, -579, hit));
    }
}
BENCHMARK(BM_RaycastHit);

// Across the whole grid just above the pillars: the broadphase visits many leaves, none is hit.
void BM_RaycastAcrossTheHouse(benchmark::State& state) {
    House house;
    engine::RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            engine::Physics::Raycast({-40, 3.2f, -40}, {1, 0, 1}, 120, -1, hit));
    }
}
BENCHMARK(BM_RaycastAcrossTheHouse);

// The player's move: a walking step with the downward push, into the pillars' corner.
void BM_CharacterMove(benchmark::State& state) {
    House house;
    auto* body = house.engine.scene().FindObjectOfType<engine::CharacterBody>();
    for (auto _ : state) {
        body->Move({0.07f, -0.7f, 0.07f});
        body->transform().localPosition = {0.75f, 0.02f, 0.75f};
    }
}
BENCHMARK(BM_CharacterMove);

}  // namespace
