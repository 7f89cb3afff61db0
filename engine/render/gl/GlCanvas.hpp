#pragma once
// Draws canvases: their images, texts, sliders and toggles, in hierarchy order so that later
// siblings cover earlier ones.
#include <map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/platform/TouchControls.hpp"
#include "engine/render/gl/GlAssets.hpp"
#include "engine/render/gl/GlQuads.hpp"
#include "engine/render/gl/GlText.hpp"
#include "engine/ui/Widgets.hpp"

namespace engine {

class GlCanvas {
public:
    GlCanvas(GlQuads& quads, GlAssets& assets, GlText& text)
        : quads_(quads), assets_(assets), text_(text) {}

    // The 1280x720 pointer space stretched over width x height pixels, as the pointer maps.
    void DrawScreen(const Canvas& canvas, int width, int height);
    // Canvas units on the canvas's transform: x to its right, y down from its origin, so a
    // note reads like a page seen from in front (looking along the canvas's forward axis).
    void DrawWorld(const Canvas& canvas, const Matrix4& viewProjection);

    // The on-screen touch controls over everything: see-through, dark inside a light rim so
    // that they read on bright and dark views alike, lighter while pressed.
    void DrawTouchControls(const std::vector<TouchShape>& shapes, int width, int height);

    // Whether an opaque untextured image of the screen-space canvas covers all of a width x
    // height screen, so that nothing drawn before the canvas shows.
    static bool CoversScreen(const Canvas& canvas, int width, int height);

    // Whether the canvas draws on its own rather than as part of a canvas above it.
    static bool IsRoot(const Canvas& canvas);

private:
    // What one canvas is drawn with: the matrix from canvas units, and pixels per unit.
    struct Space {
        Matrix4 matrix;
        Vector2 pixelsPerUnit;
        // Set for a canvas in the house: each widget is then drawn in its own object's space.
        const Matrix4* viewProjection = nullptr;
    };
    // The 1280x720 pointer space stretched over width x height pixels.
    static Space ScreenSpace(int width, int height);
    static Space Placed(const GameObject& object, const Space& parent);
    static bool Covers(const GameObject& object, const Space& parentSpace);
    void DrawTree(const GameObject& object, const Space& space);
    void DrawGraphic(const Graphic& graphic, const Space& space);
    void DrawText(const Text& text, const Space& space);
    void DrawSlider(const Slider& slider, const Rect& rect, const Space& space);
    void DrawToggle(const Toggle& toggle, const Rect& rect, const Space& space);
    void DrawRect(const Rect& rect, const Color& color, const Space& space, GLuint texture = 0,
                  const Vector4& uv = {0, 0, 1, 1});
    void FitCaption(float width, const Space& space);

    GlQuads& quads_;
    GlAssets& assets_;
    GlText& text_;
    // The touch buttons' captions, and their faces by shape and pressed state.
    Text label_;
    std::map<std::pair<TouchShape::Kind, bool>, TexturePtr> touchFaces_;
};

}  // namespace engine
