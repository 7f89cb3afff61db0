// Feeds arbitrary bytes to the settings file reader: the binary formatter, then the game's checks
// of its record. Besides not crashing, whatever the formatter accepts must survive being written
// and read again unchanged, and whatever the game takes from a file must be usable settings that
// it writes and reads back as they are.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/platform/BinaryFormatter.hpp"
#include "game/core/SavedData.hpp"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

bool Same(const rudire::SavedData& a, const rudire::SavedData& b) {
    return a.GlobalMouseSensitivity == b.GlobalMouseSensitivity &&
           a.GlobalAmbientVol == b.GlobalAmbientVol && a.GlobalSoundVol == b.GlobalSoundVol &&
           a.xGameComplete == b.xGameComplete;
}

void CheckFormatter(std::span<const std::uint8_t> bytes) {
    std::string error;
    const auto record = engine::BinaryFormatter::Deserialize(bytes, error);
    if (!record) {
        Require(!error.empty());
        return;
    }
    const auto written = engine::BinaryFormatter::Serialize(*record, "L");
    const auto again = engine::BinaryFormatter::Deserialize(written, error);
    Require(again && engine::BinaryFormatter::Serialize(*again, "L") == written);
}

void CheckSettings(std::span<const std::uint8_t> bytes) {
    const rudire::SavedData before;
    rudire::SavedData data = before;
    const rudire::SavedDataReport report = rudire::DecodeSavedData(bytes, data);
    // A file that is not ours changes nothing; one that is gives finite values only.
    if (!report.notOurs.empty()) Require(report.problems.empty() && Same(data, before));
    Require(std::isfinite(data.GlobalMouseSensitivity) && std::isfinite(data.GlobalAmbientVol) &&
            std::isfinite(data.GlobalSoundVol));
    rudire::SavedData back;
    const rudire::SavedDataReport clean =
        rudire::DecodeSavedData(rudire::EncodeSavedData(data), back);
    Require(clean.notOurs.empty() && clean.problems.empty() && Same(back, data));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    CheckFormatter(bytes);
    CheckSettings(bytes);
    return 0;
}
