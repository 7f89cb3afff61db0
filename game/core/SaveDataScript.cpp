/*
 * Carries four settings between the hub and a file on disk. Saving turns the hub's fields into a
 * SavedData, then a class record, then bytes that replace the file. Loading runs the other way,
 * and each stage can refuse with a reason, so the hub changes only after the whole record has
 * passed. Both directions need MainControl::MCtrl to be set, which MainControl::Awake does before
 * it calls DataLoad.
 */
#include "game/core/SaveDataScript.hpp"

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Application.hpp"
#include "engine/platform/BinaryFormatter.hpp"
#include "engine/platform/Files.hpp"
#include "game/core/MainControl.hpp"
#include "game/core/SavedData.hpp"

namespace rudire {

namespace {

// Written into the file and demanded again on reading, so a changed name makes existing files be
// refused.
constexpr std::string_view kClassName = "SavedData";
constexpr std::string_view kLibraryName =
    "Rudire, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
// Has to agree with the lists in ToRecord and FromRecord; the message about the member count
// spells the 4 out as well.
constexpr std::size_t kMemberCount = 4;
// The record takes about two hundred bytes; a file far larger is not ours.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

std::filesystem::path DataFilePath() {
    return engine::Application::persistentDataPath() + "/GameData.dat";
}

SavedData FromHub(const MainControl& hub) {
    // Filled by position, so the order must follow SavedData's fields. Swapping two of the floats
    // would still compile.
    return {hub.GlobalMouseSensitivity, hub.GlobalAmbientVol, hub.GlobalSoundVol,
            hub.xGameComplete};
}

void ToHub(const SavedData& data, MainControl& hub) {
    hub.GlobalMouseSensitivity = data.GlobalMouseSensitivity;
    hub.GlobalAmbientVol = data.GlobalAmbientVol;
    hub.GlobalSoundVol = data.GlobalSoundVol;
    hub.xGameComplete = data.xGameComplete;
}

// The names and value types here are the ones FromRecord asks for; change both together, or the
// next load refuses what was saved.
engine::ClassRecord ToRecord(const SavedData& data) {
    return {std::string(kClassName),
            {{"GlobalMouseSensitivity", data.GlobalMouseSensitivity},
             {"GlobalAmbientVol", data.GlobalAmbientVol},
             {"GlobalSoundVol", data.GlobalSoundVol},
             {"xGameComplete", data.xGameComplete}}};
}

// A non-finite volume or sensitivity would silence or freeze the game for good.
template <class T>
bool TakeMember(const engine::ClassRecord& record, const std::string& name, T& out,
                std::string& why) {
    const engine::ClassMember* member = record.Find(name);
    if (!member) {
        why = "member " + name + " is missing";
        return false;
    }
    // get_if yields null unless the variant holds exactly T, so an integer stored for a float is
    // refused, not converted.
    const T* value = std::get_if<T>(&member->value);
    if (!value) {
        why = "member " + name + " has the wrong type";
        return false;
    }
    // The bool member skips this check at compile time; for floats it stops both NaN and infinity.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(*value)) {
            why = "member " + name + " is not a finite number";
            return false;
        }
    }
    out = *value;
    return true;
}

std::optional<SavedData> FromRecord(const engine::ClassRecord& record, std::string& why) {
    if (record.className != kClassName) {
        why = "it holds a " + record.className + ", not a SavedData";
        return std::nullopt;
    }
    SavedData data;
    // The chain stops at the first failure, so the reason names that member. The partly filled
    // data is dropped.
    if (!TakeMember(record, "GlobalMouseSensitivity", data.GlobalMouseSensitivity, why) ||
        !TakeMember(record, "GlobalAmbientVol", data.GlobalAmbientVol, why) ||
        !TakeMember(record, "GlobalSoundVol", data.GlobalSoundVol, why) ||
        !TakeMember(record, "xGameComplete", data.xGameComplete, why)) {
        return std::nullopt;
    }
    // All four names have been found by now, so a different count means extra members, as in a
    // record of five.
    if (record.members.size() != kMemberCount) {
        why = "it has " + std::to_string(record.members.size()) + " members, not 4";
        return std::nullopt;
    }
    return data;
}

// Reads, decodes and checks in turn; the first stage to fail ends the load with its reason in why.
// Files over 65536 bytes are beyond the limit handed to ReadAll.
std::optional<SavedData> ReadSavedData(const std::filesystem::path& path, std::string& why) {
    const auto bytes = engine::Files::ReadAll(path, kMaxFileBytes, why);
    if (!bytes) return std::nullopt;
    const auto record = engine::BinaryFormatter::Deserialize(*bytes, why);
    if (!record) return std::nullopt;
    return FromRecord(*record, why);
}

}  // namespace

void SaveDataScript::DataSave() {
    engine::Debug::Log("Saving Data!");
    const std::filesystem::path path = DataFilePath();
    std::error_code ignored;  // A missing folder shows up as the write's own error.
    std::filesystem::create_directories(path.parent_path(), ignored);
    const auto bytes =
        engine::BinaryFormatter::Serialize(ToRecord(FromHub(*MainControl::MCtrl)), kLibraryName);
    std::string error;
    // A failed write is only logged, and the hub keeps its settings for the rest of the run.
    if (!engine::Files::ReplaceAtomically(path, bytes, error)) {
        engine::Debug::LogWarning("Settings not saved to " + path.string() + ": " + error);
    }
}

void SaveDataScript::DataLoad() {
    const std::filesystem::path path = DataFilePath();
    if (engine::Files::Exists(path)) {
        engine::Debug::Log("Load!");
        std::string why;
        if (const auto data = ReadSavedData(path, why)) {
            ToHub(*data, *MainControl::MCtrl);
        } else {
            engine::Debug::LogWarning("Settings file " + path.string() + " ignored (" + why +
                                      "); keeping the current settings");
        }
    }
    // Runs on every path: a first start creates the file from the hub's current settings, and a
    // refused file is replaced by them.
    DataSave();
}

}  // namespace rudire
