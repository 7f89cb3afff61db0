#pragma once
// Input scripts: one event per line, "SECONDS VERB ARGS", sorted by time, '#' starts a comment.
// SECONDS is unscaled time since the first frame; an event acts in the first frame whose start is
// at or after it.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.hpp"

namespace rudire::app {

// What a script may hold besides times up to kMaxSeconds: a stick's full deflection on the movement
// axes, ten thousand pixels of mouse travel a frame on the look axes, and at most 64 MB.
inline constexpr double kMaxMoveAxis = 1;
inline constexpr double kMaxLookAxis = 1000;
inline constexpr std::size_t kMaxScriptBytes = 64u << 20;

enum class InputVerb { Down, Up, Tap, Axis, Pointer, Click };

struct InputEvent {
    double time = 0;
    InputVerb verb = InputVerb::Click;
    engine::KeyCode key = engine::KeyCode::Mouse0;
    engine::Axis axis = engine::Axis::Horizontal;
    float value = 0;
    engine::Vector2 pointer{0, 0};
};

// How far the axis may go in one frame: kMaxMoveAxis for the movement axes (a stick's
// deflection), kMaxLookAxis for the look axes (a mouse's travel).
double AxisLimit(engine::Axis axis);
// What a script's axis may hold: the limit and a rounding's worth beyond it. A direction's parts
// worked out in floats, as the bot walks, come out a bit over 1; a recording keeps them as the
// game read them, or its replay walks a hair's breadth off the night.
float AxisBound(engine::Axis axis);

// A line that cannot be read; the message starts with "SOURCE:LINE: ".
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `source` names the script in error messages. Both throw InputScriptError.
std::vector<InputEvent> ParseInputScript(std::string_view text, std::string_view source);
std::vector<InputEvent> LoadInputScript(const std::filesystem::path& path);
// One line of a script, without its newline, that reads back as the same event: the time to the
// microsecond, values as exactly as their floats hold them.
std::string FormatInputEvent(const InputEvent& event);

// Feeds the events to the engine, each in its frame.
class InputScript final : public engine::InputSource {
public:
    explicit InputScript(std::vector<InputEvent> events);

    const std::vector<InputEvent>& events() const { return events_; }

    void Poll(engine::InputSystem& input) override;

private:
    void Apply(const InputEvent& event);

    std::vector<InputEvent> events_;
    size_t next_ = 0;
    // Unscaled time at the previous poll, which is where the polled frame starts.
    double frameStart_ = 0;
    engine::ScriptedInput scripted_;
};

}  // namespace rudire::app
