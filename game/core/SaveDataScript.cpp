/*
 * Carries the player's settings between the hub and the settings file. Loading decodes the file
 * over the hub's current values and then saves at once, so a load also rewrites the file when it
 * can. Both directions go through MainControl::MCtrl, so the hub must have set it before either is
 * called, as MainControl::Awake does. Failures are logged, and the hub goes on with the settings
 * it has.
 */
#include "game/core/SaveDataScript.hpp"

#include <filesystem>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/platform/Files.hpp"
#include "game/core/MainControl.hpp"
#include "game/core/SavedData.hpp"

namespace rudire {

namespace {

// The braces fill SavedData by position, so this order must follow its fields; two swapped floats
// would still compile.
SavedData FromHub(const MainControl& hub) {
    return {hub.GlobalMouseSensitivity, hub.GlobalAmbientVol, hub.GlobalSoundVol,
            hub.xGameComplete};
}

void ToHub(const SavedData& data, MainControl& hub) {
    hub.GlobalMouseSensitivity = data.GlobalMouseSensitivity;
    hub.GlobalAmbientVol = data.GlobalAmbientVol;
    hub.GlobalSoundVol = data.GlobalSoundVol;
    hub.xGameComplete = data.xGameComplete;
}

// Parts "a" and "b" give "a; b", and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : "; ") + part;
    return out;
}

// The user's file under our name is kept under another, so that the save does not destroy it.
// A folder stays where it is; the save then fails and says so.
void SetAside(const std::filesystem::path& path, const std::string& why) {
    const std::string ignored = "Settings file " + path.string() + " ignored (" + why + "); ";
    std::error_code ec;
    // With ec passed, a failed check does not throw; it reads as "no folder" and MoveAside is
    // tried.
    if (std::filesystem::is_directory(path, ec)) {
        engine::Debug::LogWarning(ignored + "keeping the current settings");
        return;
    }
    std::string error;
    if (const auto aside = engine::Files::MoveAside(path, error)) {
        engine::Debug::LogWarning(ignored + "moved to " + aside->string() +
                                  "; keeping the current settings");
    } else {
        engine::Debug::LogWarning(ignored + error + "; keeping the current settings");
    }
}

void LoadFrom(const std::filesystem::path& path, MainControl& hub) {
    std::string why;
    const auto bytes = engine::Files::ReadAll(path, kSavedDataMaxBytes, why);
    if (!bytes) {
        SetAside(path, why);
        return;
    }
    // Starting from the hub's own values means a member that DecodeSavedData refuses goes back to
    // the hub unchanged.
    SavedData data = FromHub(hub);
    const SavedDataReport report = DecodeSavedData(*bytes, data);
    if (!report.notOurs.empty()) {
        SetAside(path, report.notOurs);
        return;
    }
    ToHub(data, hub);
    if (!report.problems.empty()) {
        engine::Debug::LogWarning("Settings file " + path.string() + " partly read (" +
                                  Joined(report.problems) + "); keeping the current value of " +
                                  "each bad member");
    }
}

}  // namespace

void SaveDataScript::DataSave() {
    engine::Debug::Log("Saving Data!");
    const std::filesystem::path path = SavedDataPath();
    std::error_code ignored;  // A missing folder shows up as the write's own error.
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::string error;
    if (!engine::Files::ReplaceAtomically(path, EncodeSavedData(FromHub(*MainControl::MCtrl)),
                                          error)) {
        const std::string message = "Settings not saved to " + path.string() + ": " + error;
        engine::Debug::LogWarning(message);
        engine::Application::SetUnsaved(message);
        return;
    }
    engine::Application::SetUnsaved({});
}

void SaveDataScript::DataLoad() {
    const std::filesystem::path path = SavedDataPath();
    if (engine::Files::RemoveLeftoverTemporary(path)) {
        engine::Debug::Log("Removed " + path.string() + ".tmp, left by a save that did not finish");
    }
    if (engine::Files::Exists(path)) {
        engine::Debug::Log("Load!");
        LoadFrom(path, *MainControl::MCtrl);
    }
    // Runs whatever happened above: with no file it writes one from the hub's values, and after a
    // partly read file it puts the current values in place of the bad members.
    DataSave();
}

}  // namespace rudire
