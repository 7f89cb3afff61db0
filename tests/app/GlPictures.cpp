/*
 * Opens a GL test window, renders scenes into it and copies frames back into Pictures that tests
 * can measure or save. The constructor settles the frame size and whether files are kept. Take
 * reads whatever Render drew last, and both need open() to be true, since the renderer exists only
 * with a window.
 */
#include "tests/app/GlPictures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/Screenshot.hpp"
#include "tests/engine/render/GlTestWindow.hpp"

namespace rudire::test {

// Maps the region to the picture's own size, so at 320 wide a region with x 140 and width 1000
// covers columns 35 to 284. Alpha is left out, and an empty region gives 0.
float Picture::Brightness(const engine::Rect& r, const Picture* other) const {
    double sum = 0;
    long n = 0;
    const int x0 = static_cast<int>(r.x / 1280 * width);
    const int x1 = static_cast<int>((r.x + r.width) / 1280 * width);
    const int y0 = static_cast<int>(r.y / 720 * height);
    const int y1 = static_cast<int>((r.y + r.height) / 720 * height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t at = (static_cast<size_t>(y) * width + x) * 4 + c;
                // The same index serves both pictures, so the other must have the same dimensions.
                sum += other ? std::abs(rgba[at] - other->rgba[at]) : rgba[at];
                ++n;
            }
    return n ? static_cast<float>(sum / n / 255) : 0;
}

GlPictures::GlPictures(std::string& why) {
    window_ = OpenTestWindow(why);
    if (!window_) return;
    renderer_ = std::make_unique<engine::GlRenderer>();
    if (const char* dir = std::getenv("RUDIRE_SHOTS_DIR")) {
        out_ = dir;
        width_ = 1280;
        height_ = 720;
    }
}

void GlPictures::Render(engine::Scene& scene, int qualityLevel,
                        const std::vector<engine::TouchShape>& touchControls) {
    renderer_->Render(scene, width_, height_, qualityLevel, touchControls);
}

Picture GlPictures::Take(const std::string& name) const {
    Picture p{renderer_->ReadPixels(), width_, height_};
    if (!name.empty()) Save(name, p);
    return p;
}

// At half size, each pixel the mean of four: the PNG writer does not compress, and these go
// into the repository.
void GlPictures::Save(const std::string& name, const Picture& p) const {
    if (!saving()) return;
    const int w = p.width / 2, h = p.height / 2;
    std::vector<unsigned char> half(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum +=
                            p.rgba[((static_cast<size_t>(y) * 2 + dy) * p.width + x * 2 + dx) * 4 +
                                   c];
                // Four bytes sum to at most 1020, so the mean fits a byte again.
                half[(static_cast<size_t>(y) * w + x) * 4 + c] =
                    static_cast<unsigned char>(sum / 4);
            }
    std::string error;
    // A failed write fails the running test but lets it go on.
    EXPECT_TRUE(app::SaveScreenshot(out_ / (name + ".png"), half, w, h, error)) << error;
}

}  // namespace rudire::test
