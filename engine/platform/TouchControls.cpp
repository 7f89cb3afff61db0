#include "engine/platform/TouchControls.hpp"

#include <array>

namespace engine {

namespace {

// A button's place: its centre's distance from the right edge and its height on the screen,
// and its size (diameter or side), all in screen heights; and whether it is always there or
// only while offered.
struct Place {
    TouchRole role;
    TouchShape::Kind kind;
    float fromRight;
    float y;
    float size;
    bool always;
};

constexpr std::array<Place, 5> kButtons{{
    {TouchRole::Interact, TouchShape::Kind::Circle, 0.17f, 0.78f, 0.20f, true},
    {TouchRole::Run, TouchShape::Kind::Circle, 0.42f, 0.84f, 0.14f, true},
    {TouchRole::Crouch, TouchShape::Kind::Circle, 0.17f, 0.53f, 0.14f, true},
    {TouchRole::Pause, TouchShape::Kind::Box, 0.07f, 0.07f, 0.10f, true},
    {TouchRole::Skip, TouchShape::Kind::Box, 0.19f, 0.07f, 0.10f, false},
}};

// A full stick deflection is this far from where the finger landed, in screen heights.
constexpr float kStickRadius = 0.13f;
constexpr float kKnobRadius = 0.055f;
// Where the stick waits for a finger: its centre's distance from the left edge, and its height.
constexpr float kStickRestFromLeft = 0.26f;
constexpr float kStickRestY = 0.74f;

bool Present(const Place& button, const std::set<TouchRole>& offered) {
    return button.always || offered.count(button.role) > 0;
}

// Dividing a length in screen heights by the aspect turns it into a fraction of the width: at
// aspect 2, 0.17 from the right is x = 1 - 0.085 = 0.915.
Vector2 CentreOf(const Place& button, float aspect) {
    return {1 - button.fromRight / aspect, button.y};
}

}  // namespace

std::optional<KeyCode> KeyOf(TouchRole role) {
    switch (role) {
        case TouchRole::Run:
            return KeyCode::LeftShift;
        case TouchRole::Crouch:
            return KeyCode::LeftControl;
        case TouchRole::Interact:
        case TouchRole::Pointer:
            return KeyCode::Mouse0;
        case TouchRole::Pause:
            return KeyCode::Escape;
        case TouchRole::Skip:
            return KeyCode::X;
        default:
            return std::nullopt;
    }
}

void TouchControls::SetAspect(float aspect) {
    // A zero or negative value keeps the old aspect, as other methods divide by it.
    if (aspect > 0) aspect_ = aspect;
}

TouchRole TouchControls::FingerDown(int64_t finger, Vector2 at) {
    shown_ = true;
    TouchRole role = pointerMode_ ? TouchRole::Pointer : RoleAt(at);
    // One finger steers and one points; further ones on the same task are ignored.
    if ((role == TouchRole::Stick || role == TouchRole::Pointer) && Holds(role))
        role = TouchRole::None;
    // An ignored finger is stored as well, so its motion and lift are known but do nothing. It
    // stays None even after the first finger lifts.
    fingers_[finger] = {role, at, at};
    return role;
}

void TouchControls::FingerMotion(int64_t finger, Vector2 at) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    // Travel adds up here rather than being read from the finger, so TakeLook still returns it
    // after the finger has lifted, and several look fingers add together.
    if (it->second.role == TouchRole::Look) look_ += at - it->second.at;
    it->second.at = at;
}

TouchRole TouchControls::FingerUp(int64_t finger) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return TouchRole::None;
    const TouchRole role = it->second.role;
    fingers_.erase(it);
    return role;
}

Vector2 TouchControls::stick() const {
    const Finger* finger = FirstWith(TouchRole::Stick);
    if (!finger) return {0, 0};
    // Full deflection has length 1 and screen y grows downwards: a finger 0.065 heights above its
    // landing point gives (0, 0.5).
    const Vector2 axes = StickOffset(*finger) / kStickRadius;
    return {axes.x, -axes.y};
}

Vector2 TouchControls::TakeLook() {
    const Vector2 look = look_;
    look_ = {0, 0};
    return look;
}

std::optional<Vector2> TouchControls::pointer() const {
    const Finger* finger = FirstWith(TouchRole::Pointer);
    return finger ? std::optional(finger->at) : std::nullopt;
}

std::vector<TouchShape> TouchControls::Shapes() const {
    std::vector<TouchShape> shapes;
    if (!shown_ || pointerMode_) return shapes;
    AddStick(shapes);
    for (const Place& b : kButtons) {
        if (!Present(b, offered_)) continue;
        shapes.push_back({b.kind, b.role, Square(CentreOf(b, aspect_), b.size), Holds(b.role)});
    }
    return shapes;
}

TouchRole TouchControls::RoleAt(Vector2 at) const {
    for (const Place& b : kButtons) {
        if (!Present(b, offered_)) continue;
        const Vector2 centre = CentreOf(b, aspect_);
        const Vector2 offset{(at.x - centre.x) * aspect_, at.y - centre.y};
        const bool hit = b.kind == TouchShape::Kind::Circle ? glm::length(offset) <= b.size / 2
                                                            : Square(centre, b.size).Contains(at);
        if (hit) return b.role;
    }
    return at.x < 0.5f ? TouchRole::Stick : TouchRole::Look;
}

bool TouchControls::Holds(TouchRole role) const {
    return FirstWith(role) != nullptr;
}

const TouchControls::Finger* TouchControls::FirstWith(TouchRole role) const {
    for (const auto& [id, finger] : fingers_)
        if (finger.role == role) return &finger;
    return nullptr;
}

// In screen heights, so the stick reaches as far across as down; a finger beyond the rim holds
// the stick at full deflection.
Vector2 TouchControls::StickOffset(const Finger& finger) const {
    const Vector2 offset{(finger.at.x - finger.start.x) * aspect_, finger.at.y - finger.start.y};
    const float length = glm::length(offset);
    return length > kStickRadius ? offset * (kStickRadius / length) : offset;
}

Rect TouchControls::Square(Vector2 centre, float size) const {
    // At aspect 2 a size of 0.2 becomes 0.1 wide and 0.2 high, which is square on the screen.
    return {centre.x - size / 2 / aspect_, centre.y - size / 2, size / aspect_, size};
}

void TouchControls::AddStick(std::vector<TouchShape>& shapes) const {
    const Finger* finger = FirstWith(TouchRole::Stick);
    // The base moves to where the finger landed and returns to its resting place afterwards. The
    // knob is pushed after the base so that it lies on top.
    const Vector2 centre =
        finger ? finger->start : Vector2{kStickRestFromLeft / aspect_, kStickRestY};
    const Vector2 knob = finger ? StickOffset(*finger) : Vector2{0, 0};
    const Vector2 knobCentre{centre.x + knob.x / aspect_, centre.y + knob.y};
    shapes.push_back({TouchShape::Kind::Circle, TouchRole::Stick, Square(centre, 2 * kStickRadius),
                      finger != nullptr});
    shapes.push_back({TouchShape::Kind::Circle, TouchRole::Stick,
                      Square(knobCentre, 2 * kKnobRadius), finger != nullptr});
}

}  // namespace engine
