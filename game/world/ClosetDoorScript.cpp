#include "game/world/ClosetDoorScript.hpp"
