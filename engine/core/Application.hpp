#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The game's log: stderr, an optional file, and listeners (the trace, tests).
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    using Listener = std::function<void(LogLevel, std::string_view)>;
    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    static void SetFile(const std::filesystem::path& path);
    static void SetEchoToStderr(bool on);

private:
    static void Write(LogLevel level, std::string_view message);
};

class Application {
public:
    static void Quit();
    static bool quitRequested();
    static bool isEditor() { return false; }
    static const std::string& persistentDataPath();

    // $XDG_DATA_HOME/rudire, else $HOME/.local/share/rudire, each only when it is an absolute
    // path; nothing when neither is. A command line may override it.
    static std::optional<std::filesystem::path> DefaultDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& path);
    static void ResetQuit();

    // The latest write of the game's data that failed, and why; empty once a later one succeeds.
    static void SetUnsaved(std::string why);
    static const std::string& unsaved();
};

}  // namespace engine
