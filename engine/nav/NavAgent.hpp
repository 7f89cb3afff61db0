#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/nav/NavMesh.hpp"

namespace engine {

class NavMeshSystem;

// Walks its object over the navigation mesh to a destination: paths are planned at once, the
// agent speeds up, brakes toward its stopping distance, turns toward where it goes and stays on
// the mesh surface. A disabled agent leaves its transform alone.
class NavAgent final : public Cloneable<NavAgent> {
public:
    float speed = 3.5f;
    // Degrees per second.
    float angularSpeed = 120;
    float acceleration = 8;
    float stoppingDistance = 0;
    float radius = 0.3f;
    float height = 1.8f;

    // False when the agent is disabled, off the mesh, or the target is not near the mesh. An
    // unreachable target still gives a path, to the reachable point nearest to it.
    bool SetDestination(const Vector3& target);
    bool isStopped = false;
    // Along the path's corners, from the agent to the end of its path.
    float remainingDistance() const { return motion_.hasPath ? motion_.remaining : 0; }
    bool pathPending() const { return false; }
    bool isOnNavMesh() const { return isActiveAndEnabled() && motion_.onMesh; }
    // Moves the agent to the mesh point nearest the position and drops its path.
    bool Warp(const Vector3& position);
    bool updateRotation = true;
    const Vector3& velocity() const { return motion_.velocity; }
    // The mesh point nearest to the last target given.
    const Vector3& destination() const { return motion_.destination; }
    bool hasPath() const { return motion_.hasPath; }
    void ResetPath();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;

    struct Motion {
        bool onMesh = false;
        NavLocation location;
        // The transform's position as the agent last left it; anything else means it was moved.
        Vector3 placedAt{0, 0, 0};
        int meshVersion = -1;
        bool hasPath = false;
        Vector3 target{0, 0, 0};
        Vector3 destination{0, 0, 0};
        NavRoute route;
        std::vector<Vector3> corners;
        float remaining = 0;
        float currentSpeed = 0;
        Vector3 velocity{0, 0, 0};
    };

    NavMeshSystem& system() const;
    // Brings the agent up to date with its transform and the mesh; false when it is off the mesh.
    bool Sync(NavMeshSystem& system);
    void Place(const NavMesh& mesh, const Vector3& position);
    bool Plan(const NavMesh& mesh, const Vector3& target);
    void UpdateCorners(const NavMesh& mesh);
    void Move(NavMeshSystem& system, float dt);
    void Walk(const NavMesh& mesh, float distance);
    void Turn(const Vector3& heading, float dt);
    Vector3 Heading() const;

    Motion motion_;
};

}  // namespace engine
