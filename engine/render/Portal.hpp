#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class RenderZone;
class Transform;

// An opening of a zone (a doorway), in its object's XY plane: the only way in which the zone's
// inside is seen from outside it, and the outside from within.
class Portal final : public Cloneable<Portal> {
public:
    // A rectangle of the plane, from its lower left to its upper right corner.
    struct Opening {
        Vector2 min;
        Vector2 max;
    };

    Ref<RenderZone> zone;
    Opening opening{{-0.5f, -1}, {0.5f, 1}};
    // A door leaf that closes it: while the leaf's local rotation is within half a degree of
    // shutRotation, only gapsWhenShut are open. Each gap must hold the strip that the leaf leaves
    // open, and a centimetre more where the leaf swings off the plane.
    Ref<Transform> leaf;
    Quaternion shutRotation{1, 0, 0, 0};
    std::vector<Opening> gapsWhenShut;

    bool shut() const;
    // The corners of what is open now, in the world, lower left first and then around.
    std::vector<std::array<Vector3, 4>> WorldOpenings() const;
};

}  // namespace engine
