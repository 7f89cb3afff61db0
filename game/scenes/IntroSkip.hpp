#pragma once
#include "engine/core/Sequence.hpp"

namespace rudire {

class DialogControl;
class SceneControl;

// "IntroSkip": behind a black screen, the world as the intro would have left it, then the
// picture clears and the player gets control.
engine::Sequence IntroSkip(SceneControl& director, DialogControl& dc);

}  // namespace rudire
