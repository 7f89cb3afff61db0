#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Sequence.hpp"

namespace rudire {

class CutsceneSteps;

// How a night gone wrong ends, told by the narrator on a black screen: the opening line, the
// thud with the cane's blow a quarter second into it, then what became of the intruder; the last
// click closes the box and a second later the night starts over.
engine::Sequence GameOverAftermath(CutsceneSteps& steps, std::string_view opening,
                                   std::string_view thud, std::vector<std::string_view> story);

}  // namespace rudire
