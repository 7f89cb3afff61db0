#pragma once
#include "engine/core/Sequence.hpp"

namespace rudire {

class DialogControl;
class SceneControl;

// "CaughtGameOver": the wrong gift; Rudire and the intruder face to face in its room, the
// narration, and the night starts over.
engine::Sequence CaughtGameOver(SceneControl& director, DialogControl& dc);

}  // namespace rudire
