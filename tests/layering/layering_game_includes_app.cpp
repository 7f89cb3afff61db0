// Must not compile: the game layer knows nothing of the app layer built on it.
#include "app/Autoplay.hpp"
