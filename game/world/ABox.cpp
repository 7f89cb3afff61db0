#include "game/world/ABox.hpp"
