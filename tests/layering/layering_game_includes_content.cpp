// Must not compile: the game layer knows nothing of the content layer built on it.
#include "content/MainScene.hpp"
