/*
 * Checks how the window holds the mouse, when it refuses to open, and how it follows events, focus
 * and full screen. GrabFor is tested as a plain function of mode and focus. The GlWindow tests
 * need a real window: they queue SDL events with Push or SDL_PushEvent, and these take effect when
 * PumpEvents runs. Where no window can be opened, those tests are skipped.
 */
#include "engine/platform/Window.hpp"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/render/GlTestWindow.hpp"

namespace engine {
namespace {

TEST(WindowCursor, LockStatesHoldTheMouseOnlyWhileFocused) {
    struct Case {
        CursorLockMode mode;
        bool focused;
        CursorGrab grab;
    };
    // The grab's two flags stand for locked and confined, and at most one is set. Without focus
    // both are off, whatever the mode.
    const std::vector<Case> cases{
        {CursorLockMode::Locked, true, {true, false}},
        {CursorLockMode::Confined, true, {false, true}},
        {CursorLockMode::None, true, {false, false}},
        {CursorLockMode::Locked, false, {false, false}},
        {CursorLockMode::Confined, false, {false, false}},
    };
    for (const Case& c : cases) {
        // Packs the case into one number for the failure message: the mode times ten, plus 1 if
        // focused.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.focused);
        EXPECT_EQ(GrabFor(c.mode, c.focused), c.grab);
    }
}

// Where SDL can only fall back to its driver that draws nowhere, a window that needs a display
// says so before any GL driver loads; a screenshot's window opens what it can.
TEST(WindowDisplay, AWindowThatNeedsADisplayRefusesADriverThatShowsNothing) {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // Copied because setenv may invalidate the pointer getenv returned; from here on, before only
    // tells whether the variable was set.
    const std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    try {
        Window window(WindowConfig{.needsDisplay = true});
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    // Had no exception been thrown, error would still be empty and fail here.
    EXPECT_EQ(error, "no display to show it on");
    try {
        Window window(WindowConfig{.needsDisplay = false});
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    // Looks for the text at position 0 only, so it is a prefix test. If the second window had
    // opened, error would still hold the first message and fail as well.
    EXPECT_EQ(error.rfind("cannot open the window", 0), 0u)
        << "the dummy driver has no GL: " << error;
    // Put back so that later tests in this process open windows with the driver they were started
    // with. A variable that was unset is removed, not left empty.
    if (before) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

class GlWindow : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        window_ = rudire::test::OpenTestWindow(why);
        // Skipping in SetUp keeps the test body from running, so the tests use window_ without a
        // null check.
        if (!window_) GTEST_SKIP() << "no window here: " << why;
    }

    void Push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        // Marks the event as this window's own.
        e.window.windowID = SDL_GetWindowID(window_->handle());
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Window> window_;
};

TEST_F(GlWindow, OpensAtItsSizeWithACoreContext) {
    EXPECT_GT(window_->drawableWidth(), 0);
    EXPECT_GT(window_->drawableHeight(), 0);
    // epoxy packs the version as major * 10 + minor, so 33 is GL 3.3.
    EXPECT_GE(epoxy_gl_version(), 33);
    EXPECT_FALSE(epoxy_is_desktop_gl() == 0);
}

TEST_F(GlWindow, HandsEveryEventOnAndTracksFocusAndClose) {
    std::vector<Uint32> seen;
    window_->onEvent = [&](const SDL_Event& e) { seen.push_back(e.type); };
    window_->PumpEvents();
    // Drops the events that opening the window caused, so the counts below start from what the
    // test does.
    seen.clear();
    window_->Apply(false, CursorLockMode::Locked);
    Push(SDL_WINDOWEVENT_FOCUS_LOST);
    window_->PumpEvents();
    EXPECT_FALSE(window_->focused()) << "a window that loses focus frees the cursor";
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
    window_->PumpEvents();
    EXPECT_TRUE(window_->focused());
    EXPECT_FALSE(window_->closeRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window_->PumpEvents();
    EXPECT_TRUE(window_->closeRequested());
    // A lower bound, since the system may add window events of its own to the two pushed; the quit
    // is expected exactly once.
    EXPECT_GE(std::count(seen.begin(), seen.end(), Uint32{SDL_WINDOWEVENT}), 2);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), Uint32{SDL_QUIT}), 1);
}

TEST_F(GlWindow, FollowsTheFullScreenFlag) {
    window_->Apply(true, CursorLockMode::None);
    EXPECT_TRUE(window_->fullScreen());
    window_->Apply(false, CursorLockMode::None);
    EXPECT_FALSE(window_->fullScreen());
}

}  // namespace
}  // namespace engine
