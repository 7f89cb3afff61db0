/*
 * Turns the settings into a serialised class record and back. Decoding first judges the record as
 * a whole, where a refusal fills notOurs and leaves the caller's data alone, and then takes the
 * members singly, where each refusal adds to problems. Members are looked up by name, so the names
 * in EncodeSavedData and DecodeSavedData must agree.
 */
#include "game/core/SavedData.hpp"

#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/platform/BinaryFormatter.hpp"

namespace rudire {

namespace {

constexpr std::string_view kClassName = "SavedData";
// Written with the record but not compared when reading.
constexpr std::string_view kLibraryName =
    "Rudire, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
// A new field needs this count, the number in the message below, an entry in EncodeSavedData and a
// Take call.
constexpr std::size_t kMemberCount = 4;

// A non-finite volume or sensitivity would silence or freeze the game for good.
template <class T>
std::optional<std::string> TakeMember(const engine::ClassRecord& record, const std::string& name,
                                      T& out) {
    const engine::ClassMember* member = record.Find(name);
    if (!member) return "member " + name + " is missing";
    // The stored type must match exactly: a double is not converted for a float field.
    const T* value = std::get_if<T>(&member->value);
    if (!value) return "member " + name + " has the wrong type";
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(*value)) return "member " + name + " is not a finite number";
    }
    out = *value;
    return std::nullopt;
}

template <class T>
void Take(const engine::ClassRecord& record, const std::string& name, T& out,
          SavedDataReport& report) {
    if (auto problem = TakeMember(record, name, out)) report.problems.push_back(*problem);
}

}  // namespace

std::vector<std::uint8_t> EncodeSavedData(const SavedData& data) {
    const engine::ClassRecord record{std::string(kClassName),
                                     {{"GlobalMouseSensitivity", data.GlobalMouseSensitivity},
                                      {"GlobalAmbientVol", data.GlobalAmbientVol},
                                      {"GlobalSoundVol", data.GlobalSoundVol},
                                      {"xGameComplete", data.xGameComplete}}};
    return engine::BinaryFormatter::Serialize(record, kLibraryName);
}

SavedDataReport DecodeSavedData(std::span<const std::uint8_t> bytes, SavedData& data) {
    SavedDataReport report;
    const auto record = engine::BinaryFormatter::Deserialize(bytes, report.notOurs);
    if (!record) return report;
    if (record->className != kClassName) {
        report.notOurs = "it holds a " + record->className + ", not a SavedData";
        return report;
    }
    Take(*record, "GlobalMouseSensitivity", data.GlobalMouseSensitivity, report);
    Take(*record, "GlobalAmbientVol", data.GlobalAmbientVol, report);
    Take(*record, "GlobalSoundVol", data.GlobalSoundVol, report);
    Take(*record, "xGameComplete", data.xGameComplete, report);
    // Looking up by name cannot notice extra members, so the count does: a record of five that
    // includes our four loads all four and still reports a problem.
    if (record->members.size() != kMemberCount) {
        report.problems.push_back("it has " + std::to_string(record->members.size()) +
                                  " members, not 4");
    }
    return report;
}

}  // namespace rudire
