#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/nav/NavMesh.hpp"

namespace engine {

// A box that agents path around while it is enabled on an active object.
class NavObstacle final : public Cloneable<NavObstacle> {
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    // The box as it stands in the world now.
    NavBox WorldBox() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
