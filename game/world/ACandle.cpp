#include "game/world/ACandle.hpp"
