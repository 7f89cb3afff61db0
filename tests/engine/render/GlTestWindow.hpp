#pragma once
// A window with a GL 3.3 core context for the tests that draw: a display, Xvfb, or SDL's
// offscreen driver on Mesa. Without one the calling test is skipped.
#include <memory>
#include <string>

#include "engine/platform/Window.hpp"

namespace rudire::test {

// Nothing when no window opens; call with GTEST_SKIP on an empty result. The renderer draws into
// the window, so a picture larger than 1280x720 needs a window as large.
std::unique_ptr<engine::Window> OpenTestWindow(std::string& why, int width = 1280,
                                               int height = 720);

}  // namespace rudire::test
