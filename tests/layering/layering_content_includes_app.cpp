// Must not compile: the content layer knows nothing of the app layer built on it.
#include "app/Runner.hpp"
