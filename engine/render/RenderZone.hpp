#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

// A closed space (a room) whose inside is seen from elsewhere only through its portals. What lies
// wholly inside its box is drawn only for a camera inside it or one that sees it through a
// portal; walls, floor and ceiling reach past the box and are drawn as ever. Zones do not
// overlap.
class RenderZone final : public Cloneable<RenderZone> {
public:
    // The inside, walls excluded, in the object's space.
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
};

}  // namespace engine
