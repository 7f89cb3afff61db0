/*
 * Checks how NavMeshSystem bakes a walkable mesh from a scene's box colliders and how agents use
 * it. The helpers add a floor, a wall and walkers, mostly inside Sim's Build so that they exist
 * when the scene loads. Whether the wall is in the mesh shows in the path from one side to the
 * other: about 4 units straight through, or over 12 round its end. The last tests cover when in a
 * frame agents move and what a time scale of 0 does.
 */
#include "engine/nav/NavMeshSystem.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/nav/NavObstacle.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "tests/engine/nav/NavTestScenes.hpp"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::NavAgent;
using engine::NavMeshSystem;
using engine::Scene;
using engine::Vector3;
using rudire::test::Sim;

BoxCollider& AddBox(Scene& scene, const char* name, const Vector3& center, const Vector3& size) {
    GameObject& go = scene.CreateObject(name);
    go.transform().localPosition = center;
    auto& box = go.AddComponent<BoxCollider>();
    box.size = size;
    return box;
}

void AddFloor(Scene& scene) {
    // A centre at -0.1 and a height of 0.2 put the top of the floor at y = 0.
    AddBox(scene, "Floor", {0, -0.1f, 0}, {10, 0.2f, 10});
}

// Across the middle of the floor at z = 0, leaving a gap at the east end past x = 3.
BoxCollider& AddWall(Scene& scene) {
    return AddBox(scene, "Wall", {-1, 1.25f, 0}, {8, 2.5f, 0.2f});
}

NavAgent& AddAgent(Scene& scene, const Vector3& at, float radius = 0.3f) {
    GameObject& go = scene.CreateObject("Walker");
    go.transform().localPosition = at;
    auto& agent = go.AddComponent<NavAgent>();
    agent.radius = radius;
    return agent;
}

// How far the mesh keeps from the floor's east edge at x = 5.
float EdgeClearance(NavMeshSystem& system) {
    // The query starts just inside the floor's edge, so the nearest mesh point lies on the mesh's
    // border: about x = 4.4 for a radius of 0.6. With no mesh in reach the result is -1, which
    // fails the callers' checks. mesh() must not be null here.
    const auto edge = system.mesh()->FindNearest({4.99f, 0, -3}, {1, 1, 1});
    return edge ? 5 - edge->position.x : -1;
}

TEST(NavMeshSystem, SizedForTheLargestAgent) {
    Sim sim;
    sim.Build([](Scene& s) {
        AddFloor(s);
        AddAgent(s, {0, 0, 0});
        // The largest agent is inactive and still sets the size.
        AddAgent(s, {1, 0, 0}, 0.6f).gameObject().SetActive(false);
    });
    NavMeshSystem& system = sim.scene().System<NavMeshSystem>();
    EXPECT_FLOAT_EQ(system.SettingsForAgents().agentRadius, 0.6f);
    EXPECT_NEAR(EdgeClearance(system), 0.6f, 0.11f);
}

TEST(NavMeshSystem, DefaultSizeWithoutAgents) {
    Sim sim;
    sim.Build([](Scene& s) { AddFloor(s); });
    // Loading a scene without agents does not create the system; asking for it here does.
    NavMeshSystem& system = sim.scene().System<NavMeshSystem>();
    EXPECT_FLOAT_EQ(system.SettingsForAgents().agentRadius, 0.3f);
    EXPECT_FLOAT_EQ(system.SettingsForAgents().agentHeight, 1.8f);
    ASSERT_TRUE(system.mesh());
    EXPECT_NEAR(EdgeClearance(system), 0.3f, 0.11f);
}

TEST(NavMeshSystem, BakesTheSolidBoxCollidersWhenTheSceneLoads) {
    Sim sim;
    NavAgent* agent = nullptr;
    sim.Build([&](Scene& s) {
        AddFloor(s);
        AddWall(s);
        // If they were baked, the trigger would fill the whole floor and the disabled box would
        // stand on the goal at z = 2.
        AddBox(s, "Trigger", {0, 1, 0}, {20, 2, 20}).isTrigger = true;
        AddBox(s, "Switched off", {0, 1, 2}, {10, 2, 0.2f}).SetEnabled(false);
        agent = &AddAgent(s, {-3, 0, -2});
    });
    EXPECT_TRUE(sim.scene().System<NavMeshSystem>().baked());
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({-3, 0, 2}));
    // Around the wall's end, not through the trigger or the disabled box.
    EXPECT_GT(agent->remainingDistance(), 12);
    sim.RunSeconds(6);
    EXPECT_NEAR(agent->transform().position().z, 2, 0.01f);
}

TEST(NavMeshSystem, LeavesOutWhatMovesOrStandsForItself) {
    struct Case {
        const char* what;
        std::function<void(GameObject& wall)> mark;
    };
    // A disabled obstacle or agent still keeps the wall out of the mesh, so its presence is what
    // counts. In the last case the obstacle sits on the wall's parent instead of the wall.
    const std::vector<Case> cases{
        {"rigid body", [](GameObject& wall) { wall.AddComponent<engine::Rigidbody>(); }},
        {"obstacle",
         [](GameObject& wall) { wall.AddComponent<engine::NavObstacle>().SetEnabled(false); }},
        {"agent", [](GameObject& wall) { wall.AddComponent<NavAgent>().SetEnabled(false); }},
        {"obstacle parent",
         [](GameObject& wall) {
             GameObject& hinge = wall.scene().CreateObject("Hinge");
             hinge.AddComponent<engine::NavObstacle>().SetEnabled(false);
             wall.transform().SetParent(&hinge.transform());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        NavAgent* agent = nullptr;
        sim.Build([&](Scene& s) {
            AddFloor(s);
            c.mark(AddWall(s).gameObject());
            agent = &AddAgent(s, {-3, 0, -2});
        });
        ASSERT_TRUE(agent->SetDestination({-3, 0, 2}));
        // 4 is the straight line through the wall's place, so the wall was left out.
        EXPECT_NEAR(agent->remainingDistance(), 4, 0.05f);
    }
}

TEST(NavMeshSystem, AgentAddedLaterBakesOnFirstUse) {
    Sim sim;
    sim.Build([](Scene& s) { AddFloor(s); });
    EXPECT_FALSE(sim.scene().FindSystem<NavMeshSystem>());
    sim.Step();
    NavAgent& agent = AddAgent(sim.scene(), {0, 0, 0});
    // The scene loaded without a system, so the mesh has to be baked by the time this call
    // returns.
    EXPECT_TRUE(agent.SetDestination({2, 0, 0}));
    EXPECT_TRUE(agent.isOnNavMesh());
    sim.RunSeconds(2);
    EXPECT_NEAR(agent.transform().position().x, 2, 0.01f);
}

TEST(NavMeshSystem, RebakeSeesTheSceneAsItIsNow) {
    Sim sim;
    NavAgent* agent = nullptr;
    sim.Build([&](Scene& s) {
        AddFloor(s);
        agent = &AddAgent(s, {-3, 0, -2});
    });
    ASSERT_TRUE(agent->SetDestination({-3, 0, 2}));
    EXPECT_NEAR(agent->remainingDistance(), 4, 0.05f);
    AddWall(sim.scene());
    // After Rebake one step is enough for the agent to plan again on the new mesh, with no new
    // SetDestination: the 4 units become more than 12.
    sim.scene().System<NavMeshSystem>().Rebake();
    sim.Step();
    EXPECT_GT(agent->remainingDistance(), 12);
}

// Records where the agent stood when LateUpdate ran.
class LateProbe final : public engine::Cloneable<LateProbe> {
public:
    engine::Ref<NavAgent> agent;
    std::vector<float> seen;
    void LateUpdate() override { seen.push_back(agent->transform().position().x); }
};

TEST(NavMeshSystem, AgentsMoveAfterLateUpdate) {
    Sim sim;
    NavAgent* agent = nullptr;
    LateProbe* probe = nullptr;
    sim.Build([&](Scene& s) {
        AddFloor(s);
        agent = &AddAgent(s, {-3, 0, 0});
        probe = &s.CreateObject("Probe").AddComponent<LateProbe>();
        probe->agent = agent;
    });
    ASSERT_TRUE(agent->SetDestination({3, 0, 0}));
    std::vector<float> after;
    for (int i = 0; i < 5; ++i) {
        sim.Step();
        after.push_back(agent->transform().position().x);
    }
    EXPECT_FLOAT_EQ(probe->seen[0], -3);
    // LateUpdate must see the position left by the frame before, so seen[1] equals after[0]. That
    // places the agents' move behind LateUpdate within a frame.
    for (int i = 1; i < 5; ++i)
        EXPECT_FLOAT_EQ(probe->seen[i], after[i - 1]);
    // Without this check, an agent that stood still would pass the ones above.
    EXPECT_GT(after[4], after[0]);
}

TEST(NavMeshSystem, NothingMovesWhileTimeStands) {
    Sim sim;
    NavAgent* agent = nullptr;
    sim.Build([&](Scene& s) {
        AddFloor(s);
        agent = &AddAgent(s, {-3, 0, 0});
    });
    ASSERT_TRUE(agent->SetDestination({3, 0, 0}));
    // The agent already has a destination, so only the time scale of 0 holds it at -3.
    sim.engine.SetTimeScale(0);
    sim.RunSeconds(1);
    EXPECT_FLOAT_EQ(agent->transform().position().x, -3);
}

}  // namespace
