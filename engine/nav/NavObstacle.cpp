/*
 * Registers a box with the scene's NavMeshSystem while it is enabled and computes where that box
 * stands.
 */
#include "engine/nav/NavObstacle.hpp"

#include "engine/core/Scene.hpp"
#include "engine/nav/NavMeshSystem.hpp"

namespace engine {

NavBox NavObstacle::WorldBox() const {
    const Transform& t = transform();
    // The absolute value keeps half sizes positive under mirroring: size 2 at scale -3 gives 3.
    return {t.TransformPoint(center), glm::abs(size * t.lossyScale()) * 0.5f, t.rotation()};
}

void NavObstacle::OnEnable() {
    gameObject().scene().System<NavMeshSystem>().AddObstacle(*this);
}

void NavObstacle::OnDisable() {
    if (auto* system = gameObject().scene().FindSystem<NavMeshSystem>()) {
        system->RemoveObstacle(*this);
    }
}

}  // namespace engine
