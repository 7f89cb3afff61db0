#pragma once
// The gift box template every room's gift and the intro's gift are copied from.
#include "engine/render/AnimationSet.hpp"
#include "engine/ui/Widgets.hpp"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace rudire::content {

// The middle of the bow above the box's foot.
inline constexpr float kGiftBowHeight = 0.69f;

// The note's text in canvas units about where the gift places it, above and in front of its
// bottom, tilted back: it starts near the card's top edge and runs down the card, and all of it
// stays under the lid while the box is closed.
inline constexpr engine::Rect kNoteRect{-320, -510, 640, 640};
inline constexpr int kNoteFontSize = 64;

// "Opened": the lid swings back, the front panel drops and the note card rises.
engine::AnimationSetPtr MakeGiftAnimation();

// The box with its GiftScript, hidden: the bow at child 1 (one blend shape, the loops pulled
// flat), the note card at child 3. The note text floats inside the closed box and shows once
// the front has dropped; the card rises behind it as the page it is written on.
engine::GameObject& BuildPresentTemplate(engine::Scene& scene);

}  // namespace rudire::content
