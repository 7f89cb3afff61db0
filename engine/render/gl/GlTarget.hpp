#pragma once
#include <epoxy/gl.h>

namespace engine {

// An offscreen picture: a colour texture and a depth buffer behind one framebuffer. Its rows run
// bottom to top, as GL draws them.
class GlTarget {
public:
    GlTarget();
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // Reallocates only when the size changes.
    void Resize(int width, int height);

    GLuint framebuffer() const { return framebuffer_; }
    GLuint texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Set once a camera has drawn into it: a mirror refreshed every few frames shows nothing
    // until then.
    bool drawn = false;

private:
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
