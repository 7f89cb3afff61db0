#pragma once
// A touch button that the scene offers only at times: there while its object is active and
// the graphic it goes with shows (the skip, while the skip prompt does).
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/platform/TouchControls.hpp"
#include "engine/ui/Widgets.hpp"

namespace engine {

class Scene;

class TouchButton final : public Cloneable<TouchButton> {
public:
    TouchRole role = TouchRole::None;
    // Offered while this is more than half opaque; without one, while the object is active.
    Ref<Graphic> shownWith;

    bool offered() const;

    // Once a frame: the touch controls offer the roles of the scene's offered buttons, and
    // only those.
    static void OfferAll(const Scene& scene, TouchControls& touch);
};

}  // namespace engine
