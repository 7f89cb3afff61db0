#pragma once
// The pictures of the dialogue box and the menus, painted at load.
#include "engine/render/RenderTypes.hpp"
#include "engine/ui/Widgets.hpp"

namespace rudire::content {

engine::SpritePtr MakeRudirePortrait();
// The hooded intruder; `dark` is him in shadow, eyes only.
engine::SpritePtr MakeGuyPortrait(bool dark);
// The gold star beside Play once the game has been completed.
engine::SpritePtr MakeCompleteStar();

}  // namespace rudire::content
