/*
 * Finds which widget lies under the pointer and turns the primary button into clicks, flips and
 * slider moves. Hit testing walks the object tree in draw order, takes the last graphic hit and
 * climbs from it to the nearest object with a widget. The event system remembers the object
 * pressed between frames: dragging needs it to be a slider, and releasing acts only if the same
 * object is found under the pointer again. Rectangles and pointer position are both in Input's
 * pointer space.
 */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"

namespace engine {

namespace {

// Calls fn on every shown object of a screen-space canvas, in draw order.
template <class F>
void VisitScreenObjects(const GameObject& go, bool onScreenCanvas, const F& fn) {
    if (!go.activeInHierarchy() || go.IsDestroyPending()) return;
    // A nested canvas replaces the state inherited from above for its own subtree, so a
    // world-space canvas inside a screen one is left out. The flag is passed by value, so siblings
    // keep theirs.
    if (const auto* canvas = go.GetComponent<Canvas>()) {
        // A switched-off canvas draws nothing of its own.
        onScreenCanvas = canvas->enabled() && canvas->renderMode == Canvas::RenderMode::ScreenSpace;
    }
    // The parent goes before its children, so what is visited later is drawn on top.
    if (onScreenCanvas) fn(go);
    for (const Transform* child : go.transform().children())
        VisitScreenObjects(child->gameObject(), onScreenCanvas, fn);
}

template <class F>
void VisitScreenObjects(const Scene& scene, const F& fn) {
    for (const auto& go : scene.objects())
        if (!go->transform().parent()) VisitScreenObjects(*go, false, fn);
}

// Asks only whether a widget is there, not whether it works now: a disabled button still owns hits
// on its label.
bool HasWidget(const GameObject& go) {
    return go.GetComponent<Button>() || go.GetComponent<Slider>() || go.GetComponent<Toggle>();
}

// The kind of press the object takes now, if any.
std::optional<WidgetKind> TakesPresses(const GameObject& go) {
    if (const auto* button = go.GetComponent<Button>();
        button && button->interactable && button->isActiveAndEnabled())
        return WidgetKind::Button;
    if (const auto* slider = go.GetComponent<Slider>(); slider && slider->isActiveAndEnabled())
        return WidgetKind::Slider;
    if (const auto* toggle = go.GetComponent<Toggle>(); toggle && toggle->isActiveAndEnabled())
        return WidgetKind::Toggle;
    return std::nullopt;
}

const Graphic* OwnGraphic(const GameObject& go) {
    return go.GetComponent<Graphic>();
}

// Whether the object is active is left to the visitor that calls this.
bool Catches(const Graphic& g, Vector2 p) {
    return g.enabled() && g.raycastTarget && ScreenRect(g, Input::pointerSpace()).Contains(p);
}

// A hit on a widget's label or handle is a hit on the widget.
const GameObject* WidgetOwning(const GameObject& hit) {
    for (const Transform* t = &hit.transform(); t; t = t->parent())
        if (HasWidget(t->gameObject())) return &t->gameObject();
    return nullptr;
}

bool PointerFree() {
    return Cursor::lockState() != CursorLockMode::Locked;
}

}  // namespace

std::vector<ClickableWidget> ShownClickables(const Scene& scene) {
    std::vector<ClickableWidget> widgets;
    VisitScreenObjects(scene, [&](const GameObject& go) {
        const auto kind = TakesPresses(go);
        const Graphic* graphic = OwnGraphic(go);
        if (kind && graphic)
            widgets.push_back(
                {const_cast<GameObject*>(&go), *kind, ScreenRect(*graphic, Input::pointerSpace())});
    });
    return widgets;
}

std::optional<ClickableWidget> WidgetAt(const Scene& scene, Vector2 p) {
    const GameObject* top = nullptr;
    VisitScreenObjects(scene, [&](const GameObject& go) {
        // Later hits overwrite earlier ones, which leaves the topmost.
        for (const Graphic* g : go.GetComponents<Graphic>())
            if (Catches(*g, p)) top = &go;
    });
    const GameObject* owner = top ? WidgetOwning(*top) : nullptr;
    if (!owner) return std::nullopt;
    const auto kind = TakesPresses(*owner);
    // A widget that takes no presses now still blocks what lies beneath it; the search does not go
    // on below.
    if (!kind) return std::nullopt;
    const Graphic* graphic = OwnGraphic(*owner);
    // A widget without its own graphic can be hit through a child's, and then gets an empty
    // rectangle.
    return ClickableWidget{const_cast<GameObject*>(owner), *kind,
                           graphic ? ScreenRect(*graphic, Input::pointerSpace()) : Rect{}};
}

void EventSystem::Update() {
    if (!PointerFree()) {
        // Forgetting the press keeps a release after unlocking from clicking a widget pressed
        // before.
        pressed_ = nullptr;
        return;
    }
    const Vector2 p = Input::mousePosition();
    // The order lets a slider follow the pointer in the frame it is pressed, and lets a press and
    // release in one frame still count as a click.
    if (Input::GetKeyDown(KeyCode::Mouse0)) Press(p);
    if (Input::GetKey(KeyCode::Mouse0)) Drag(p);
    if (Input::GetKeyUp(KeyCode::Mouse0)) Release(p);
}

void EventSystem::Press(Vector2 p) {
    const auto widget = WidgetAt(gameObject().scene(), p);
    pressed_ = widget ? widget->object : nullptr;
    pressedKind_ = widget ? std::optional(widget->kind) : std::nullopt;
}

// Does not test whether the pointer is still over the track, so a held slider follows it outside
// and stops at the ends.
void EventSystem::Drag(Vector2 p) const {
    if (!pressed_ || pressedKind_ != WidgetKind::Slider) return;
    auto* slider = pressed_->GetComponent<Slider>();
    const Graphic* track = OwnGraphic(*pressed_);
    if (!slider || !track) return;
    const Rect r = ScreenRect(*track, Input::pointerSpace());
    if (r.width <= 0) return;
    // On a track at x 100 and 200 wide, a pointer at 150 gives 0.25, which on a range of 0 to 10
    // asks for 2.5.
    const float along = std::clamp((p.x - r.x) / r.width, 0.0f, 1.0f);
    slider->SetValue(slider->minValue + (slider->maxValue - slider->minValue) * along);
}

void EventSystem::Release(Vector2 p) {
    // Copied and cleared before any listener runs, so the press is over whatever the listeners do.
    const Ref<GameObject> pressed = pressed_;
    pressed_ = nullptr;
    const auto widget = WidgetAt(gameObject().scene(), p);
    if (!pressed || !widget || widget->object != pressed.get()) return;
    if (widget->kind == WidgetKind::Button) {
        // Not null: WidgetAt has just reported this kind because the object has the component.
        // Sliders need nothing here, as Drag has already set them.
        pressed->GetComponent<Button>()->Click();
    } else if (widget->kind == WidgetKind::Toggle) {
        auto* toggle = pressed->GetComponent<Toggle>();
        toggle->SetIsOn(!toggle->isOn());
    }
}

}  // namespace engine
