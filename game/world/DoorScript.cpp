#include "game/world/DoorScript.hpp"
