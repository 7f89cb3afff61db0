#pragma once
#include "engine/core/Sequence.hpp"

namespace rudire {

class DialogControl;
class SceneControl;

// "TimeOverGameOver": midnight; the intruder at the front door, the narration on a black screen,
// and the night starts over.
engine::Sequence TimeOverGameOver(SceneControl& director, DialogControl& dc);

}  // namespace rudire
