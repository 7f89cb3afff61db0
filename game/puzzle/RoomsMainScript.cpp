#include "game/puzzle/RoomsMainScript.hpp"
