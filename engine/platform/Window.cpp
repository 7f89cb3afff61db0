#include "engine/platform/Window.hpp"

#include <epoxy/gl.h>

#include <stdexcept>
#include <string_view>

namespace engine {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

void RequestCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Asked for with the depth buffer so that drivers pick 24 depth bits rather than 32: the
    // renderer's offscreen pictures have 24, and a frame drawn straight into the window must
    // resolve touching surfaces as they do.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// Whether the video driver SDL chose shows anything: without a display it falls back to ones
// that draw nowhere.
bool OnADisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    return name != "offscreen" && name != "dummy";
}

}  // namespace

CursorGrab GrabFor(CursorLockMode mode, bool focused) {
    if (!focused) return {};
    return {mode == CursorLockMode::Locked, mode == CursorLockMode::Confined};
}

Window::Window(const WindowConfig& config) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("cannot start the video system");
    if (config.needsDisplay && !OnADisplay()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no display to show it on");
    }
    RequestCoreContext();
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("cannot open the window");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || epoxy_gl_version() < 33) {
        if (context_) SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("no OpenGL 3.3 core context");
    }
    // Adaptive sync first; plain vsync where the driver has no late swaps.
    if (config.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    Apply(config.fullScreen, CursorLockMode::None);
}

Window::~Window() {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    // The context goes before the window it draws to, and the video system last.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closeRequested_ = true;
        if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window);
        if (onEvent) onEvent(event);
    }
}

void Window::HandleWindowEvent(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
    if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
    // With a Locked cursor, losing focus drops the grab and regaining it restores relative mode,
    // since lockState_ is kept meanwhile.
    ApplyGrab();
}

void Window::Apply(bool fullScreen, CursorLockMode lockState) {
    if (fullScreen != fullScreen_) {
        // Desktop full screen: no mode switch, so toggling is quick and keeps the desktop's size.
        // Tried once per change: a desktop that refuses is not asked again every frame.
        SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        fullScreen_ = fullScreen;
    }
    lockState_ = lockState;
    ApplyGrab();
}

void Window::ApplyGrab() {
    const CursorGrab grab = GrabFor(lockState_, focused_);
    if (grab == grab_) return;
    // Records what was asked for, whether or not SDL complied, so a refused grab is not retried
    // until the wanted one changes.
    grab_ = grab;
    SDL_SetRelativeMouseMode(grab.relative ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(window_, grab.confined ? SDL_TRUE : SDL_FALSE);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
