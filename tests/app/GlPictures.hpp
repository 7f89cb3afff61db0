#pragma once
// Frames of the real main scene drawn by the GL renderer for the tests that look at pictures.
// With RUDIRE_SHOTS_DIR set they are drawn at 1280x720 and the named ones written there as PNG
// files at half that size (the README's and docs' pictures come from these runs).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/gl/GlRenderer.hpp"
#include "engine/ui/Widgets.hpp"

namespace rudire::test {

// A read-back frame; regions are in the 1280x720 pointer space.
struct Picture {
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;

    // Mean over the region of the channels' mean, or of their difference to another picture.
    float Brightness(const engine::Rect& r, const Picture* other = nullptr) const;
    float Difference(const Picture& other, const engine::Rect& r) const {
        return Brightness(r, &other);
    }
};

class GlPictures {
public:
    // Empty `why` when a window opened; the caller skips its test otherwise.
    explicit GlPictures(std::string& why);
    bool open() const { return window_ != nullptr; }
    bool saving() const { return !out_.empty(); }

    void Render(engine::Scene& scene, int qualityLevel,
                const std::vector<engine::TouchShape>& touchControls = {});
    // The last frame rendered, kept under the name if it has one.
    Picture Take(const std::string& name = {}) const;
    // The scene as it stands, drawn now.
    Picture Draw(engine::Scene& scene, int qualityLevel, const std::string& name = {}) {
        Render(scene, qualityLevel);
        return Take(name);
    }
    // Keeps a picture under the name, when pictures are kept.
    void Save(const std::string& name, const Picture& p) const;

private:
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    std::filesystem::path out_;
    int width_ = 320;
    int height_ = 180;
};

}  // namespace rudire::test
