/*
 * Encodes RGBA pixels as a PNG in memory and writes it to disk in one atomic replacement.
 * EncodePng drops alpha and puts a filter byte before each row, wraps the rows in a zlib stream of
 * stored blocks, and frames header, image data and end marker as chunks. Each chunk closes with
 * its own CRC-32, while the zlib stream closes with an Adler-32 of the raw rows. Multi-byte
 * numbers are big-endian except for the block lengths inside the deflate data.
 */
#include "app/Screenshot.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

#include "engine/platform/Files.hpp"

namespace rudire::app {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The largest stored deflate block.
constexpr size_t kBlock = 65535;

// The table holds the remainder for each byte value and is built on the first call. Starting at an
// offset lets PutChunk checksum the tail of the buffer it is filling.
std::uint32_t Crc32(const Bytes& bytes, size_t from) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const Bytes& bytes) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : bytes) {
        // Reducing at each step keeps both sums below 65521, so each fits its 16-bit half of the
        // result. A single zero byte gives 0x00010001.
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void PutBig32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(Bytes& out, std::string_view type, const Bytes& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers type and data but not the length, so it starts here, after the length.
    const size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(out, start));
}

// Each row: filter type 0 (none), then the row's RGB.
Bytes Scanlines(const std::vector<unsigned char>& rgba, int width, int height) {
    Bytes raw;
    raw.reserve(static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * 3));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const size_t at = (static_cast<size_t>(y) * width + x) * 4;
            raw.insert(raw.end(), rgba.begin() + at, rgba.begin() + at + 3);
        }
    }
    return raw;
}

// Cuts the rows into blocks of at most 65535 bytes, the last one flagged 1. A 200 x 200 picture
// has 200 rows of 601 bytes, 120200 in all, stored as blocks of 65535 and 54665.
Bytes StoredZlib(const Bytes& raw) {
    Bytes z{0x78, 0x01};
    size_t at = 0;
    do {
        const size_t n = std::min(kBlock, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        const auto len = static_cast<std::uint16_t>(n);
        const auto nlen = static_cast<std::uint16_t>(~len);
        z.insert(z.end(), {static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(len >> 8),
                           static_cast<std::uint8_t>(nlen), static_cast<std::uint8_t>(nlen >> 8)});
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    PutBig32(z, Adler32(raw));
    return z;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const std::vector<unsigned char>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        throw std::invalid_argument("a PNG needs width x height RGBA pixels");
    }
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    // 8 bits per channel, colour type 2 (RGB), deflate, adaptive filtering, no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(Scanlines(rgba, width, height)));
    PutChunk(png, "IEND", {});
    return png;
}

bool SaveScreenshot(const std::filesystem::path& path, const std::vector<unsigned char>& rgba,
                    int width, int height, std::string& error) {
    return engine::Files::ReplaceAtomically(path, EncodePng(rgba, width, height), error);
}

}  // namespace rudire::app
