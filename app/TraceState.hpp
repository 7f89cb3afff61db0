#pragma once
#include <vector>

#include "app/JsonLine.hpp"

namespace engine {
class Engine;
}

namespace rudire {
class RoomsMainScript;
}

namespace rudire::app {

// The fields of a "state" line: what the scene shows after a frame. Fields whose owner is not in
// the scene are left out.
void AddStateFields(JsonLine& line, engine::Engine& engine);

// The "widgets" of a "ui" line: the shown widgets that the pointer can press, in draw order.
std::vector<JsonLine> ShownWidgets(engine::Engine& engine);

// The fields of a "puzzle" line: each room's effect by room index, the visiting order and the
// rejected attempts.
void AddPuzzleFields(JsonLine& line, const RoomsMainScript& rms);

}  // namespace rudire::app
