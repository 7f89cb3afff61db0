#include "app/InputRecorder.hpp"

#include <algorithm>

#include "app/InputScript.hpp"
#include "engine/core/Engine.hpp"

namespace rudire::app {

namespace {

void Write(std::ostream& out, const InputEvent& event) {
    out << FormatInputEvent(event) << '\n';
}

InputEvent EventAt(double time, InputVerb verb) {
    InputEvent event;
    event.time = time;
    event.verb = verb;
    return event;
}

}  // namespace

InputRecorder::InputRecorder(std::ostream& out, std::string_view header) : out_(out) {
    out_ << header;
}

void InputRecorder::Poll(engine::InputSystem& input) {
    const double start = frameStart_;
    frameStart_ = engine::Engine::Current().unscaledTime();
    for (size_t k = 0; k < held_.size(); ++k)
        RecordKey(input, static_cast<engine::KeyCode>(k), start);
    for (size_t a = 0; a < axes_.size(); ++a)
        RecordAxis(input, static_cast<engine::Axis>(a), start);
    RecordPointer(input, start);
    out_.flush();
}

// A key may go down and up within one frame, in either order; the frame's flags with the held
// state before and after tell which, and the replay's presses and releases repeat it.
void InputRecorder::RecordKey(engine::InputSystem& input, engine::KeyCode key, double time) {
    bool& held = held_[static_cast<size_t>(key)];
    const bool down = input.GetKeyDown(key), up = input.GetKeyUp(key), now = input.GetKey(key);
    std::vector<InputVerb> verbs;
    if (down && up) {
        verbs = held ? std::vector{InputVerb::Up, InputVerb::Down}
                     : std::vector{InputVerb::Down, InputVerb::Up};
        if (now != (verbs.back() == InputVerb::Down))
            verbs.push_back(now ? InputVerb::Down : InputVerb::Up);
    } else if (down) {
        verbs = {InputVerb::Down};
    } else if (up) {
        verbs = {InputVerb::Up};
    }
    for (InputVerb verb : verbs) {
        InputEvent event = EventAt(time, verb);
        event.key = key;
        Write(out_, event);
    }
    held = now;
}

// A value beyond what a script may hold is written at the bound; within it, as it is.
void InputRecorder::RecordAxis(engine::InputSystem& input, engine::Axis axis, double time) {
    const float bound = AxisBound(axis);
    const float value = std::clamp(input.GetAxis(axis), -bound, bound);
    float& last = axes_[static_cast<size_t>(axis)];
    if (value == last) return;
    last = value;
    InputEvent event = EventAt(time, InputVerb::Axis);
    event.axis = axis;
    event.value = value;
    Write(out_, event);
}

void InputRecorder::RecordPointer(engine::InputSystem& input, double time) {
    const engine::Vector2 pointer =
        glm::clamp(input.pointer(), engine::Vector2{0, 0},
                   engine::Vector2{engine::kPointerWidth, engine::kPointerHeight});
    if (pointer == pointer_) return;
    pointer_ = pointer;
    InputEvent event = EventAt(time, InputVerb::Pointer);
    event.pointer = pointer;
    Write(out_, event);
}

}  // namespace rudire::app
