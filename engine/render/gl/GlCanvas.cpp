/*
 * Turns a tree of canvas objects into flat quads, painted parent first so that children land on
 * top. A Space travels down the recursion: on the screen each object shifts its parent's matrix,
 * in the world each one builds its own from the view-projection. Text is rasterised in pixels and
 * converted back to canvas units through the same Space. The coverage test walks the tree with the
 * same placement as the drawing, so the two agree on where an image lies. Touch controls bypass
 * the tree and reuse one label and a cache of generated faces.
 */
#include "engine/render/gl/GlCanvas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/core/Input.hpp"

namespace engine {

namespace {

// World-space text is rasterised at this many pixels per canvas unit of font size.
constexpr float kWorldTextPixels = 2;

constexpr Color kTrack{0.25f, 0.25f, 0.25f, 1};
constexpr Color kFill{0.85f, 0.85f, 0.85f, 1};
constexpr Color kHandle{1, 1, 1, 1};

Color WithAlpha(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// Starts at the rectangle's origin and goes round: {10, 20, 30, 40} gives (10,20), (40,20),
// (40,60), (10,60).
std::array<Vector3, 4> Corners(const Rect& r) {
    return {Vector3(r.x, r.y, 0), Vector3(r.x + r.width, r.y, 0),
            Vector3(r.x + r.width, r.y + r.height, 0), Vector3(r.x, r.y + r.height, 0)};
}

// Where the widget's rectangle is, for the slider and toggle that draw around it.
const Graphic* GraphicOf(const GameObject& object) {
    const Graphic* g = object.GetComponent<Graphic>();
    return g && g->enabled() ? g : nullptr;
}

}  // namespace

// The search starts at the parent, so the canvas's own component cannot count as one above it.
bool GlCanvas::IsRoot(const Canvas& canvas) {
    const Transform* parent = canvas.transform().parent();
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

GlCanvas::Space GlCanvas::ScreenSpace(int width, int height) {
    return {glm::ortho(0.f, kPointerWidth, kPointerHeight, 0.f, -1.f, 1.f),
            {width / kPointerWidth, height / kPointerHeight}};
}

void GlCanvas::DrawScreen(const Canvas& canvas, int width, int height) {
    DrawTree(canvas.gameObject(), ScreenSpace(width, height));
}

void GlCanvas::DrawWorld(const Canvas& canvas, const Matrix4& viewProjection) {
    DrawTree(canvas.gameObject(),
             {viewProjection, {kWorldTextPixels, kWorldTextPixels}, &viewProjection});
}

namespace {

const char* Caption(TouchRole role) {
    switch (role) {
        case TouchRole::Run:
            return "Run";
        case TouchRole::Crouch:
            return "Crouch";
        case TouchRole::Interact:
            return "Use";
        case TouchRole::Pause:
            return "II";
        case TouchRole::Skip:
            return "Skip";
        default:
            return "";
    }
}

constexpr int kFaceSize = 128;
// Of a face's half-size: the rim's width, and the corner's radius of a box.
constexpr float kRimWidth = 0.12f;
constexpr float kBoxCorner = 0.3f;
constexpr Color kRim{1, 1, 1, 0.9f};
constexpr Color kIdleFill{0, 0, 0, 0.45f};
constexpr Color kPressedFill{1, 1, 1, 0.5f};
// A caption takes at most this share of its control's width.
constexpr float kCaptionWidth = 0.8f;

// How far a point of the face (−1..1 across and down) lies inside its outline, in half-sizes.
float Inside(TouchShape::Kind kind, Vector2 p) {
    // Both kinds give 0 on the outline and a negative value outside it. For a box, q is measured
    // from the centre of the corner's arc: the point (0.9, 0) has q = (0.2, -0.7), so outside is
    // 0.2 and the depth 0.1.
    if (kind == TouchShape::Kind::Circle) return 1 - glm::length(p);
    const Vector2 q = glm::abs(p) - Vector2(1 - kBoxCorner);
    const float outside = glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.f);
    return kBoxCorner - outside;
}

// A touch control's face: a dark see-through fill (light while pressed) inside a light rim,
// smooth at its edges. The rim reads in a dark room, the fill on a bright wall.
TexturePtr TouchFace(TouchShape::Kind kind, bool pressed) {
    auto face = std::make_shared<Texture>();
    face->name = "TouchFace";
    face->width = face->height = kFaceSize;
    face->pixels.resize(static_cast<size_t>(kFaceSize * kFaceSize) * 4);
    // One pixel in half-sizes, 2/128, as the face spans -1..1.
    const float pixel = 2.0f / kFaceSize;
    const Color fill = pressed ? kPressedFill : kIdleFill;
    for (int y = 0; y < kFaceSize; ++y) {
        for (int x = 0; x < kFaceSize; ++x) {
            const Vector2 p{(x + 0.5f) * pixel - 1, (y + 0.5f) * pixel - 1};
            const float depth = Inside(kind, p);
            // Coverage ramps from 0 to 1 over one pixel centred on the outline: a pixel centre
            // exactly on it gets 0.5. The change from rim to fill below is smoothed the same way,
            // at the rim's inner edge.
            const float cover = Clamp01(depth / pixel + 0.5f);
            Color c = Lerp(kRim, fill, Clamp01((depth - kRimWidth) / pixel + 0.5f));
            c.a *= cover;
            unsigned char* px = &face->pixels[static_cast<size_t>(y * kFaceSize + x) * 4];
            const float channels[] = {c.r, c.g, c.b, c.a};
            for (int i = 0; i < 4; ++i)
                px[i] = static_cast<unsigned char>(std::lround(Clamp01(channels[i]) * 255));
        }
    }
    return face;
}

}  // namespace

void GlCanvas::DrawTouchControls(const std::vector<TouchShape>& shapes, int width, int height) {
    const Space space = ScreenSpace(width, height);
    for (const TouchShape& shape : shapes) {
        const Rect r{shape.rect.x * kPointerWidth, shape.rect.y * kPointerHeight,
                     shape.rect.width * kPointerWidth, shape.rect.height * kPointerHeight};
        // A null entry appears on first use and is filled once per kind and pressed state. Holding
        // the pointer here also keeps the texture's GPU copy from being collected between frames.
        TexturePtr& face = touchFaces_[{shape.kind, shape.pressed}];
        if (!face) face = TouchFace(shape.kind, shape.pressed);
        DrawRect(r, Color::White(), space, assets_.Texture(face).id);
        label_.text = Caption(shape.role);
        label_.rect = r;
        // Set anew for each shape, since FitCaption may have shrunk the shared label for the one
        // before. Text and size must be in place before FitCaption measures them.
        label_.fontSize = static_cast<int>(r.height * 0.3f);
        label_.alignment = TextAnchor::MiddleCenter;
        label_.color = {1, 1, 1, 0.95f};
        FitCaption(r.width * kCaptionWidth, space);
        DrawText(label_, space);
    }
}

// Smaller type for a caption too wide for its control ("Crouch" in its circle).
void GlCanvas::FitCaption(float width, const Space& space) {
    // The huge wrap width keeps the caption on one line, so its full width is measured.
    const GlTextImage* image = text_.Render(label_, space.pixelsPerUnit.y, 1 << 20);
    if (!image) return;
    const float drawn = image->width / space.pixelsPerUnit.x;
    if (drawn <= width) return;
    // Size scales with width: 30 drawn 100 units wide for a limit of 80 becomes 24. Truncation
    // rounds down, and the floor of 1 keeps the size positive.
    label_.fontSize = std::max(1, static_cast<int>(label_.fontSize * width / drawn));
}

// In the house a widget stands at its own object, rect units running right and down from its
// origin; on the screen an object's local position moves it and what lies on it.
GlCanvas::Space GlCanvas::Placed(const GameObject& object, const Space& parent) {
    Space space = parent;
    const Transform& t = object.transform();
    if (parent.viewProjection) {
        // Built from the object's full world transform, so the parent's matrix is not used and no
        // offset is applied twice. The y scale of -1 makes rect units run down.
        space.matrix = *parent.viewProjection * t.localToWorldMatrix() *
                       glm::scale(Matrix4(1), Vector3(1, -1, 1));
    } else if (!object.GetComponent<Canvas>()) {
        // Offsets add up along the tree, and only x and y count: local rotation and scale have no
        // effect here. An object with a Canvas keeps its parent's matrix, so its own position
        // moves nothing.
        space.matrix =
            parent.matrix * glm::translate(Matrix4(1), {t.localPosition.x, t.localPosition.y, 0});
    }
    return space;
}

void GlCanvas::DrawTree(const GameObject& object, const Space& parentSpace) {
    // An inactive object hides its whole subtree, whereas a disabled graphic hides only itself and
    // its slider or toggle; the children are still drawn.
    if (!object.activeInHierarchy()) return;
    const Space space = Placed(object, parentSpace);
    if (const Graphic* graphic = GraphicOf(object)) {
        DrawGraphic(*graphic, space);
        if (const Slider* s = object.GetComponent<Slider>(); s && s->enabled())
            DrawSlider(*s, graphic->rect, space);
        if (const Toggle* t = object.GetComponent<Toggle>(); t && t->enabled())
            DrawToggle(*t, graphic->rect, space);
    }
    for (const Transform* child : object.transform().children())
        DrawTree(child->gameObject(), space);
}

void GlCanvas::DrawGraphic(const Graphic& graphic, const Space& space) {
    if (graphic.color.a <= 0) return;
    if (const Text* text = dynamic_cast<const Text*>(&graphic)) {
        DrawText(*text, space);
        return;
    }
    const Image* image = dynamic_cast<const Image*>(&graphic);
    const bool textured = image && image->sprite && image->sprite->texture;
    if (!textured) {
        DrawRect(graphic.rect, graphic.color, space);
        return;
    }
    const GlTextureRef tex = assets_.Texture(image->sprite->texture);
    // A picture drawn by a camera has its bottom row first, so the two v ends are swapped to show
    // it upright.
    DrawRect(graphic.rect, graphic.color, space, tex.id,
             tex.bottomUp ? Vector4(0, 1, 1, 0) : Vector4(0, 0, 1, 1));
}

void GlCanvas::DrawText(const Text& text, const Space& space) {
    const Rect& r = text.rect;
    // A rectangle without width does not wrap in practice: the limit is then about a million
    // pixels.
    const int wrap = r.width > 0 ? static_cast<int>(r.width * space.pixelsPerUnit.x) : 1 << 20;
    const GlTextImage* image = text_.Render(text, space.pixelsPerUnit.y, wrap);
    if (!image) return;
    // Back from pixels to canvas units, so that on the screen one image pixel covers one screen
    // pixel even when x and y scale differently.
    const float w = image->width / space.pixelsPerUnit.x;
    const float h = image->height / space.pixelsPerUnit.y;
    float x = r.x, y = r.y;
    const TextAnchor a = text.alignment;
    if (a == TextAnchor::UpperCenter || a == TextAnchor::MiddleCenter ||
        a == TextAnchor::LowerCenter)
        x += (r.width - w) / 2;
    // Anchors not named in these tests keep the left or top edge. With a height of 100 and text 40
    // high, middle moves it down by 30 and lower by 60; text larger than the rectangle sticks out
    // evenly when centred.
    if (a == TextAnchor::MiddleLeft || a == TextAnchor::MiddleCenter) y += (r.height - h) / 2;
    if (a == TextAnchor::LowerCenter) y += r.height - h;
    DrawRect({x, y, w, h}, {1, 1, 1, text.color.a}, space, image->texture);
}

// A track across the middle of the rectangle, filled up to the value, with a square handle.
void GlCanvas::DrawSlider(const Slider& slider, const Rect& rect, const Space& space) {
    // The graphic must exist and be enabled, which DrawTree has checked before calling; the same
    // holds for DrawToggle. Its alpha fades the whole widget.
    const float alpha = GraphicOf(slider.gameObject())->color.a;
    const float t = Clamp01(slider.normalizedValue());
    const float band = rect.height * 0.3f;
    const float mid = rect.y + rect.height / 2;
    DrawRect({rect.x, mid - band / 2, rect.width, band}, WithAlpha(kTrack, alpha), space);
    DrawRect({rect.x, mid - band / 2, rect.width * t, band}, WithAlpha(kFill, alpha), space);
    const float side = rect.height * 0.8f;
    // The handle is centred on the value, so at either end half of it reaches past the rectangle.
    // For 200x20 at 0.25 the fill is 50 wide and the 16-unit handle spans 42 to 58.
    DrawRect({rect.x + rect.width * t - side / 2, mid - side / 2, side, side},
             WithAlpha(kHandle, alpha), space);
}

// A framed box left of the label, with a mark inside while on.
void GlCanvas::DrawToggle(const Toggle& toggle, const Rect& rect, const Space& space) {
    const float alpha = GraphicOf(toggle.gameObject())->color.a;
    const float side = rect.height * 0.7f;
    // The box lies outside the rectangle: with a height of 40 it is 28 wide and spans -40 to -12
    // from the left edge, 6 below the top.
    const Rect box{rect.x - side - rect.height * 0.3f, rect.y + (rect.height - side) / 2, side,
                   side};
    DrawRect(box, WithAlpha(kFill, alpha), space);
    const float frame = side * 0.15f;
    // Painted over the first square, which leaves a border of 15% of the side showing; the mark
    // goes on top of both, so the order matters.
    DrawRect({box.x + frame, box.y + frame, side - 2 * frame, side - 2 * frame},
             WithAlpha(kTrack, alpha), space);
    if (!toggle.isOn()) return;
    const float mark = side * 0.3f;
    DrawRect({box.x + mark, box.y + mark, side - 2 * mark, side - 2 * mark},
             WithAlpha(kHandle, alpha), space);
}

void GlCanvas::DrawRect(const Rect& r, const Color& color, const Space& space, GLuint texture,
                        const Vector4& uv) {
    std::vector<FlatVertex> vertices;
    GlQuads::AddQuad(vertices, Corners(r), uv, color);
    // Each rectangle is its own draw call, which keeps the painting order; texture 0 stands for a
    // plain colour.
    quads_.Draw(space.matrix, vertices, texture);
}

bool GlCanvas::CoversScreen(const Canvas& canvas, int width, int height) {
    return Covers(canvas.gameObject(), ScreenSpace(width, height));
}

bool GlCanvas::Covers(const GameObject& object, const Space& parentSpace) {
    if (!object.activeInHierarchy()) return false;
    const Space space = Placed(object, parentSpace);
    const auto* image = dynamic_cast<const Image*>(GraphicOf(object));
    // Textured images are left out because their pixels may be see-through even at full alpha.
    if (image && image->color.a >= 1 && !(image->sprite && image->sprite->texture)) {
        // In clip space, where the screen runs from -1 to 1 both ways.
        const Rect& r = image->rect;
        const Vector4 a = space.matrix * Vector4(r.x, r.y, 0, 1);
        const Vector4 b = space.matrix * Vector4(r.x + r.width, r.y + r.height, 0, 1);
        // Min and max are needed because y is flipped: a 1280x720 image at the origin runs from
        // (-1, 1) to (1, -1). One image must cover everything alone; two halves side by side do
        // not count.
        if (std::min(a.x, b.x) <= -1 && std::max(a.x, b.x) >= 1 && std::min(a.y, b.y) <= -1 &&
            std::max(a.y, b.y) >= 1)
            return true;
    }
    for (const Transform* child : object.transform().children()) {
        if (Covers(child->gameObject(), space)) return true;
    }
    return false;
}

}  // namespace engine
