#pragma once
// Pointer and touch input for the widgets of screen-space canvases, while the cursor is free.
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/Widgets.hpp"

namespace engine {

class Scene;

enum class WidgetKind { Button, Slider, Toggle };

// A widget that a press can reach, with the rectangle of its own graphic.
struct ClickableWidget {
    GameObject* object = nullptr;
    WidgetKind kind = WidgetKind::Button;
    Rect rect;
};

// The shown widgets of the scene's screen-space canvases that take presses, in draw order (the
// last is on top). A widget without a graphic of its own has no place on the screen and is left
// out.
std::vector<ClickableWidget> ShownClickables(const Scene& scene);

// The widget that takes a press at p. The topmost hit graphic decides, as the player sees it: a
// graphic that belongs to no widget (a panel, a picture) catches the press itself.
std::optional<ClickableWidget> WidgetAt(const Scene& scene, Vector2 p);

// Delivers the primary button to the widget under the pointer: a button clicks when pressed and
// released on it, a toggle flips the same way, a slider follows the pointer while held. Nothing
// reaches the widgets while the cursor is locked.
class EventSystem final : public Cloneable<EventSystem> {
public:
    void Update() override;

private:
    void Press(Vector2 p);
    void Drag(Vector2 p) const;
    void Release(Vector2 p);

    std::optional<WidgetKind> pressedKind_;
    Ref<GameObject> pressed_;
};

}  // namespace engine
