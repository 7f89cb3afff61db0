#pragma once
#include "engine/core/Sequence.hpp"

namespace rudire {

class DialogControl;
class SceneControl;

// The night's opening, run by the director as "IntroScene": Rudire asleep, the noises, the fall
// from her chair, her warnings, the gift set down and untied, and the hand-back.
engine::Sequence IntroScene(SceneControl& director, DialogControl& dc);

}  // namespace rudire
