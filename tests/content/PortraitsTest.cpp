/*
 * Checks the painted sprites by reading their raw four-byte pixels. The portraits must be opaque
 * throughout, differ from each other and darken in shadow, while the star is probed at chosen
 * angles for its outline.
 */
#include "content/Portraits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace rudire::content {
namespace {

// Averages the three colour bytes of each pixel, skipping alpha, on a scale from 0 to 1. A single
// pixel of 255, 0, 0 gives 255 / (1 * 3 * 255), about 0.33. The texture must have pixels, or the
// division is 0 by 0.
double MeanBrightness(const engine::Sprite& sprite) {
    const auto& px = sprite.texture->pixels;
    double sum = 0;
    for (size_t i = 0; i < px.size(); i += 4)
        sum += px[i] + px[i + 1] + px[i + 2];
    return sum / (px.size() / 4 * 3 * 255.0);
}

TEST(Portraits, ArePaintedOpaqueAndTellTheSpeakersApart) {
    const auto rudire = MakeRudirePortrait();
    const auto guy = MakeGuyPortrait(false);
    const auto dark = MakeGuyPortrait(true);
    for (const auto* p : {rudire.get(), guy.get(), dark.get()}) {
        ASSERT_TRUE(p->texture);
        EXPECT_EQ(p->texture->pixels.size(),
                  static_cast<size_t>(p->texture->width * p->texture->height * 4));
        // Alpha is the fourth byte of each pixel. The assertion ends the test at the first bad one
        // instead of reporting thousands.
        for (size_t i = 3; i < p->texture->pixels.size(); i += 4)
            ASSERT_EQ(p->texture->pixels[i], 255) << p->name;
    }
    EXPECT_NE(rudire->texture->pixels, guy->texture->pixels);
    // In shadow he is much darker.
    EXPECT_LT(MeanBrightness(*dark), MeanBrightness(*guy) * 0.5);
}

// The completion star is a star, not a square: opaque along its five points, clear between
// them at the same distance from its centre, and clear in the corners.
TEST(Portraits, TheCompletionStarHasFivePoints) {
    const auto star = MakeCompleteStar();
    ASSERT_TRUE(star->texture);
    const engine::Texture& t = *star->texture;
    // Samples alpha at a turn and radius about a centre 0.55 of the way down the rows; turn 0
    // points toward row 0. For 0.2 turns at radius 0.4 the sample lies near 0.88 of the width and
    // 0.43 of the height.
    const auto alpha = [&t](float turns, float radius) {
        const float angle = turns * 2 * 3.14159265f;
        const int x = static_cast<int>((0.5f + std::sin(angle) * radius) * t.width);
        const int y = static_cast<int>((0.55f - std::cos(angle) * radius) * t.height);
        return t.pixels[static_cast<size_t>(y * t.width + x) * 4 + 3];
    };
    EXPECT_EQ(alpha(0, 0), 255);
    for (int point = 0; point < 5; ++point) {
        SCOPED_TRACE(point);
        EXPECT_EQ(alpha(point / 5.0f, 0.4f), 255);
        // Half a step past each point falls in the notch: after point 0 that is 0.1 turns, or 36
        // degrees.
        EXPECT_EQ(alpha((point + 0.5f) / 5.0f, 0.4f), 0);
    }
    for (const auto& [x, y] : {std::pair{0, 0}, {t.width - 1, 0}, {0, t.height - 1}})
        EXPECT_EQ(t.pixels[static_cast<size_t>(y * t.width + x) * 4 + 3], 0);
}

}  // namespace
}  // namespace rudire::content
