#pragma once
// Small walkable layouts for the navigation tests.
#include <functional>

#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshSystem.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {

// A 0.2 m thick floor whose top is at y = 0, centred on the origin.
inline engine::NavBox FloorBox(float width, float depth) {
    return {{0, -0.1f, 0}, {width / 2, 0.1f, depth / 2}};
}

// A box standing on the floor, its base at y = 0.
inline engine::NavBox StandingBox(float x, float z, float width, float depth, float height = 2.5f) {
    return {{x, height / 2, z}, {width / 2, height / 2, depth / 2}};
}

// A 10 x 10 floor with a wall across the middle (z = 0) that leaves a gap at the east end.
inline engine::NavBuildInput WallWithGap() {
    return {{FloorBox(10, 10), StandingBox(-1, 0, 8, 0.2f)}, {}, {}};
}

// Two rooms joined by a 1.2 m wide corridor along x from -1 to 1.
inline engine::NavBuildInput TwoRoomsAndCorridor() {
    return {
        {FloorBox(12, 6), StandingBox(0, 1.85f, 2, 2.5f), StandingBox(0, -1.85f, 2, 2.5f)}, {}, {}};
}

// One agent named "Walker" on the given geometry, baked once the scene has loaded.
struct AgentScene {
    explicit AgentScene(const engine::NavBuildInput& geometry, const engine::Vector3& start,
                        const std::function<void(engine::NavAgent&)>& setup = {}) {
        sim.Build([&](engine::Scene& s) {
            engine::GameObject& go = s.CreateObject("Walker");
            go.transform().localPosition = start;
            agent = &go.AddComponent<engine::NavAgent>();
            if (setup) setup(*agent);
        });
        sim.scene().System<engine::NavMeshSystem>().Bake(geometry);
    }

    engine::Vector3 position() const { return agent->transform().position(); }
    float FlatDistanceTo(const engine::Vector3& p) const {
        const engine::Vector3 at = position();
        return glm::distance(engine::Vector2{at.x, at.z}, engine::Vector2{p.x, p.z});
    }

    Sim sim;
    engine::NavAgent* agent = nullptr;
};

}  // namespace rudire::test
