/*
 * Turns script text into timed input events, writes events back as text, and feeds them to the
 * engine frame by frame. ParseInputScript wraps each line in a LineReader, which ReadEvent
 * consumes word by word; whatever it cannot accept is thrown as an InputScriptError naming source
 * and line. Parsing refuses times that go backwards, and Poll relies on that order, since it walks
 * the list with a single forward index and stops at the first event not yet due. Reading and
 * writing share one verb table, so a written verb is spelled as it is read.
 */
#include "app/InputScript.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/Options.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Files.hpp"

namespace rudire::app {

namespace {

// Frame times are floats summed in double; a frame that starts this little before an event's
// time still counts as starting at it.
constexpr double kTimeSlack = 1e-6;
// Far above a float's rounding of a unit vector's part, far below a step anyone would notice.
constexpr double kAxisRounding = 1e-5;

// The stream's default six significant digits, enough for error messages; values written to a
// script go through Shortest.
std::string Format(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The shortest text that reads back as the same float.
std::string Shortest(float v) {
    char text[32];
    // The longest results, such as -1.17549435e-38, fit the buffer with room to spare, so ec goes
    // unchecked. No terminator is written, hence the string is built up to end.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    return std::string(text, end);
}

// True only when the whole word is the number: "1.5x" stops before the end and fails, and so does
// "+1", as from_chars takes no leading plus.
template <class T>
bool Parse(const std::string& word, T& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc{} && ptr == end;
}

class LineReader {
public:
    LineReader(std::string_view source, int number, std::string_view line)
        : source_(source), number_(number) {
        // Without a '#', find gives npos and substr keeps the whole line. Splitting on whitespace
        // also drops the carriage return of a Windows line ending.
        std::istringstream words{std::string(line.substr(0, line.find('#')))};
        for (std::string w; words >> w;)
            words_.push_back(w);
    }

    bool empty() const { return words_.empty(); }

    [[noreturn]] void Fail(const std::string& message) const {
        throw InputScriptError(std::string(source_) + ":" + std::to_string(number_) + ": " +
                               message);
    }

    // The reference stays good while later words are read, because words_ does not change after
    // construction.
    const std::string& Word(std::string_view what) {
        if (next_ == words_.size()) Fail("missing " + std::string(what));
        return words_[next_++];
    }

    double Number(std::string_view what) {
        const std::string& word = Word(what);
        double value = 0;
        // from_chars accepts "inf" and "nan", which would slip through the callers' range checks
        // or upset them, so they are refused here.
        if (!Parse(word, value) || !std::isfinite(value)) {
            Fail("bad number '" + word + "' for " + std::string(what));
        }
        return value;
    }

    // The number just read, as the float nearest its text rather than rounded twice through a
    // double, so that a recorded value comes back exactly.
    float LastAsFloat() const {
        // Call only after Number has succeeded, so that next_ - 1 is a word known to parse. One
        // too small for a float leaves the 0 in place.
        float value = 0;
        Parse(words_[next_ - 1], value);
        return value;
    }

    void End() const {
        if (next_ != words_.size()) Fail("unexpected '" + words_[next_] + "'");
    }

private:
    // Borrowed, so the reader must not outlive the caller's source name; ParseInputScript keeps
    // each reader for one line only.
    std::string_view source_;
    int number_;
    std::vector<std::string> words_;
    size_t next_ = 0;
};

constexpr std::pair<std::string_view, InputVerb> kVerbs[] = {
    {"down", InputVerb::Down}, {"up", InputVerb::Up},           {"tap", InputVerb::Tap},
    {"axis", InputVerb::Axis}, {"pointer", InputVerb::Pointer}, {"click", InputVerb::Click}};

// The script's axis names, in the order of engine::Axis.
constexpr std::string_view kAxisNames[] = {"Horizontal", "Vertical", "MouseX", "MouseY"};

InputVerb Verb(LineReader& line) {
    const std::string& word = line.Word("verb");
    for (const auto& [name, verb] : kVerbs)
        if (name == word) return verb;
    line.Fail("unknown verb '" + word + "' (down, up, tap, axis, pointer, click)");
}

engine::KeyCode Key(LineReader& line) {
    const std::string& word = line.Word("key");
    auto key = engine::KeyFromName(word);
    if (!key) line.Fail("unknown key '" + word + "' (Escape, X, LeftControl, LeftShift, Mouse0)");
    return *key;
}

engine::Axis AxisName(LineReader& line) {
    const std::string& word = line.Word("axis");
    auto axis = engine::AxisFromName(word);
    if (!axis) line.Fail("unknown axis '" + word + "' (Horizontal, Vertical, MouseX, MouseY)");
    return *axis;
}

float Coordinate(LineReader& line, std::string_view what, float size) {
    const double v = line.Number(what);
    // Both edges are accepted, matching the inclusive range InputRecorder clamps to.
    if (v < 0 || v > size) {
        line.Fail(std::string(what) + " " + Format(v) + " is off the 1280x720 screen");
    }
    return line.LastAsFloat();
}

float AxisValue(LineReader& line, engine::Axis axis) {
    const double v = line.Number("axis value");
    const double limit = AxisLimit(axis);
    // The check allows the rounding margin while the message names the plain limit: 1.000001
    // passes on a movement axis, 1.001 does not.
    if (std::abs(v) > AxisBound(axis)) {
        line.Fail("axis value " + Format(v) + " is out of range: -" + Format(limit) + " to " +
                  Format(limit));
    }
    return line.LastAsFloat();
}

InputEvent ReadEvent(LineReader& line) {
    InputEvent event;
    event.time = line.Number("seconds");
    if (event.time < 0) line.Fail("time must not be negative");
    if (event.time > kMaxSeconds) {
        line.Fail("time " + Format(event.time) + " is past the longest run, " +
                  Format(kMaxSeconds) + " seconds");
    }
    event.verb = Verb(line);
    switch (event.verb) {
        case InputVerb::Down:
        case InputVerb::Up:
        case InputVerb::Tap:
            event.key = Key(line);
            break;
        case InputVerb::Axis:
            event.axis = AxisName(line);
            event.value = AxisValue(line, event.axis);
            break;
        case InputVerb::Pointer:
            event.pointer.x = Coordinate(line, "x", engine::kPointerWidth);
            event.pointer.y = Coordinate(line, "y", engine::kPointerHeight);
            break;
        case InputVerb::Click:
            break;
    }
    // Leftover words are an error, so "5 click 640 360" fails at '640' rather than clicking
    // somewhere unexpected.
    line.End();
    return event;
}

}  // namespace

double AxisLimit(engine::Axis axis) {
    const bool look = axis == engine::Axis::MouseX || axis == engine::Axis::MouseY;
    return look ? kMaxLookAxis : kMaxMoveAxis;
}

// 1 becomes about 1.00001 and 1000 about 1000.01. InputRecorder clamps to this same bound, so what
// it writes can be read back.
float AxisBound(engine::Axis axis) {
    return static_cast<float>(AxisLimit(axis) * (1 + kAxisRounding));
}

std::vector<InputEvent> ParseInputScript(std::string_view text, std::string_view source) {
    std::vector<InputEvent> events;
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string text_line; std::getline(lines, text_line);) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the file.
        LineReader line(source, ++number, text_line);
        if (line.empty()) continue;
        InputEvent event = ReadEvent(line);
        // Equal times are allowed and keep their order in the file, which a key going up and down
        // within one frame needs.
        if (!events.empty() && event.time < events.back().time) {
            line.Fail("time " + Format(event.time) + " is before the previous event's " +
                      Format(events.back().time));
        }
        events.push_back(event);
    }
    return events;
}

std::vector<InputEvent> LoadInputScript(const std::filesystem::path& path) {
    std::string error;
    const auto bytes = engine::Files::ReadAll(path, kMaxScriptBytes, error);
    if (!bytes)
        throw InputScriptError("cannot read the input script " + path.string() + ": " + error);
    return ParseInputScript(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
        path.string());
}

std::string FormatInputEvent(const InputEvent& event) {
    char time[32];
    // Rounding may put the time up to half a microsecond after its frame's start: 0.01666667 is
    // written as 0.016667. kTimeSlack in Poll is wider than that, so the event still acts in its
    // own frame.
    std::snprintf(time, sizeof time, "%.6f", event.time);
    std::string line = std::string(time) + " ";
    for (const auto& [name, verb] : kVerbs)
        if (verb == event.verb) line += name;
    switch (event.verb) {
        case InputVerb::Down:
        case InputVerb::Up:
        case InputVerb::Tap:
            return line + " " + std::string(engine::KeyName(event.key));
        case InputVerb::Axis:
            // Indexed by the enum's value, so kAxisNames must change along with engine::Axis.
            return line + " " + std::string(kAxisNames[static_cast<size_t>(event.axis)]) + " " +
                   Shortest(event.value);
        case InputVerb::Pointer:
            return line + " " + Shortest(event.pointer.x) + " " + Shortest(event.pointer.y);
        case InputVerb::Click:
            break;
    }
    return line;
}

InputScript::InputScript(std::vector<InputEvent> events) : events_(std::move(events)) {}

// If successive polls read 0.02, 0.04 and 0.06, their frames start at 0, 0.02 and 0.04, and an
// event at 0.03 acts on the third. All events due by then are applied in one poll, so a long frame
// delays events but drops none.
void InputScript::Poll(engine::InputSystem& input) {
    const double start = frameStart_;
    frameStart_ = engine::Engine::Current().unscaledTime();
    for (; next_ < events_.size() && events_[next_].time <= start + kTimeSlack; ++next_) {
        Apply(events_[next_]);
    }
    // Runs even when no event is due, and after the loop, so that this frame's events are part of
    // what is passed on.
    scripted_.Poll(input);
}

void InputScript::Apply(const InputEvent& event) {
    switch (event.verb) {
        case InputVerb::Down:
            scripted_.Hold(event.key);
            break;
        case InputVerb::Up:
            scripted_.Release(event.key);
            break;
        case InputVerb::Tap:
            scripted_.Tap(event.key);
            break;
        case InputVerb::Axis:
            scripted_.SetAxis(event.axis, event.value);
            break;
        case InputVerb::Pointer:
            scripted_.SetPointer(event.pointer);
            break;
        case InputVerb::Click:
            // A click carries no position, so a script that aims it puts a pointer event earlier.
            scripted_.Tap(engine::KeyCode::Mouse0);
            break;
    }
}

}  // namespace rudire::app
