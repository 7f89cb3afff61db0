#include "engine/ui/Widgets.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

bool HexByte(const std::string& s, size_t at, float& out) {
    char* end = nullptr;
    const std::string part = s.substr(at, 2);
    const long v = std::strtol(part.c_str(), &end, 16);
    if (end != part.c_str() + 2) return false;
    out = static_cast<float>(v) / 255.0f;
    return true;
}
}  // namespace

Rect ScreenRect(const Graphic& graphic) {
    Rect r = graphic.rect;
    for (const Transform* t = &graphic.transform(); t && !t->gameObject().GetComponent<Canvas>();
         t = t->parent()) {
        r.x += t->localPosition.x;
        r.y += t->localPosition.y;
    }
    return r;
}

bool ParseColor(const std::string& value, Color& out, const ColorNames& names) {
    if (!value.empty() && value[0] == '#' && (value.size() == 7 || value.size() == 9)) {
        Color c;
        if (!HexByte(value, 1, c.r) || !HexByte(value, 3, c.g) || !HexByte(value, 5, c.b))
            return false;
        if (value.size() == 9 && !HexByte(value, 7, c.a)) return false;
        out = c;
        return true;
    }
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
    std::vector<Color> stack{baseColor};
    std::string current;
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
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Constrain(v);
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.Invoke(isOn_);
}

}  // namespace engine
