#pragma once
// The dialogue box's portraits, painted at load.
#include "engine/render/RenderTypes.hpp"
#include "engine/ui/Widgets.hpp"

namespace rudire::content {

engine::SpritePtr MakeRudirePortrait();
// The hooded intruder; `dark` is him in shadow, eyes only.
engine::SpritePtr MakeGuyPortrait(bool dark);

}  // namespace rudire::content
