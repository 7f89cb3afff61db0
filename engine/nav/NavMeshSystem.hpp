#pragma once
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/nav/NavMesh.hpp"

namespace engine {

class NavAgent;
class NavObstacle;

// The scene's navigation mesh. It is baked when the scene has loaded, sized for the scene's
// agents; agents move after LateUpdate, once the obstacles have been carved in.
class NavMeshSystem final : public SceneSystem {
public:
    explicit NavMeshSystem(Scene& scene);
    ~NavMeshSystem() override;

    void SceneLoaded() override;
    void AfterLateUpdate(float dt) override;

    // Bakes again from the scene's static geometry as it stands now.
    void Rebake();
    // Bakes from the given geometry instead of the scene's.
    void Bake(const NavBuildInput& geometry);
    // Baked on first use when the system came after the load; null when nothing is walkable.
    NavMesh* mesh();
    bool baked() const { return baked_; }

    // The largest radius and height among the scene's agents, inactive ones included.
    NavBuildSettings SettingsForAgents() const;
    // The solid box colliders on active objects, except those of rigid bodies, agents and
    // obstacles and their children.
    static NavBuildInput CollectStaticGeometry(const Scene& scene);

    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);
    void AddObstacle(NavObstacle& obstacle);
    void RemoveObstacle(NavObstacle& obstacle);

private:
    std::vector<NavBox> ObstacleBoxes() const;

    Scene& scene_;
    NavMesh mesh_;
    bool baked_ = false;
    std::vector<NavAgent*> agents_;
    std::vector<NavObstacle*> obstacles_;
};

}  // namespace engine
