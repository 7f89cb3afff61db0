#include "game/puzzle/GiftScript.hpp"
