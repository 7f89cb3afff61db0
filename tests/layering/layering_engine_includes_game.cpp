// Must not compile: the engine layer knows nothing of the game layer built on it.
#include "game/core/MainControl.hpp"
