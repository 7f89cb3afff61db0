/*
 * Holds the log and the few facts that the whole program shares: the quit request, the data folder
 * and the last failed save. Each log call goes to stderr, then the file, then the listeners. Both
 * states are built on first use, so they work however early they are called.
 */
#include "engine/core/Application.hpp"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>

namespace engine {

namespace {
struct LogState {
    std::map<int, Debug::Listener> listeners;
    int nextId = 1;
    std::ofstream file;
    bool echo = true;
};

LogState& Logs() {
    static LogState state;
    return state;
}

// The data folder is worked out once, at the first call to any Application method that uses this
// state; later changes to the environment have no effect.
struct AppState {
    bool quit = false;
    std::string dataPath;
    std::string unsaved;
};

AppState& App() {
    // Without a home the runner refuses to start; a test or tool gets a scratch folder.
    static AppState state{
        false,
        Application::DefaultDataPath()
            .value_or(std::filesystem::temp_directory_path() / "rudire")
            .string(),
        {}};
    return state;
}

// The XDG rules ignore a relative path.
std::optional<std::filesystem::path> AbsoluteFolder(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}
}  // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& s = Logs();
    if (s.echo) std::cerr << Prefix(level) << message << '\n';
    // endl flushes each line, so the file keeps what was logged before a crash.
    if (s.file.is_open()) s.file << Prefix(level) << message << std::endl;
    // Copy: a listener may remove itself.
    auto listeners = s.listeners;
    for (auto& [id, listener] : listeners) listener(level, message);
}

int Debug::AddListener(Listener listener) {
    LogState& s = Logs();
    // Returns the id just used, then moves on, so ids stay unique.
    s.listeners.emplace(s.nextId, std::move(listener));
    return s.nextId++;
}

void Debug::RemoveListener(int id) { Logs().listeners.erase(id); }

void Debug::SetFile(const std::filesystem::path& path) {
    LogState& s = Logs();
    // An empty path therefore just ends file logging.
    s.file.close();
    if (path.empty()) return;
    std::error_code ec;
    // The error is not checked here, because a folder that can't be made shows up as a failed open
    // below.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Truncates, so the file holds only the lines since this call.
    s.file.open(path, std::ios::out | std::ios::trunc);
    if (!s.file) std::cerr << "warning: cannot write the log file " << path << '\n';
}

void Debug::SetEchoToStderr(bool on) { Logs().echo = on; }

// Only raises a flag: nothing stops until a caller reads quitRequested.
void Application::Quit() { App().quit = true; }
bool Application::quitRequested() { return App().quit; }
void Application::ResetQuit() { App().quit = false; }
const std::string& Application::persistentDataPath() { return App().dataPath; }

void Application::SetPersistentDataPath(const std::filesystem::path& path) {
    App().dataPath = path.string();
}

std::optional<std::filesystem::path> Application::DefaultDataPath() {
    // With XDG_DATA_HOME=data, a relative path, and HOME=/home/me the result is
    // /home/me/.local/share/rudire.
    if (auto xdg = AbsoluteFolder("XDG_DATA_HOME")) return *xdg / "rudire";
    if (auto home = AbsoluteFolder("HOME")) return *home / ".local/share/rudire";
    return std::nullopt;
}

void Application::SetUnsaved(std::string why) { App().unsaved = std::move(why); }
const std::string& Application::unsaved() { return App().unsaved; }

}  // namespace engine
