#pragma once
// Whole-file reads and crash-safe replacement of small data files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Files {
public:
    static bool Exists(const std::filesystem::path& path);

    // The whole regular file; nothing, with the reason in error, when it cannot be read or holds
    // more than maxBytes.
    static std::optional<std::vector<std::uint8_t>> ReadAll(const std::filesystem::path& path,
                                                            std::size_t maxBytes,
                                                            std::string& error);

    // Writes a temporary file in the same folder, flushes it to the disk and renames it over
    // path, so that a crash leaves either the old file or the new one, never neither. Returns
    // false, with the reason in error, when that fails; path is then untouched.
    // The replacement keeps the replaced file's permissions.
    static bool ReplaceAtomically(const std::filesystem::path& path,
                                  std::span<const std::uint8_t> bytes, std::string& error);

    // Removes the temporary that a replacement of path killed half-way leaves behind; true when
    // there was one.
    static bool RemoveLeftoverTemporary(const std::filesystem::path& path);

    // Renames path to path.bad, or path.bad.2 and on when that is taken, never over an earlier
    // one. Returns the new name; nothing, with the reason in error, when that fails.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                                          std::string& error);
};

}  // namespace engine
