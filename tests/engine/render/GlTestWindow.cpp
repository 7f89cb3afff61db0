#include "tests/engine/render/GlTestWindow.hpp"

#include <stdexcept>
#include <string>

namespace rudire::test {

namespace {
bool gDriverLoaded = false;
}  // namespace

std::unique_ptr<engine::Window> OpenTestWindow(std::string& why, int width, int height) {
    try {
        engine::WindowConfig config;
        config.width = width;
        config.height = height;
        auto window = std::make_unique<engine::Window>(config);
        gDriverLoaded = true;
        return window;
    } catch (const std::runtime_error& e) {
        why = e.what();
        return nullptr;
    }
}

}  // namespace rudire::test

// Mesa's GL drivers keep allocations made at their first load for the rest of the process and
// unload themselves before the leak check, so their stacks cannot be told apart from ours. A
// sanitizer build skips the leak check in a test process that opened a GL window; the address
// and undefined-behaviour checks still run.
extern "C" int __lsan_is_turned_off() {
    return rudire::test::gDriverLoaded ? 1 : 0;
}
