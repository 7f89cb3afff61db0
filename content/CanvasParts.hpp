#pragma once
// Building blocks of the screen canvases, laid out in the 1280x720 pointer space.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Widgets.hpp"

namespace rudire::content {

// Text floating in the house, a millimetre to a canvas unit.
inline constexpr float kWorldTextScale = 0.001f;

inline constexpr engine::Color kButtonColor{0.15f, 0.15f, 0.15f, 0.9f};

engine::GameObject& Child(engine::GameObject& parent, std::string name);
engine::Image& AddImage(engine::GameObject& parent, std::string name, engine::Rect rect,
                        engine::Color color);
engine::Text& AddText(engine::GameObject& parent, std::string name, engine::Rect rect,
                      std::string text, int size = 24);
// A button: its image, the click, and its label as the first text among its children.
engine::Button& AddButton(engine::GameObject& parent, std::string name, engine::Rect rect,
                          std::string label);
// Keeps the object and what lies on it at that point of a screen of another shape (0..1 across
// and down), rather than in the middle.
void Anchor(engine::GameObject& object, engine::Vector2 point);
// An empty object grouping one screen's widgets, shown or hidden as a whole.
engine::GameObject& AddScreen(engine::GameObject& parent, std::string name, bool shown);

// The widget event calls the component's action for as long as the component lives.
template <class T, class... Args>
void Bind(engine::WidgetEvent<Args...>& event, T& target, void (T::*action)()) {
    event.AddListener([ref = engine::Ref<T>(target), action](Args...) {
        if (ref) (ref.get()->*action)();
    });
}

}  // namespace rudire::content
