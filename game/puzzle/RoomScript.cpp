#include "game/puzzle/RoomScript.hpp"
