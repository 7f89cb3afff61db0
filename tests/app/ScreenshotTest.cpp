#include "app/Screenshot.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/app/JsonShape.hpp"
#include "tests/support/FileText.hpp"
#include "tests/support/TempFolder.hpp"

namespace rudire::app {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::uint32_t Big32(const Bytes& b, size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Reads back what EncodePng writes: chunks in order, stored deflate blocks, filter 0 rows.
struct DecodedPng {
    std::vector<std::string> chunks;
    int width = 0;
    int height = 0;
    int blocks = 0;
    Bytes rgb;
};

DecodedPng Decode(const Bytes& png) {
    DecodedPng out;
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 8),
              (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    Bytes z;
    for (size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t n = Big32(png, at);
        const std::string type(png.begin() + at + 4, png.begin() + at + 8);
        out.chunks.push_back(type);
        const Bytes data(png.begin() + at + 8, png.begin() + at + 8 + n);
        if (type == "IHDR") {
            out.width = static_cast<int>(Big32(data, 0));
            out.height = static_cast<int>(Big32(data, 4));
            EXPECT_EQ(Bytes(data.begin() + 8, data.end()), (Bytes{8, 2, 0, 0, 0}));
        }
        if (type == "IDAT") z.insert(z.end(), data.begin(), data.end());
        at += 12 + n;
    }
    Bytes raw;
    for (size_t at = 2; at + 4 < z.size();) {
        const size_t len = z[at + 1] | (z[at + 2] << 8);
        EXPECT_EQ(len ^ 0xFFFF, static_cast<size_t>(z[at + 3] | (z[at + 4] << 8)));
        raw.insert(raw.end(), z.begin() + at + 5, z.begin() + at + 5 + len);
        const bool last = z[at] & 1;
        at += 5 + len;
        ++out.blocks;
        if (last) break;
    }
    const size_t row = 1 + static_cast<size_t>(out.width) * 3;
    for (size_t y = 0; y < static_cast<size_t>(out.height); ++y) {
        EXPECT_EQ(raw.at(y * row), 0) << "filter of row " << y;
        out.rgb.insert(out.rgb.end(), raw.begin() + y * row + 1, raw.begin() + (y + 1) * row);
    }
    return out;
}

TEST(Screenshot, EncodesATinyImageByteForByte) {
    // Checked against an independent zlib and CRC implementation.
    const Bytes expected{
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7b,
        0x40, 0xe8, 0xdd, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x01, 0x01, 0x07,
        0x00, 0xf8, 0xff, 0x00, 0xff, 0x00, 0x00, 0x00, 0x80, 0xff, 0x08, 0x00, 0x02, 0x7f, 0xd5,
        0x70, 0x6e, 0xaa, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    EXPECT_EQ(EncodePng({255, 0, 0, 255, 0, 128, 255, 10}, 2, 1), expected);
}

TEST(Screenshot, LargeImagesSpanSeveralBlocksAndKeepEveryPixel) {
    const int w = 200, h = 150;
    std::vector<unsigned char> rgba;
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), {static_cast<unsigned char>(i), static_cast<unsigned char>(i / w),
                                 static_cast<unsigned char>(i * 7), 255});
    const DecodedPng png = Decode(EncodePng(rgba, w, h));
    EXPECT_EQ(png.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(png.width, w);
    EXPECT_EQ(png.height, h);
    EXPECT_EQ(png.blocks, 2) << "90150 bytes of rows in blocks of at most 65535";
    ASSERT_EQ(png.rgb.size(), static_cast<size_t>(w * h * 3));
    for (int i = 0; i < w * h; ++i) {
        ASSERT_EQ(png.rgb[i * 3], rgba[i * 4]) << i;
        ASSERT_EQ(png.rgb[i * 3 + 1], rgba[i * 4 + 1]) << i;
        ASSERT_EQ(png.rgb[i * 3 + 2], rgba[i * 4 + 2]) << i;
    }
}

TEST(Screenshot, RefusesPixelsThatDoNotMatchTheSizeAndReportsUnwritableFiles) {
    EXPECT_THROW(EncodePng({1, 2, 3}, 1, 1), std::invalid_argument);
    EXPECT_THROW(EncodePng({}, 0, 0), std::invalid_argument);
    std::string error;
    EXPECT_FALSE(SaveScreenshot("/nonexistent-folder/shot.png", {0, 0, 0, 255}, 1, 1, error));
    EXPECT_FALSE(error.empty());
}

// The real binary under whatever display there is (CI: Xvfb with Mesa's software renderer),
// shooting the night's start at a given time.
class GlScreenshot : public testing::Test {
protected:
    // Runs rudire --screenshot; false when there is no window to shoot in.
    bool Shoot(double seconds) {
        const fs::path shot = dir_ / "shot.png", trace = dir_ / "t.jsonl", err = dir_ / "err";
        // The GL driver's own allocations would fail a sanitizer build's leak check; see
        // GlTestWindow.cpp.
        const std::string command = "ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 " +
                                    std::string(RUDIRE_BINARY) + " --screenshot " + shot.string() +
                                    " --at " + std::to_string(seconds) + " --trace " +
                                    trace.string() + " --data-dir " + (dir_ / "data").string() +
                                    " 2>" + err.string() + " </dev/null";
        const int status = std::system(command.c_str());
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const std::string errors = test::FileText(err);
        if (code == 1 && errors.find("no window") != std::string::npos) return false;
        EXPECT_EQ(code, 0) << errors;
        const std::string file = test::FileText(shot);
        png_ = Decode(Bytes(file.begin(), file.end()));
        for (const test::Json& line : test::ParseJsonLines(test::FileText(trace)))
            if (line["type"].string == "state") state_ = line;
        return true;
    }

    // Pixels not black, counted per channel.
    size_t Lit() const {
        size_t lit = 0;
        for (std::uint8_t v : png_.rgb)
            lit += v > 16 ? 1 : 0;
        return lit;
    }

    // Something should show when the fade is not full or the menu is up.
    bool StateShowsAPicture() const {
        return state_["menu"].boolean || state_["FadeValue"].number < 0.99;
    }

    test::TempFolder dir_;
    DecodedPng png_;
    test::Json state_;
};

// The night starts faded out, then the title fades in over the hallway: each shot must agree
// with what the game reports at its frame, black while the fade is full, a picture after.
TEST_F(GlScreenshot, ShotsAgreeWithTheStateTheGameReports) {
    for (const int seconds : {2, 6}) {
        SCOPED_TRACE(seconds);
        if (!Shoot(seconds)) GTEST_SKIP() << "no window here";
        EXPECT_EQ(png_.width, 1280);
        EXPECT_EQ(png_.height, 720);
        // Frame 60 s starts at s seconds; the state line after it is the run's last.
        EXPECT_EQ(state_["f"].number, 60 * seconds + 1);
        if (StateShowsAPicture()) {
            EXPECT_GT(Lit(), png_.rgb.size() / 200) << "blank";
        } else {
            EXPECT_EQ(Lit(), 0u);
        }
    }
}

}  // namespace
}  // namespace rudire::app
