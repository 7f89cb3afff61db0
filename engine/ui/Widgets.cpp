/*
 * Works out where screen graphics stand, reads colour tags in text, and guards the state of
 * buttons, sliders and toggles. A graphic's rectangle is carried from its own object up through
 * each parent's placement to the root canvas, which centres the layout on the actual screen. Rich
 * text is cut into spans with a stack of colours. Slider and toggle setters store the new value
 * first and then notify, and only when it differs from the old one.
 */
#include "engine/ui/Widgets.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Input.hpp"

namespace engine {

namespace {
struct NamedColor {
    const char* name;
    Color color;
};
constexpr NamedColor kNamedColors[] = {
    {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
    {"blue", {0, 0, 1, 1}},          {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
    {"orange", {1, 0.65f, 0, 1}},    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
};

// Both characters must be used up by strtol, so "1g" fails and leaves out untouched; "80" gives
// 128 / 255, about 0.5.
bool HexByte(const std::string& s, size_t at, float& out) {
    char* end = nullptr;
    const std::string part = s.substr(at, 2);
    const long v = std::strtol(part.c_str(), &end, 16);
    if (end != part.c_str() + 2) return false;
    out = static_cast<float>(v) / 255.0f;
    return true;
}
}  // namespace

bool IsRootCanvas(const Canvas& canvas) {
    const Transform* parent = canvas.transform().parent();
    // The search starts at the parent so that the canvas does not find itself.
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

ScreenPlacement PlacementOf(const GameObject& object, Vector2 pointerSpace) {
    const Vector2 reference{kPointerWidth, kPointerHeight};
    // The room beyond the layout: a 1600x720 pointer space over 1280x720 leaves 320 across and 0
    // down.
    const Vector2 spare = pointerSpace - reference;
    // A root canvas shifts by half the spare room, 160 in that case. A canvas inside another adds
    // nothing, and its local position is not used.
    if (const Canvas* canvas = object.GetComponent<Canvas>())
        return {{1, 1}, IsRootCanvas(*canvas) ? spare * 0.5f : Vector2{0, 0}};
    const Transform& t = object.transform();
    const Vector2 local{t.localPosition.x, t.localPosition.y};
    const ScreenAnchor* anchor = object.GetComponent<ScreenAnchor>();
    if (!anchor) return {{1, 1}, local};
    if (anchor->stretch) {
        const Vector2 scale = pointerSpace / reference;
        // Taking off half the spare room cancels the root canvas's centring: with scale 1.25, a
        // rect from 0 to 1280 becomes -160 to 1440, and the canvas brings it to 0 to 1600.
        return {scale, local * scale - spare * 0.5f};
    }
    // Point 1 adds another 160, so a right edge at 1280 ends at 1600; point 0 takes 160 off and
    // stays at the left edge; 0.5 stays centred.
    return {{1, 1}, local + spare * (anchor->point - 0.5f)};
}

Rect ScreenRect(const Graphic& graphic, Vector2 pointerSpace) {
    const Rect& r = graphic.rect;
    // Two corners are carried rather than a corner and a size, so that stretching changes the size
    // too.
    Vector2 from{r.x, r.y}, to{r.x + r.width, r.y + r.height};
    for (const Transform* t = &graphic.transform(); t; t = t->parent()) {
        const ScreenPlacement placement = PlacementOf(t->gameObject(), pointerSpace);
        from = placement.Apply(from);
        to = placement.Apply(to);
        // Tested after the placement is applied, because the root canvas's own centring must
        // count. Nested canvases do not end the climb.
        if (const Canvas* canvas = t->gameObject().GetComponent<Canvas>();
            canvas && IsRootCanvas(*canvas))
            break;
    }
    return {from.x, from.y, to.x - from.x, to.y - from.y};
}

bool ParseColor(const std::string& value, Color& out, const ColorNames& names) {
    if (!value.empty() && value[0] == '#' && (value.size() == 7 || value.size() == 9)) {
        // Parsed into a local so that a bad digit leaves out as it was; ParseRichText relies on
        // this for unknown colours.
        Color c;
        if (!HexByte(value, 1, c.r) || !HexByte(value, 3, c.g) || !HexByte(value, 5, c.b))
            return false;
        if (value.size() == 9 && !HexByte(value, 7, c.a)) return false;
        out = c;
        return true;
    }
    // Looked up before the built-in names, so a canvas can redefine "red".
    if (const auto it = names.find(value); it != names.end()) {
        out = it->second;
        return true;
    }
    for (const auto& named : kNamedColors) {
        if (value == named.name) {
            out = named.color;
            return true;
        }
    }
    return false;
}

std::vector<TextSpan> ParseRichText(const std::string& text, Color baseColor,
                                    const ColorNames& names) {
    std::vector<TextSpan> spans;
    // The base colour stays at the bottom, so the stack has a top at any time.
    std::vector<Color> stack{baseColor};
    std::string current;
    // Must run before the stack changes, since the text gathered so far belongs to the colour now
    // on top. "a<color=red>b</color>c" gives a in the base colour, b in red and c in the base
    // colour.
    auto flush = [&] {
        if (!current.empty()) spans.push_back({current, stack.back()});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 7, "<color=") == 0) {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                flush();
                Color c = stack.back();
                ParseColor(text.substr(i + 7, close - i - 7), c, names);
                // Pushed even if the colour was unknown, so that the closing tag removes this
                // entry and not an outer one.
                stack.push_back(c);
                i = close + 1;
                continue;
            }
        } else if (text.compare(i, 8, "</color>") == 0) {
            flush();
            if (stack.size() > 1) stack.pop_back();
            i += 8;
            continue;
        }
        current += text[i++];
    }
    flush();
    return spans;
}

void Button::Click() const {
    if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

float Slider::Constrain(float v) const {
    // Ordering the bounds lets a slider run backwards, with minValue above maxValue; std::clamp
    // needs the lower bound first.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Constrain(v);
    // Compared after constraining, so dragging past an end or within the same whole number fires
    // nothing.
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
}

float Slider::normalizedValue() const {
    // An empty range gives 0 instead of a division by zero. A backward range works too: from 10 to
    // 0, the value 5 gives -5 / -10 = 0.5.
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before the listeners run, so they read the new state, and one that sets the same
    // state again ends at the check above.
    isOn_ = on;
    onValueChanged.Invoke(isOn_);
}

}  // namespace engine
