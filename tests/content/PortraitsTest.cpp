/*
 * Compares the painted portraits by their raw pixels: four bytes each, opaque throughout,
 * different for the two speakers, and less than half as bright for the dark variant.
 */
#include "content/Portraits.hpp"

#include <gtest/gtest.h>

namespace rudire::content {
namespace {

double MeanBrightness(const engine::Sprite& sprite) {
    const auto& px = sprite.texture->pixels;
    double sum = 0;
    for (size_t i = 0; i < px.size(); i += 4)
        sum += px[i] + px[i + 1] + px[i + 2];
    // Three of every four bytes are summed, so the mean lies between 0 and 1: one pixel of 255, 0,
    // 0 gives a third.
    return sum / (px.size() / 4 * 3 * 255.0);
}

TEST(Portraits, ArePaintedOpaqueAndTellTheSpeakersApart) {
    const auto rudire = MakeRudirePortrait();
    const auto guy = MakeGuyPortrait(false);
    const auto dark = MakeGuyPortrait(true);
    for (const auto* p : {rudire.get(), guy.get(), dark.get()}) {
        // Stops here on a null texture, which the next lines would dereference.
        ASSERT_TRUE(p->texture);
        EXPECT_EQ(p->texture->pixels.size(),
                  static_cast<size_t>(p->texture->width * p->texture->height * 4));
        for (size_t i = 3; i < p->texture->pixels.size(); i += 4)
            ASSERT_EQ(p->texture->pixels[i], 255) << p->name;
    }
    EXPECT_NE(rudire->texture->pixels, guy->texture->pixels);
    // In shadow he is much darker.
    EXPECT_LT(MeanBrightness(*dark), MeanBrightness(*guy) * 0.5);
}

}  // namespace
}  // namespace rudire::content
