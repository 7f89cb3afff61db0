#pragma once
// The engine's forward renderer on OpenGL 3.3 core. Each frame: the cameras of the mirrors in
// sight into their textures, the main camera into the window (through a picture scaled by the
// quality level when it asks for fewer pixels), then the screen-space canvases over it at full
// size. Each camera draws
// only what lies in its view; under an opaque screen-space image (a fade to black) the house is
// not drawn at all.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/gl/GlAssets.hpp"
#include "engine/render/gl/GlCanvas.hpp"
#include "engine/render/gl/GlProgram.hpp"
#include "engine/render/gl/GlQuads.hpp"
#include "engine/render/gl/GlQuality.hpp"
#include "engine/render/gl/GlShaders.hpp"
#include "engine/render/gl/GlTarget.hpp"
#include "engine/render/gl/GlText.hpp"

namespace engine {

class Light;
class Renderer;

class GlRenderer {
public:
    // Needs a current GL 3.3 core context; throws std::runtime_error when a shader fails.
    GlRenderer();

    // Draws the frame at width x height pixels into the window's framebuffer, which must be at
    // least that large, and the touch controls over it.
    void Render(Scene& scene, int width, int height, int qualityLevel,
                const std::vector<TouchShape>& touchControls = {});

    // The last frame, RGBA8, top row first, frameWidth() x frameHeight() pixels; until the
    // window's buffers are swapped.
    std::vector<unsigned char> ReadPixels() const;
    int frameWidth() const { return width_; }
    int frameHeight() const { return height_; }

    // What the last frame drew: cameras (the main one and each mirror) and meshes over all of
    // them.
    struct Stats {
        int cameras = 0;
        int items = 0;
    };
    const Stats& lastFrame() const { return stats_; }

    // Dim light everywhere, so an unlit room is dark but not a void.
    static constexpr Vector3 kAmbient{0.04f, 0.04f, 0.05f};
    // The share of each light's strength that at least reaches every side of what it lights, so
    // a figure's back to a lamp is never a black shape; without lights it adds nothing.
    static constexpr float kFill = 0.3f;

private:
    // One mesh to draw, as seen by one camera; without a mesh, a skinned renderer's blended one.
    struct Item {
        const Renderer* renderer;
        const GlMesh* mesh;
        Matrix4 model;
        Bounds worldBox;
        float distance;
    };
    struct View {
        Matrix4 viewProjection;
        Vector3 eye;
        Vector3 right;
        Vector3 up;
    };

    // Where a camera draws: a target's framebuffer and texture, or the window's (0, 0).
    struct Surface {
        GLuint framebuffer;
        GLuint texture;
        int width;
        int height;
    };
    // One camera's picture to draw: what it sees, and where it goes.
    struct Shot {
        const Camera* camera;
        Surface surface;
        View view;
        std::vector<Item> items;
    };

    static Surface Of(const GlTarget& target);
    void BindWindow() const;
    static bool ScreenCovered(Scene& scene, int width, int height);
    void DrawMain(Scene& scene, const Camera& main, const GlQuality& quality);
    void DrawMirrors(Scene& scene, const Shot& main, const GlQuality& quality);
    static bool Shows(const std::vector<Item>& items, const Texture& texture);
    Shot Aim(Scene& scene, const Camera& camera, const Surface& surface);
    std::vector<Item> CollectItems(Scene& scene, const View& view);
    // Sorts the shot's items into drawing order, then draws them.
    void Draw(Scene& scene, Shot& shot, int maxLights);
    void DrawItem(const Item& item, const std::vector<Light*>& lights, int maxLights);
    void DrawDepth(std::vector<Item>::const_iterator begin, std::vector<Item>::const_iterator end);
    void DrawMesh(const Item& item);
    void UseProgram(size_t lightCount);
    void SetLights(const std::vector<const Light*>& lights);
    void DrawParticles(Scene& scene, const View& view);
    void DrawWorldCanvases(Scene& scene, const View& view);
    void DrawScreenCanvases(Scene& scene, const std::vector<TouchShape>& touchControls);

    GlProgram depthProgram_;
    // By light count, each compiled when first needed.
    std::array<std::unique_ptr<GlProgram>, glsl::kMaxLights + 1> programs_;
    GlProgram* program_ = nullptr;
    // The current camera's, set on each program as it comes into use.
    Matrix4 viewProjection_{1};
    GlAssets assets_;
    GlText text_;
    GlQuads quads_;
    GlCanvas canvas_;
    GlTarget picture_;
    int width_ = 0;
    int height_ = 0;
    long frameNumber_ = 0;
    Stats stats_;
    // The texture of the target the current camera draws into.
    GLuint drawingInto_ = 0;
};

}  // namespace engine
