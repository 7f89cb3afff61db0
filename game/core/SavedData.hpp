#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"

namespace rudire {

// The settings that outlive a run, as the settings file holds them.
struct SavedData {
    float GlobalMouseSensitivity = 0;
    float GlobalAmbientVol = 0;
    float GlobalSoundVol = 0;
    bool xGameComplete = false;
};

// What reading a settings file found wrong.
struct SavedDataReport {
    // Why the bytes are no SavedData record at all; empty when they are one.
    std::string notOurs;
    // The members of a record that were missing, of the wrong type or not finite, and members
    // that do not belong.
    std::vector<std::string> problems;
};

// The record takes about two hundred bytes; a file far larger is not ours.
inline constexpr std::size_t kSavedDataMaxBytes = 64 * 1024;

// The settings file: directly in the persistent data folder.
inline std::filesystem::path SavedDataPath() {
    return engine::Application::persistentDataPath() + "/GameData.dat";
}

// The file's bytes: one SavedData record in the binary serialisation format.
std::vector<std::uint8_t> EncodeSavedData(const SavedData& data);

// Reads a settings file into data member by member: each good member replaces its value, a bad
// one leaves it as it was, so one damaged value does not cost the others. Nothing changes when
// the bytes are not a record of ours.
SavedDataReport DecodeSavedData(std::span<const std::uint8_t> bytes, SavedData& data);

}  // namespace rudire
