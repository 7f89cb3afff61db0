/*
 * Keeps one navigation mesh for the scene and moves the agents over it. Static boxes from
 * CollectStaticGeometry and the sizes from SettingsForAgents feed Bake, while registered obstacles
 * reach the mesh as world boxes, both at a bake and before the agents move. agents_ and obstacles_
 * hold plain pointers that are not owned here, so an agent or obstacle has to be removed before it
 * is destroyed.
 */
#include "engine/nav/NavMeshSystem.hpp"

#include <algorithm>

#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavObstacle.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

NavMeshSystem::NavMeshSystem(Scene& scene) : scene_(scene) {}

NavMeshSystem::~NavMeshSystem() = default;

void NavMeshSystem::SceneLoaded() {
    Rebake();
}

void NavMeshSystem::AfterLateUpdate(float dt) {
    if (agents_.empty() && obstacles_.empty()) return;
    if (NavMesh* m = mesh()) m->SetObstacles(ObstacleBoxes());
    // The loop runs over agents_ itself, so Move must not add or remove agents.
    for (NavAgent* agent : agents_)
        agent->Move(*this, dt);
}

void NavMeshSystem::Rebake() {
    Bake(CollectStaticGeometry(scene_));
}

void NavMeshSystem::Bake(const NavBuildInput& geometry) {
    // Set before the agents sync, so an agent that asks for mesh() meanwhile does not start
    // another bake.
    baked_ = true;
    mesh_.Clear();
    mesh_.SetObstacles(ObstacleBoxes());
    mesh_.Bake(geometry, SettingsForAgents());
    for (NavAgent* agent : agents_)
        agent->Sync(*this);
}

NavMesh* NavMeshSystem::mesh() {
    if (!baked_) Rebake();
    return mesh_.empty() ? nullptr : &mesh_;
}

NavBuildSettings NavMeshSystem::SettingsForAgents() const {
    NavBuildSettings settings;
    const std::vector<NavAgent*> agents = scene_.FindObjectsOfType<NavAgent>(true);
    if (agents.empty()) return settings;
    // The defaults are cleared so they cannot win the maximum. Agents of 0.3 by 2.0 and 0.5 by 1.2
    // give 0.5 by 2.0, a size neither of them has.
    settings.agentRadius = 0;
    settings.agentHeight = 0;
    for (const NavAgent* agent : agents) {
        settings.agentRadius = std::max(settings.agentRadius, agent->radius);
        settings.agentHeight = std::max(settings.agentHeight, agent->height);
    }
    return settings;
}

NavBuildInput NavMeshSystem::CollectStaticGeometry(const Scene& scene) {
    NavBuildInput input;
    for (const BoxCollider* collider : scene.FindObjectsOfType<BoxCollider>()) {
        if (!collider->enabled() || collider->isTrigger) continue;
        // Whatever moves, or stands for itself as an obstacle, is not part of the static house.
        const GameObject& owner = collider->gameObject();
        if (owner.GetComponentInParent<Rigidbody>() || owner.GetComponentInParent<NavAgent>() ||
            owner.GetComponentInParent<NavObstacle>()) {
            continue;
        }
        const OrientedBox box = collider->worldBox();
        input.boxes.push_back({box.center, box.halfExtents, box.rotation});
    }
    return input;
}

std::vector<NavBox> NavMeshSystem::ObstacleBoxes() const {
    std::vector<NavBox> boxes;
    // World boxes are computed afresh on each call, so an obstacle that has moved is carved where
    // it stands now.
    for (const NavObstacle* obstacle : obstacles_)
        boxes.push_back(obstacle->WorldBox());
    return boxes;
}

void NavMeshSystem::AddAgent(NavAgent& agent) {
    // A repeated add is ignored, so an agent is not moved twice by one AfterLateUpdate.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) {
        agents_.push_back(&agent);
    }
}

void NavMeshSystem::RemoveAgent(NavAgent& agent) {
    std::erase(agents_, &agent);
}

void NavMeshSystem::AddObstacle(NavObstacle& obstacle) {
    if (std::find(obstacles_.begin(), obstacles_.end(), &obstacle) == obstacles_.end()) {
        obstacles_.push_back(&obstacle);
    }
}

void NavMeshSystem::RemoveObstacle(NavObstacle& obstacle) {
    std::erase(obstacles_, &obstacle);
}

}  // namespace engine
