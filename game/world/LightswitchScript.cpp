#include "game/world/LightswitchScript.hpp"
