#pragma once
#include <memory>

#include "game/scenes/CutsceneLines.hpp"

namespace rudire::content {

// The wording of every cutscene line, in one place.
std::shared_ptr<const CutsceneLines> MakeCutsceneLines();

}  // namespace rudire::content
