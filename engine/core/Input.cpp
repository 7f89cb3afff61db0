/*
 * Turns what input sources report into one frame's key, axis and pointer state. BeginFrame clears
 * the per-frame values and polls the sources in the order they were added; they call back into
 * Press, Release, AddAxis and SetPointer. ScriptedInput is such a source, queueing key events
 * until its next Poll, and the static Input and Cursor functions use the current engine's state.
 */
#include "engine/core/Input.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"

namespace engine {

namespace {
// Indexed by KeyCode value, so the names must stay in the enum's order.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kKeyNames{
    "Escape", "X", "LeftControl", "LeftShift", "Mouse0"};
}

Vector2 PointerSpace(Vector2 screenPixels) {
    const Vector2 reference{kPointerWidth, kPointerHeight};
    if (screenPixels.x <= 0 || screenPixels.y <= 0) return reference;
    // The smaller ratio makes the reference fit: 1024x768 gives min(0.8, 1.07) = 0.8, hence a
    // space of 1280x960. The max below keeps rounding from leaving a side under the reference.
    const float scale = std::min(screenPixels.x / reference.x, screenPixels.y / reference.y);
    return glm::max(screenPixels / scale, reference);
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

std::string_view KeyName(KeyCode key) { return kKeyNames[static_cast<size_t>(key)]; }

std::optional<Axis> AxisFromName(std::string_view name) {
    if (name == "Horizontal") return Axis::Horizontal;
    if (name == "Vertical") return Axis::Vertical;
    if (name == "Mouse X" || name == "MouseX") return Axis::MouseX;
    if (name == "Mouse Y" || name == "MouseY") return Axis::MouseY;
    return std::nullopt;
}

void InputSystem::AddSource(InputSource& source) { sources_.push_back(&source); }
// Sources are not owned, so one must be removed before it is destroyed.
void InputSystem::RemoveSource(InputSource& source) { std::erase(sources_, &source); }

void InputSystem::BeginFrame() {
    // held_ is left alone: a key stays held across frames until a source releases it.
    down_.fill(false);
    up_.fill(false);
    axes_.fill(0.0f);
    for (InputSource* s : sources_) s->Poll(*this);
}

void InputSystem::Press(KeyCode key) {
    // A repeated press is ignored, so down_ marks only the frame in which the key goes down.
    if (held_[Index(key)]) return;
    held_[Index(key)] = true;
    down_[Index(key)] = true;
}

void InputSystem::Release(KeyCode key) {
    if (!held_[Index(key)]) return;
    held_[Index(key)] = false;
    // down_ is not cleared here, so a key pressed and released within one poll reads as both down
    // and up that frame, though not held.
    up_[Index(key)] = true;
}

// Values add up, so several sources can drive the same axis.
void InputSystem::AddAxis(Axis axis, float value) { axes_[static_cast<size_t>(axis)] += value; }
void InputSystem::SetPointer(Vector2 pointer) { pointer_ = pointer; }

void ScriptedInput::Hold(KeyCode key) { pending_.push_back({key, true}); }
void ScriptedInput::Release(KeyCode key) { pending_.push_back({key, false}); }

void ScriptedInput::Tap(KeyCode key) { pending_.push_back({key, true, true}); }

void ScriptedInput::SetAxis(Axis axis, float value) { axes_[static_cast<size_t>(axis)] = value; }
void ScriptedInput::SetPointer(Vector2 pointer) { pointer_ = pointer; }
void ScriptedInput::ClearAxes() { axes_.fill(0.0f); }

void ScriptedInput::Click(Vector2 pointer) {
    SetPointer(pointer);
    Tap(KeyCode::Mouse0);
}

void ScriptedInput::Poll(InputSystem& input) {
    // Taps from the previous frame come up before anything new goes down.
    std::vector<KeyCode> releases;
    // Emptied before the new events run, so a tap pressed in this poll waits in the member until
    // the next one: down in frame 5, up in frame 6.
    releases.swap(releaseNextFrame_);
    for (KeyCode k : releases) input.Release(k);
    std::vector<KeyEvent> events;
    events.swap(pending_);
    for (const KeyEvent& e : events) {
        if (e.down) {
            input.Press(e.key);
            // Queued only once down, or the release above would come first.
            if (e.tap) releaseNextFrame_.push_back(e.key);
        } else {
            input.Release(e.key);
        }
    }
    // Sent again on each poll, because BeginFrame zeroes the axes.
    for (size_t i = 0; i < axes_.size(); ++i) input.AddAxis(static_cast<Axis>(i), axes_[i]);
    // Until a pointer has been set, this source leaves the position to others.
    if (pointer_) input.SetPointer(*pointer_);
}

float Input::GetAxis(std::string_view name) {
    auto axis = AxisFromName(name);
    return axis ? Engine::Current().input().GetAxis(*axis) : 0.0f;
}

bool Input::GetKey(KeyCode key) { return Engine::Current().input().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return Engine::Current().input().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Engine::Current().input().GetKeyUp(key); }

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && GetKeyDown(KeyCode::Mouse0);
}

bool Input::GetMouseButtonUp(int button) { return button == 0 && GetKeyUp(KeyCode::Mouse0); }

bool Input::GetButtonDown(std::string_view name) {
    constexpr std::string_view prefix = "KeyCode.";
    if (!name.starts_with(prefix)) return false;
    // "KeyCode.Mouse0" is looked up as "Mouse0"; an unknown key name yields false.
    auto key = KeyFromName(name.substr(prefix.size()));
    return key && GetKeyDown(*key);
}

Vector2 Input::mousePosition() { return Engine::Current().input().pointer(); }
Vector2 Input::pointerSpace() { return Engine::Current().input().pointerSpace(); }

CursorLockMode Cursor::lockState() { return Engine::Current().input().lockState; }
void Cursor::SetLockState(CursorLockMode mode) { Engine::Current().input().lockState = mode; }

}  // namespace engine
