/*
 * Times the navigation mesh at work: baking a generated floor and the real house, switching an
 * obstacle, and finding a route. The geometry is made before the timed loop, and so is the mesh
 * where baking is not what is measured. The generated floor serves three of the benchmarks, so
 * their figures relate to the same layout.
 */
#include <benchmark/benchmark.h>

#include "content/House.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshSystem.hpp"

namespace {

using engine::NavBox;
using engine::NavBuildInput;
using engine::NavMesh;

// A 60 m x 25 m floor with 300 boxes of furniture and wall pieces standing on it, the same
// layout on every run.
NavBuildInput FloorPlan() {
    NavBuildInput input;
    // A box is a centre and half sizes: this one measures 60 by 0.2 by 25 and has its top at
    // height 0.
    input.boxes.push_back({{0, -0.1f, 0}, {30, 0.1f, 12.5f}});
    engine::RandomGenerator random(7);
    for (int i = 0; i < 300; ++i) {
        // Half the height serves as both centre and half size, so a box 2 high spans 0 to 2 and
        // stands on the floor.
        const float height = random.Range(0.4f, 2.8f);
        input.boxes.push_back(
            {{random.Range(-29.0f, 29.0f), height / 2, random.Range(-12.0f, 12.0f)},
             {random.Range(0.1f, 0.9f), height / 2, random.Range(0.1f, 0.9f)},
             engine::Euler(0, random.Range(0.0f, 90.0f), 0)});
    }
    return input;
}

void BM_BakeFloorPlan(benchmark::State& state) {
    const NavBuildInput input = FloorPlan();
    NavMesh mesh;
    for (auto _ : state)
        benchmark::DoNotOptimize(mesh.Bake(input, {}));
    state.counters["polys"] = mesh.polyCount();
    state.counters["tiles"] = mesh.tileCount();
}
BENCHMARK(BM_BakeFloorPlan)->Unit(benchmark::kMillisecond);

// The whole house with its eleven guest rooms, for an agent of Rudire's size, as the main
// scene bakes it when it loads.
void BM_BakeTheHouse(benchmark::State& state) {
    engine::Engine e;
    e.RegisterScene(0, [](engine::Scene& s) { rudire::content::BuildHouse(s); });
    e.LoadSceneNow(0);
    // Collected once, so the timings leave out the walk over the scene.
    const NavBuildInput input = engine::NavMeshSystem::CollectStaticGeometry(e.scene());
    engine::NavBuildSettings settings;
    settings.agentRadius = 0.4f;
    settings.agentHeight = 2.45f;
    NavMesh mesh;
    for (auto _ : state)
        benchmark::DoNotOptimize(mesh.Bake(input, settings));
    state.counters["boxes"] = static_cast<double>(input.boxes.size());
    state.counters["polys"] = mesh.polyCount();
    state.counters["tiles"] = mesh.tileCount();
}
BENCHMARK(BM_BakeTheHouse)->Unit(benchmark::kMillisecond);

// A door-sized obstacle switched on and off, as a cutscene does.
void BM_ToggleObstacle(benchmark::State& state) {
    NavMesh mesh;
    mesh.Bake(FloorPlan(), {});
    const NavBox door{{3, 1, 0}, {0.5f, 1, 0.05f}};
    bool on = false;
    for (auto _ : state) {
        on = !on;
        // The full list is passed each time, and an empty one takes the door away. An iteration is
        // one switch, so the result averages switching on and off.
        mesh.SetObstacles(on ? std::vector<NavBox>{door} : std::vector<NavBox>{});
    }
}
BENCHMARK(BM_ToggleObstacle)->Unit(benchmark::kMillisecond);

void BM_RouteAcrossThePlan(benchmark::State& state) {
    NavMesh mesh;
    mesh.Bake(FloorPlan(), {});
    // The ends lie 58 m apart along the floor. Either search can come back empty, and then the
    // benchmark is skipped rather than timed.
    const auto start = mesh.FindNearest({-29.0f, 0, 0.5f}, {1, 1, 1});
    const auto goal = mesh.FindNearest({29.0f, 0, -0.5f}, {1, 1, 1});
    if (!start || !goal) {
        state.SkipWithError("the ends of the plan are not on the mesh");
        return;
    }
    for (auto _ : state) {
        const engine::NavRoute route = mesh.FindRoute(*start, *goal);
        benchmark::DoNotOptimize(mesh.Corners(start->position, route.end, route.polys));
    }
}
BENCHMARK(BM_RouteAcrossThePlan)->Unit(benchmark::kMicrosecond);

}  // namespace
