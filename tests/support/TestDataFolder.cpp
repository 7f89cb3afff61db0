/*
 * Swaps one application-wide path, so nested instances must end in reverse order.
 */
#include "tests/support/TestDataFolder.hpp"

#include "engine/core/Application.hpp"

namespace rudire::test {

TestDataFolder::TestDataFolder() : previous_(engine::Application::persistentDataPath()) {
    engine::Application::SetPersistentDataPath(path_);
}

// temp_ deletes the folder only after this body.
TestDataFolder::~TestDataFolder() {
    engine::Application::SetPersistentDataPath(previous_);
}

}  // namespace rudire::test
