/*
 * Builds screen widgets as components on new child objects and returns references, so that the
 * caller can finish setting them up or hang more under them. New objects come from Child, which
 * takes the scene from the parent; a button is put together from the image and text helpers.
 */
#include "content/CanvasParts.hpp"

#include <utility>

#include "engine/core/Scene.hpp"

namespace rudire::content {

engine::GameObject& Child(engine::GameObject& parent, std::string name) {
    return parent.scene().CreateObject(std::move(name), &parent.transform());
}

engine::Image& AddImage(engine::GameObject& parent, std::string name, engine::Rect rect,
                        engine::Color color) {
    auto& image = Child(parent, std::move(name)).AddComponent<engine::Image>();
    image.rect = rect;
    image.color = color;
    return image;
}

engine::Text& AddText(engine::GameObject& parent, std::string name, engine::Rect rect,
                      std::string text, int size) {
    auto& widget = Child(parent, std::move(name)).AddComponent<engine::Text>();
    widget.rect = rect;
    widget.text = std::move(text);
    widget.fontSize = size;
    return widget;
}

engine::Button& AddButton(engine::GameObject& parent, std::string name, engine::Rect rect,
                          std::string label) {
    engine::Image& image = AddImage(parent, std::move(name), rect, kButtonColor);
    // The label hangs under the image yet takes the same rect, so the centred text lands in the
    // middle of the button.
    engine::Text& text = AddText(image.gameObject(), "Text", rect, std::move(label));
    text.alignment = engine::TextAnchor::MiddleCenter;
    // Otherwise the label, lying over the image, could take the pointer in place of the button.
    text.raycastTarget = false;
    return image.gameObject().AddComponent<engine::Button>();
}

void Anchor(engine::GameObject& object, engine::Vector2 point) {
    object.AddComponent<engine::ScreenAnchor>().point = point;
}

engine::GameObject& AddScreen(engine::GameObject& parent, std::string name, bool shown) {
    engine::GameObject& screen = Child(parent, std::move(name));
    screen.SetActive(shown);
    return screen;
}

}  // namespace rudire::content
