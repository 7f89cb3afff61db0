#pragma once
#include "engine/core/Sequence.hpp"

namespace rudire {

class DialogControl;
class SceneControl;

// "EndingScene": the closet opens on the intruder, the two conversations, his departure, and the
// night recorded as completed before it starts over.
engine::Sequence EndingScene(SceneControl& director, DialogControl& dc);

}  // namespace rudire
