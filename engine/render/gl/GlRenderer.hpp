#pragma once
// The engine's forward renderer on OpenGL 3.3 core. Each frame: the mirrors' cameras into their
// textures, the main camera into a picture scaled by the quality level, then the screen-space
// canvases over it at full size, and the result onto the window.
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

    // Draws the frame at width x height pixels, the touch controls over it, and copies it to
    // the window's framebuffer.
    void Render(Scene& scene, int width, int height, int qualityLevel,
                const std::vector<TouchShape>& touchControls = {});

    // The last frame, RGBA8, top row first, frameWidth() x frameHeight() pixels.
    std::vector<unsigned char> ReadPixels() const;
    int frameWidth() const { return frame_.width(); }
    int frameHeight() const { return frame_.height(); }

    // Dim light everywhere, so an unlit room is dark but not a void.
    static constexpr Vector3 kAmbient{0.04f, 0.04f, 0.05f};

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

    void DrawMirrors(Scene& scene, const GlQuality& quality);
    void DrawCamera(Scene& scene, const Camera& camera, const GlTarget& target, int maxLights);
    std::vector<Item> CollectItems(Scene& scene, const Vector3& eye);
    void DrawItem(const Item& item, const std::vector<Light*>& lights, int maxLights);
    void UseProgram(size_t lightCount);
    void SetLights(const std::vector<const Light*>& lights);
    void DrawParticles(Scene& scene, const View& view);
    void DrawWorldCanvases(Scene& scene, const View& view);
    void DrawScreenCanvases(Scene& scene, const std::vector<TouchShape>& touchControls);
    void Present(int width, int height);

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
    GlTarget frame_;
    long frameNumber_ = 0;
    // The texture of the target the current camera draws into.
    GLuint drawingInto_ = 0;
};

}  // namespace engine
