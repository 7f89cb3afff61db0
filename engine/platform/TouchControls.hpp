#pragma once
// The on-screen controls of touch devices: a movement stick on the left half of the screen, a
// look area on the right half, and buttons over the look area. Positions are normalised screen
// coordinates (0..1 across and down, origin top left); sizes are kept in screen heights so that
// round controls stay round on any screen.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/ui/Widgets.hpp"

namespace engine {

// What a finger does from the moment it lands until it is lifted.
enum class TouchRole { None, Stick, Look, Run, Crouch, Interact, Pause, Skip, Pointer };

// The key a finger in this role holds down.
std::optional<KeyCode> KeyOf(TouchRole role);

// One control to draw. A circle fills the ellipse inscribed in its rectangle, which is round on
// the screen; later shapes draw on top.
struct TouchShape {
    enum class Kind { Circle, Box };
    Kind kind = Kind::Circle;
    TouchRole role = TouchRole::None;
    Rect rect;
    bool pressed = false;
};

class TouchControls {
public:
    // Screen width over height.
    void SetAspect(float aspect);
    // While the cursor is free (the menus) a new finger is the pointer and nothing is drawn.
    void SetPointerMode(bool on) { pointerMode_ = on; }
    // The skip is there only while the scene offers it (see TouchButton); a finger where an
    // absent button would be looks around instead.
    void SetOffered(std::set<TouchRole> roles) { offered_ = std::move(roles); }

    TouchRole FingerDown(int64_t finger, Vector2 at);
    void FingerMotion(int64_t finger, Vector2 at);
    // The role the finger had; None for a finger never seen.
    TouchRole FingerUp(int64_t finger);
    // Forgets every finger, as when the window loses the screen.
    void LiftAll() { fingers_.clear(); }

    // The movement stick's axes, −1..1 each with +y up; zero without a stick finger.
    Vector2 stick() const;
    // The look fingers' travel since the previous call, in normalised screen units.
    Vector2 TakeLook();
    // Where the pointer finger is, while one is down.
    std::optional<Vector2> pointer() const;

    // Shown once a touch has been seen, hidden again when the mouse or keyboard is used.
    bool shown() const { return shown_; }
    void Hide() { shown_ = false; }
    std::vector<TouchShape> Shapes() const;

private:
    struct Finger {
        TouchRole role;
        Vector2 start;
        Vector2 at;
    };

    TouchRole RoleAt(Vector2 at) const;
    bool Holds(TouchRole role) const;
    const Finger* FirstWith(TouchRole role) const;
    Vector2 StickOffset(const Finger& finger) const;
    Rect Square(Vector2 centre, float size) const;
    void AddStick(std::vector<TouchShape>& shapes) const;

    float aspect_ = 16.0f / 9.0f;
    bool pointerMode_ = false;
    bool shown_ = false;
    std::map<int64_t, Finger> fingers_;
    std::set<TouchRole> offered_;
    Vector2 look_{0, 0};
};

}  // namespace engine
