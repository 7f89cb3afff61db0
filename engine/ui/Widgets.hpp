#pragma once
// The UI widget model: canvases and the widgets on them. Positions are rectangles laid out in
// 1280x720 (origin top left) for screen-space canvases, placed on screens of other shapes as
// ScreenAnchor says, and in canvas units for world-space ones. Among siblings, later ones draw
// on top.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

struct Texture;

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
};
using SpritePtr = std::shared_ptr<const Sprite>;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

// A widget event: the scene binds listeners, the widget invokes them.
template <class... Args>
class WidgetEvent {
public:
    void AddListener(std::function<void(Args...)> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(Args... args) const {
        auto listeners = listeners_;
        for (auto& fn : listeners)
            fn(args...);
    }

private:
    std::vector<std::function<void(Args...)>> listeners_;
};

// Colour names that <color=...> tags may use beside the engine's own, registered by whoever
// builds the canvas.
using ColorNames = std::map<std::string, Color, std::less<>>;

class Canvas final : public Cloneable<Canvas> {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };
    RenderMode renderMode = RenderMode::ScreenSpace;
    // For the texts on this canvas.
    ColorNames colorNames;
};

// Whether the canvas draws on its own rather than as part of a canvas above it.
bool IsRootCanvas(const Canvas& canvas);

// Anything drawn on a canvas.
class Graphic : public Component {
public:
    Rect rect;
    Color color = Color::White();
    // Receives pointer hits when the cursor is free.
    bool raycastTarget = true;
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class TextAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, LowerCenter };

class Text final : public Cloneable<Text, Graphic> {
public:
    std::string text;
    int fontSize = 24;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

// Keeps a screen widget and everything on it in its place on a screen of another shape than
// 1280x720. A screen canvas lays its widgets out in 1280x720 and keeps that in the middle of a
// wider or taller screen; an anchored object gives the spare room to either side of it as its
// point says (0..1 across and down: 1, 1 keeps to the bottom right corner), and a stretched one
// spans the whole screen the way its rect spans 1280x720, like a full-screen fade.
class ScreenAnchor final : public Cloneable<ScreenAnchor> {
public:
    Vector2 point{0.5f, 0.5f};
    bool stretch = false;
};

// How an object on a screen canvas places what lies on it, in a pointer space of that size: a
// point p on it stands at p * scale + offset in its parent's units. The canvas centres the
// layout; a ScreenAnchor moves or stretches it; any other object moves it by its local position.
struct ScreenPlacement {
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
    Vector2 Apply(Vector2 p) const { return p * scale + offset; }
};
ScreenPlacement PlacementOf(const GameObject& object, Vector2 pointerSpace);

// Where a graphic stands on its screen canvas in a pointer space of that size (see PointerSpace):
// its rect through the placements of its object and of the objects up to the canvas, so that
// moving a panel's object moves everything on it.
Rect ScreenRect(const Graphic& graphic, Vector2 pointerSpace);

// A run of text with one colour, after <color=...> tags have been applied.
struct TextSpan {
    std::string text;
    Color color;
};
// Splits rich text into coloured spans; tags name a colour (#rrggbb, #rrggbbaa, one of the
// names given or one the engine knows). A tag never shows as text: one naming an unknown colour
// keeps the colour around it, and a closing tag without an opening one is dropped.
std::vector<TextSpan> ParseRichText(const std::string& text, Color baseColor,
                                    const ColorNames& names = {});
bool ParseColor(const std::string& value, Color& out, const ColorNames& names = {});

class Image final : public Cloneable<Image, Graphic> {
public:
    SpritePtr sprite;
};

class Button final : public Cloneable<Button> {
public:
    bool interactable = true;
    WidgetEvent<> onClick;
    void Click() const;
};

class Slider final : public Cloneable<Slider> {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    WidgetEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps to the range; fires the change event when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // Where 0..1 along the track the value sits.
    float normalizedValue() const;

private:
    float Constrain(float v) const;
    float value_ = 0;
};

class Toggle final : public Cloneable<Toggle> {
public:
    WidgetEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

private:
    bool isOn_ = false;
};

}  // namespace engine
