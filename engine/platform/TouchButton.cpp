/*
 * Gathers the roles of the scene's buttons that pass the offer test into one set for the touch
 * controls.
 */
#include "engine/platform/TouchButton.hpp"

#include <set>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

bool TouchButton::offered() const {
    if (!enabled() || !gameObject().activeInHierarchy()) return false;
    return !shownWith || shownWith->color.a > 0.5f;
}

void TouchButton::OfferAll(const Scene& scene, TouchControls& touch) {
    std::set<TouchRole> roles;
    for (const TouchButton* button : scene.FindObjectsOfType<TouchButton>())
        if (button->offered()) roles.insert(button->role);
    // Sent even when empty: it replaces the previous set, which withdraws roles no longer offered.
    touch.SetOffered(std::move(roles));
}

}  // namespace engine
