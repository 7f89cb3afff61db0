#pragma once
#include "app/JsonLine.hpp"

namespace engine {
class Engine;
}

namespace rudire::app {

// The fields of a "state" line: what the scene shows after a frame. Fields whose owner is not in
// the scene are left out.
void AddStateFields(JsonLine& line, engine::Engine& engine);

}  // namespace rudire::app
