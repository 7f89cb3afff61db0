#include "content/Portraits.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace rudire::content {

namespace {

using engine::Color;

// Width and height in pixels. Shapes are given as fractions of it, so the layout scales with this
// number.
constexpr int kSize = 128;

// A square picture painted shape by shape, later shapes over earlier ones.
class Painting {
public:
    // Starts as 128 * 128 * 4 = 65536 zero bytes, fully transparent until the backdrop covers it.
    explicit Painting(std::string name) : texture_(std::make_shared<engine::Texture>()) {
        texture_->name = std::move(name);
        texture_->width = kSize;
        texture_->height = kSize;
        texture_->pixels.assign(static_cast<size_t>(kSize * kSize) * 4, 0);
    }

    // Top to bottom, from one colour to the other.
    void Backdrop(Color top, Color bottom) {
        // Dividing by kSize - 1 makes the last row exactly the bottom colour.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                Put(x, y, engine::Lerp(top, bottom, static_cast<float>(y) / (kSize - 1)));
    }

    // An ellipse in 0..1 picture space, centred at (cx, cy) with radii (rx, ry).
    void Ellipse(float cx, float cy, float rx, float ry, Color c) {
        // Tests the centre of each pixel in the picture, so a shape reaching past the edge is
        // simply cut off. The radii must not be zero. A radius of 0.012 is about 1.5 pixels.
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float dx = ((x + 0.5f) / kSize - cx) / rx;
                const float dy = ((y + 0.5f) / kSize - cy) / ry;
                if (dx * dx + dy * dy <= 1) Put(x, y, c);
            }
        }
    }

    // A band between two heights, for the bonnet's brim and the shoulders.
    void Band(float top, float bottom, float left, float right, Color c) {
        // Edges are cut to whole pixels, with the end left out: 0.15 to 0.85 covers columns 19 to
        // 107. Unlike an ellipse, a band isn't clipped, so its edges must stay within 0..1.
        for (int y = static_cast<int>(top * kSize); y < static_cast<int>(bottom * kSize); ++y)
            for (int x = static_cast<int>(left * kSize); x < static_cast<int>(right * kSize); ++x)
                Put(x, y, c);
    }

    // A five-pointed star filling the picture, its first point up, its edges smoothed; the
    // rest of the picture stays clear.
    void Star(Color c) {
        constexpr int kSamples = 4;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                int inside = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        inside += InStar((x + (sx + 0.5f) / kSamples) / kSize,
                                         (y + (sy + 0.5f) / kSamples) / kSize);
                const float cover = static_cast<float>(inside) / (kSamples * kSamples);
                if (cover > 0) Put(x, y, {c.r, c.g, c.b, c.a * cover});
            }
        }
    }

    // The sprite holds the painting's own texture, so painting after this call would change it
    // too.
    engine::SpritePtr Done(std::string name) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = std::move(name);
        sprite->texture = texture_;
        return sprite;
    }

private:
    // Whether a point of 0..1 picture space lies inside the star: its distance from the centre
    // within the outline, which runs straight from each point to the notch between two.
    static bool InStar(float px, float py) {
        constexpr float kOuter = 0.5f, kInner = 0.2f, kTurn = 2 * 3.14159265f / 5;
        // The star's centre sits a little low, so that it fills the picture's height.
        const float dx = px - 0.5f, dy = py - 0.55f;
        const float r = std::sqrt(dx * dx + dy * dy);
        // Angle from straight up, folded into one half of one point.
        const float angle = std::fmod(std::atan2(dx, -dy) + 2 * kTurn * 5, kTurn);
        const float a = std::abs(angle - kTurn / 2) / (kTurn / 2);
        // Along the edge from the point (a = 1 at a point, 0 at a notch)...
        const engine::Vector2 tip{0, kOuter},
            notch{std::sin(kTurn / 2) * kInner, std::cos(kTurn / 2) * kInner};
        const engine::Vector2 dir{std::sin((1 - a) * kTurn / 2), std::cos((1 - a) * kTurn / 2)};
        // ...the outline's distance along the direction: where the ray meets the edge.
        const engine::Vector2 edge = notch - tip;
        const float cross = dir.x * edge.y - dir.y * edge.x;
        const float reach = (tip.x * edge.y - tip.y * edge.x) / cross;
        return r <= reach;
    }

    // Overwrites all four bytes, alpha included. Both x and y must lie in 0..127.
    void Put(int x, int y, Color c) {
        unsigned char* px = &texture_->pixels[static_cast<size_t>(y * kSize + x) * 4];
        const auto byte = [](float v) {
            return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        };
        px[0] = byte(c.r);
        px[1] = byte(c.g);
        px[2] = byte(c.b);
        px[3] = byte(c.a);
    }

    engine::TexturePtr texture_;
};

}  // namespace

engine::SpritePtr MakeRudirePortrait() {
    Painting p("RudirePortrait");
    p.Backdrop({0.45f, 0.38f, 0.3f, 1}, {0.22f, 0.18f, 0.15f, 1});
    p.Band(0.8f, 1.0f, 0.15f, 0.85f, {0.32f, 0.3f, 0.45f, 1});      // her dress
    p.Ellipse(0.5f, 0.36f, 0.33f, 0.3f, {0.95f, 0.93f, 0.88f, 1});  // bonnet
    p.Ellipse(0.5f, 0.5f, 0.24f, 0.28f, {0.93f, 0.8f, 0.7f, 1});    // face
    // Has to follow the face, which reaches up to 0.22 and would otherwise cover most of the hair.
    p.Ellipse(0.5f, 0.27f, 0.22f, 0.08f, {0.8f, 0.8f, 0.82f, 1});   // grey hair under the brim
    // From the largest ellipse to the smallest, so that rim, lens and pupil all remain visible.
    for (float x : {0.41f, 0.59f}) {
        p.Ellipse(x, 0.47f, 0.055f, 0.04f, {0.35f, 0.3f, 0.25f, 1});  // spectacles
        p.Ellipse(x, 0.47f, 0.035f, 0.025f, {0.9f, 0.92f, 0.95f, 1});
        p.Ellipse(x, 0.47f, 0.012f, 0.012f, {0.15f, 0.12f, 0.1f, 1});
    }
    p.Ellipse(0.5f, 0.63f, 0.07f, 0.018f, {0.65f, 0.4f, 0.38f, 1});  // a stern mouth
    return p.Done("RudirePortrait");
}

engine::SpritePtr MakeCompleteStar() {
    Painting p("CompleteStar");
    p.Star({1, 0.85f, 0.2f, 1});
    return p.Done("CompleteStar");
}

engine::SpritePtr MakeGuyPortrait(bool dark) {
    Painting p(dark ? "GuyPortraitDark" : "GuyPortraitNormal");
    const float light = dark ? 0.25f : 1;
    // Scales the colour but keeps it opaque. In the dark, the face's red drops from 140 to 35.
    const auto shade = [light](Color c) { return Color{c.r * light, c.g * light, c.b * light, 1}; };
    p.Backdrop(shade({0.25f, 0.3f, 0.38f, 1}), shade({0.08f, 0.1f, 0.14f, 1}));
    p.Band(0.78f, 1.0f, 0.1f, 0.9f, shade({0.12f, 0.13f, 0.16f, 1}));       // hoodie
    p.Ellipse(0.5f, 0.48f, 0.36f, 0.4f, shade({0.1f, 0.11f, 0.14f, 1}));    // hood
    p.Ellipse(0.5f, 0.53f, 0.22f, 0.27f, shade({0.55f, 0.42f, 0.35f, 1}));  // face
    // Left out of the shading, so that in the dark portrait the eyes shine out of a dim face.
    const Color eyes = dark ? Color{0.95f, 0.9f, 0.6f, 1} : Color{0.1f, 0.1f, 0.1f, 1};
    for (float x : {0.42f, 0.58f})
        p.Ellipse(x, 0.5f, 0.03f, 0.022f, eyes);
    p.Ellipse(0.5f, 0.66f, 0.06f, 0.015f, shade({0.35f, 0.22f, 0.2f, 1}));
    return p.Done(dark ? "GuyPortraitDark" : "GuyPortraitNormal");
}

}  // namespace rudire::content
