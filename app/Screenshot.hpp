#pragma once
// Saving the frame on screen as a PNG file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rudire::app {

// An RGB PNG of RGBA8 pixels, top row first; alpha is dropped, as a screen has none. The image
// data is zlib-wrapped but stored uncompressed: large files, no compression library.
std::vector<std::uint8_t> EncodePng(const std::vector<unsigned char>& rgba, int width, int height);

// Writes it atomically; false, with the reason in error, when that fails.
bool SaveScreenshot(const std::filesystem::path& path, const std::vector<unsigned char>& rgba,
                    int width, int height, std::string& error);

}  // namespace rudire::app
