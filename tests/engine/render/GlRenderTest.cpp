// Draws small fixture scenes with the GL renderer and reads the pictures back. These need a GL
// 3.3 context (a display, Xvfb, or SDL's offscreen driver on Mesa) and skip without one.
#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/TouchControls.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/render/gl/GlRenderer.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/engine/render/GlTestWindow.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Scene;
using engine::Vector2;
using engine::Vector3;

// A quarter of the pointer space each way, so one pixel covers 4 by 4 pointer units.
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// A read-back frame; regions are in the 1280x720 pointer space, as canvases are laid out.
struct Picture {
    std::vector<unsigned char> rgba;

    // Pointer coordinates scale down to a pixel, and points outside the screen clamp to the
    // nearest edge pixel. For (640, 360) that is column 160 of row 90, byte (90 * 320 + 160) * 4 =
    // 115840. Row 0 is the top. The stored alpha is dropped and 1 returned.
    Color At(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x / 1280 * kWidth), 0, kWidth - 1);
        const int py = std::clamp(static_cast<int>(y / 720 * kHeight), 0, kHeight - 1);
        const unsigned char* p = &rgba[(static_cast<size_t>(py) * kWidth + px) * 4];
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
    }
    // Steps are one pixel wide, 4 units, so a region on the pixel grid visits each of its pixels
    // once. The right and bottom edges are excluded: a 160 by 120 region gives 40 by 30 samples.
    void ForEach(const Rect& r, const std::function<void(const Color&)>& fn) const {
        for (float y = r.y; y < r.y + r.height; y += 720.f / kHeight)
            for (float x = r.x; x < r.x + r.width; x += 1280.f / kWidth)
                fn(At(x, y));
    }
    // Pixels of the region for which the test holds.
    int Count(const Rect& r, const std::function<bool(const Color&)>& test) const {
        int n = 0;
        ForEach(r, [&](const Color& c) { n += test(c) ? 1 : 0; });
        return n;
    }
    // Mean over the region of the plain average of red, green and blue. A region without samples
    // gives 0 instead of dividing by zero.
    float Brightness(const Rect& r) const {
        float sum = 0;
        int n = 0;
        ForEach(r, [&](const Color& c) {
            sum += (c.r + c.g + c.b) / 3;
            ++n;
        });
        return n ? sum / n : 0;
    }
};

constexpr Rect kCentre{560, 300, 160, 120};
constexpr Rect kWholeScreen{0, 0, 1280, 720};

// Compares each channel on its own and ignores alpha. The default tolerance is about 15 of 255
// steps, which absorbs rounding and slight blending.
bool Near(const Color& a, const Color& b, float tolerance = 0.06f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
           std::abs(a.b - b.b) < tolerance;
}

engine::MaterialPtr MakeMaterial(Color color, std::string shader = "lit") {
    auto m = std::make_shared<engine::Material>();
    m->color = color;
    m->shader = std::move(shader);
    return m;
}

GameObject& AddObject(Scene& s, const char* name, const Vector3& at) {
    GameObject& go = s.CreateObject(name);
    go.transform().localPosition = at;
    return go;
}

// The renderer shares ownership of the material. A test that keeps its own pointer can change the
// colour or shader between draws and see the change in the next picture.
engine::MeshRenderer& AddBox(Scene& s, const Vector3& at, const Vector3& size,
                             engine::MaterialPtr material) {
    auto& r = AddObject(s, "Box", at).AddComponent<engine::MeshRenderer>();
    r.sharedMesh = engine::Mesh::Box(size);
    r.sharedMaterials = {std::move(material)};
    return r;
}

// A wall across the view, two metres ahead of the main camera.
engine::MeshRenderer& AddWall(Scene& s, engine::MaterialPtr material) {
    return AddBox(s, {0, 1, 2}, {8, 5, 0.2f}, std::move(material));
}

// The tag decides the camera's part: the default one makes it the main camera that fills the
// frame, and tests pass another tag for cameras that must not.
engine::Camera& AddCamera(Scene& s, const Vector3& at, const char* tag = "MainCamera") {
    GameObject& go = AddObject(s, "Camera", at);
    go.tag = tag;
    return go.AddComponent<engine::Camera>();
}

engine::Light& AddLight(Scene& s, const Vector3& at, engine::Light::Type type, float range) {
    auto& light = AddObject(s, "Light", at).AddComponent<engine::Light>();
    light.type = type;
    light.range = range;
    return light;
}

engine::Canvas& AddCanvas(Scene& s, engine::Canvas::RenderMode mode) {
    auto& canvas = s.CreateObject("Canvas").AddComponent<engine::Canvas>();
    canvas.renderMode = mode;
    return canvas;
}

// The widget becomes a child of the parent's transform, after those already there. Creation order
// is therefore drawing order, and backdrops must be added first. W needs a rect and a color
// member.
template <class W>
W& AddWidget(GameObject& parent, Rect rect, Color color) {
    auto& w = parent.scene().CreateObject("Widget", &parent.transform()).AddComponent<W>();
    w.rect = rect;
    w.color = color;
    return w;
}

// One frame of a scene at 320x180 through the engine's render phase.
class GlRender : public testing::Test {
protected:
    // Skipping returns from here at once and the test body does not run, so bodies can use
    // renderer_ without a null check. The window must open first, because the renderer needs its
    // GL context.
    void SetUp() override {
        std::string why;
        window_ = OpenTestWindow(why);
        if (!window_) GTEST_SKIP() << "no GL window here: " << why;
        renderer_ = std::make_unique<engine::GlRenderer>();
        // The quality level is read anew each frame, so a change through SetQualityLevel shows in
        // the next Draw without setting this hook again.
        sim_.engine.render = [this](Scene& s) {
            renderer_->Render(s, kWidth, kHeight, sim_.engine.qualityLevel());
        };
    }

    // Each call also advances the simulation by that many frames, so particles age and the mirror
    // refresh moves on between two pictures. Only the last frame is read back.
    Picture Draw(int frames = 1) {
        sim_.Step(frames);
        return {renderer_->ReadPixels()};
    }

    Sim sim_;
    // Members are destroyed in reverse order: the renderer goes first, while the window's GL
    // context still exists. Keep window_ declared before renderer_.
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};

TEST_F(GlRender, ReadsBackTheFrameAtItsSizeAndClearsToTheCameraBackground) {
    sim_.Build([](Scene& s) { AddCamera(s, {0, 1, -2}).backgroundColor = kBlue; });
    const Picture p = Draw();
    EXPECT_EQ(renderer_->frameWidth(), kWidth);
    EXPECT_EQ(renderer_->frameHeight(), kHeight);
    ASSERT_EQ(p.rgba.size(), static_cast<size_t>(kWidth * kHeight * 4));
    // Looks at every pixel, so a border or a corner left uncleared fails as well.
    EXPECT_EQ(p.Count(kWholeScreen, [](const Color& c) { return !Near(c, kBlue); }), 0);
}

TEST_F(GlRender, WithoutAMainCameraOnlyTheCanvasShows) {
    sim_.Build([](Scene& s) {
        // Its blue background would fill the right half of the frame if this camera were wrongly
        // taken as the main one.
        AddCamera(s, {0, 1, -2}, "Untagged").backgroundColor = kBlue;
        auto& canvas = AddCanvas(s, engine::Canvas::RenderMode::ScreenSpace);
        AddWidget<engine::Image>(canvas.gameObject(), {0, 0, 640, 720}, Color::White());
    });
    const Picture p = Draw();
    EXPECT_TRUE(Near(p.At(300, 360), Color::White()));
    EXPECT_TRUE(Near(p.At(900, 360), Color::Black()));
}

// The room light as the game drives it: intensity fades, the enabled flag and the object's
// active flag switch it, and without it only the dim ambient remains.
TEST_F(GlRender, PointLightIntensityAndEnabledFlagLightTheWall) {
    engine::Light* light = nullptr;
    sim_.Build([&](Scene& s) {
        AddCamera(s, {0, 1, -4});
        AddWall(s, MakeMaterial(Color::White()));
        // The wall's front face is at z = 1.9, so the lamp hangs 1.9 in front of it, well within
        // its range of 6.
        light = &AddLight(s, {0, 1, 0}, engine::Light::Type::Point, 6);
    });
    const float full = Draw().Brightness(kCentre);
    light->intensity = 0.3f;
    const float dim = Draw().Brightness(kCentre);
    light->SetEnabled(false);
    const float off = Draw().Brightness(kCentre);
    light->SetEnabled(true);
    light->gameObject().SetActive(false);
    const float inactive = Draw().Brightness(kCentre);
    EXPECT_GT(full, 0.4f);
    // The exposure curve flattens towards white, so 30 percent of the intensity gives more than 30
    // percent of the brightness. The bound is therefore a loose half.
    EXPECT_LT(dim, full * 0.5f);
    EXPECT_GT(dim, off);
    EXPECT_LT(off, 0.06f);
    // Exact equality holds because both switches must lead to the same picture, lit by ambient
    // alone.
    EXPECT_FLOAT_EQ(inactive, off);
}

TEST_F(GlRender, SpotLightsOnlyWhereItPoints) {
    engine::Light* spot = nullptr;
    sim_.Build([&](Scene& s) {
        AddCamera(s, {0, 1, -4});
        AddWall(s, MakeMaterial(Color::White()));
        spot = &AddLight(s, {0, 1, 0}, engine::Light::Type::Spot, 8);
        spot->spotAngle = 30;
    });
    const Picture toWall = Draw();
    EXPECT_GT(toWall.Brightness(kCentre), 0.25f);
    EXPECT_LT(toWall.Brightness({0, 0, 200, 200}), 0.06f) << "outside the cone";
    // Unturned, the spot points along +z at the wall. Half a turn about y aims it back towards the
    // camera, so the wall falls dark.
    spot->transform().localRotation = engine::Euler(0, 180, 0);
    EXPECT_LT(Draw().Brightness(kCentre), 0.06f);
}

TEST_F(GlRender, DirectionalLightAndUnlitAndEmissiveMaterials) {
    // Kept outside the build callback, so the later shader and emission changes reach the wall
    // already in the scene.
    engine::MaterialPtr wall = MakeMaterial({0.5f, 0.5f, 0.5f, 1});
    engine::Light* sun = nullptr;
    sim_.Build([&](Scene& s) {
        AddCamera(s, {0, 1, -4});
        AddWall(s, wall);
        // Neither the height nor the range of 0 matters for a directional light; only its rotation
        // does. Unturned it shines along +z, square onto the wall.
        sun = &AddLight(s, {0, 10, 0}, engine::Light::Type::Directional, 0);
    });
    // Lit colour goes through the exposure curve, 1 - e^-x.
    const auto exposed = [](float linear) { return 1 - std::exp(-linear); };
    const float ambient = engine::GlRenderer::kAmbient.x;
    // The surface colour 0.5 is multiplied by the sun's 1 plus ambient before exposure. The sun
    // alone would give 1 - e^-0.5, about 0.39.
    EXPECT_NEAR(Draw().Brightness(kCentre), exposed(0.5f * (1 + ambient)), 0.03f)
        << "facing the light straight on";
    sun->SetEnabled(false);
    wall->shader = "unlit";
    // An unlit material skips both lighting and the exposure curve, so its 0.5 arrives unchanged.
    EXPECT_NEAR(Draw().Brightness(kCentre), 0.5f, 0.03f);
    wall->shader = "lit";
    wall->emission = {0.3f, 0.3f, 0.3f, 1};
    // Emission is added after the curve: 0.3 stays 0.3, and only the ambient share is exposed.
    EXPECT_NEAR(Draw().Brightness(kCentre), 0.3f + exposed(0.5f * ambient), 0.03f);
}

// Three lamps on one wall: the cheapest level lights it with two of them, the best with all.
TEST_F(GlRender, QualityLevelsLimitTheLightsPerObjectLive) {
    sim_.Build([&](Scene& s) {
        AddCamera(s, {0, 1, -4});
        AddWall(s, MakeMaterial(Color::White()));
        // The low intensity keeps the wall on the steep part of the exposure curve. Brighter lamps
        // would push it towards white, where the loss of the third one hardly shows.
        for (float x : {-1.f, 0.f, 1.f})
            AddLight(s, {x, 1, 1}, engine::Light::Type::Point, 5).intensity = 0.3f;
    });
    sim_.engine.SetQualityLevel(2);
    const float best = Draw().Brightness(kCentre);
    sim_.engine.SetQualityLevel(0);
    const float cheapest = Draw().Brightness(kCentre);
    sim_.engine.SetQualityLevel(2);
    EXPECT_LT(cheapest, best * 0.85f);
    // Going back to the best level must restore the very same brightness, so nothing of the cheap
    // level may linger.
    EXPECT_FLOAT_EQ(Draw().Brightness(kCentre), best);
}

// Every light count up to the most an object takes has its own program: each lamp added to the
// wall shows, and one past the most changes nothing.
TEST_F(GlRender, EveryLightCountLightsTheWallWithAllItsLamps) {
    std::vector<engine::Light*> lamps;
    sim_.Build([&](Scene& s) {
        AddCamera(s, {0, 1, -4});
        AddWall(s, MakeMaterial(Color::White()));
        for (int i = 0; i <= engine::glsl::kMaxLights; ++i) {
            engine::Light& lamp =
                AddLight(s, {-2.0f + 0.5f * i, 1, 1}, engine::Light::Type::Point, 5);
            lamp.intensity = 0.1f;
            lamp.SetEnabled(false);
            lamps.push_back(&lamp);
        }
    });
    float previous = Draw().Brightness(kCentre);
    for (int count = 1; count <= engine::glsl::kMaxLights; ++count) {
        lamps[static_cast<size_t>(count - 1)]->SetEnabled(true);
        const float lit = Draw().Brightness(kCentre);
        EXPECT_GT(lit, previous + 0.005f) << count << " lamps";
        previous = lit;
    }
    lamps.back()->SetEnabled(true);
    EXPECT_FLOAT_EQ(Draw().Brightness(kCentre), previous) << "one lamp past the most";
}

// A cheaper level draws the 3D picture smaller and scales it up, so a hard edge blurs; the
// canvas over it stays sharp.
TEST_F(GlRender, CheaperLevelsScaleThePictureButNotTheCanvas) {
    sim_.Build([&](Scene& s) {
        AddCamera(s, {0, 1, -4});
        // The box spans x from -4 to 0, which puts its right edge at the middle of the screen, x =
        // 640. Unlit white against black means grey can come only from scaling.
        AddBox(s, {-2, 1, 2}, {4, 5, 0.2f}, MakeMaterial(Color::White(), "unlit"));
        auto& canvas = AddCanvas(s, engine::Canvas::RenderMode::ScreenSpace);
        AddWidget<engine::Image>(canvas.gameObject(), {0, 0, 640, 40}, Color::White());
        AddWidget<engine::Image>(canvas.gameObject(), {640, 0, 640, 40}, Color::Black());
    });
    auto blurred = [](const Color& c) { return c.r > 0.1f && c.r < 0.9f; };
    // Both strips are one pixel row high and 40 pixels wide, centred on x = 640. The first crosses
    // the edge of the box, the second the seam between the white and black images.
    const Rect wallEdge{560, 360, 160, 4}, canvasEdge{560, 20, 160, 4};
    sim_.engine.SetQualityLevel(2);
    const Picture sharp = Draw();
    EXPECT_EQ(sharp.Count(wallEdge, blurred), 0);
    sim_.engine.SetQualityLevel(0);
    const Picture scaled = Draw();
    EXPECT_GT(scaled.Count(wallEdge, blurred), 0);
    EXPECT_EQ(scaled.Count(canvasEdge, blurred), 0);
    EXPECT_EQ(renderer_->frameWidth(), kWidth) << "the frame keeps the window's size";
}

TEST_F(GlRender, TransparentMaterialsShowWhatIsBehind) {
    engine::MaterialPtr pane = MakeMaterial({1, 0, 0, 0.5f}, "unlit");
    sim_.Build([&](Scene& s) {
        AddCamera(s, {0, 1, -4});
        AddWall(s, MakeMaterial(Color::White(), "unlit"));
        AddBox(s, {0, 1, 0}, {1, 1, 0.1f}, pane);
    });
    pane->transparent = true;
    // Half red over white gives 0.5 * (1, 0, 0) + 0.5 * (1, 1, 1) = (1, 0.5, 0.5).
    EXPECT_TRUE(Near(Draw().At(640, 360), {1, 0.5f, 0.5f, 1}));
    pane->transparent = false;
    // The colour's alpha is still 0.5, but without the transparent flag it has no effect and the
    // pane hides the wall.
    EXPECT_TRUE(Near(Draw().At(640, 360), Color::Red()));
}

// A blend shape that takes the box out of view, and one that brings it in from outside: a mesh is
// culled by where its vertices can reach, not where they rest.
TEST_F(GlRender, BlendShapesMoveTheVerticesAsDrawn) {
    engine::SkinnedMeshRenderer* bow = nullptr;
    sim_.Build([&](Scene& s) {
        AddCamera(s, {0, 1, -4});
        bow = &AddObject(s, "Bow", {0, 1, 0}).AddComponent<engine::SkinnedMeshRenderer>();
        engine::MeshPtr mesh = engine::Mesh::Box({1, 1, 1});
        mesh->AddBlendShape("Away", [](const engine::MeshVertex&) {
            return engine::BlendShapeDelta{{20, 0, 0}, {0, 0, 0}};
        });
        mesh->AddBlendShape("Back", [](const engine::MeshVertex&) {
            return engine::BlendShapeDelta{{-20, 0, 0}, {0, 0, 0}};
        });
        bow->SetSharedMesh(mesh);
        bow->sharedMaterials = {MakeMaterial(Color::Red(), "unlit")};
    });
    EXPECT_TRUE(Near(Draw().At(640, 360), Color::Red()));
    bow->SetBlendShapeWeight(0, 100);
    EXPECT_TRUE(Near(Draw().At(640, 360), Color::Black()));
    bow->SetBlendShapeWeight(0, 0);
    bow->SetBlendShapeWeight(1, 100);
    bow->transform().localPosition = {20, 1, 0};
    EXPECT_TRUE(Near(Draw().At(640, 360), Color::Red())) << "resting out of view";
}

// A plane facing the main camera, showing a texture.
GameObject& AddScreen(Scene& s, engine::TexturePtr texture, const Vector3& at = {0, 1, 0}) {
    GameObject& go = AddObject(s, "Screen", at);
    go.transform().localRotation = engine::Euler(-90, 0, 0);
    auto& r = go.AddComponent<engine::MeshRenderer>();
    r.sharedMesh = engine::Mesh::Plane({2, 2});
    engine::MaterialPtr m = MakeMaterial(Color::White(), "unlit");
    m->mainTexture = std::move(texture);
    r.sharedMaterials = {m};
    return go;
}

// Only what reaches into the camera's view is drawn: behind it, beside it, past its far plane.
TEST_F(GlRender, ACameraDrawsOnlyWhatLiesInItsView) {
    engine::MeshRenderer* ahead = nullptr;
    sim_.Build([&](Scene& s) {
        AddCamera(s, {0, 1, -4});
        ahead = &AddBox(s, {0, 1, 0}, {1, 1, 1}, MakeMaterial(kGreen, "unlit"));
        AddBox(s, {0, 1, -8}, {1, 1, 1}, MakeMaterial(kBlue, "unlit"));
        AddBox(s, {30, 1, -3}, {1, 1, 1}, MakeMaterial(kBlue, "unlit"));
        AddBox(s, {0, 1, 300}, {1, 1, 1}, MakeMaterial(kBlue, "unlit"));
    });
    EXPECT_TRUE(Near(Draw().At(640, 360), kGreen));
    EXPECT_EQ(renderer_->lastFrame().cameras, 1);
    EXPECT_EQ(renderer_->lastFrame().items, 1);
    ahead->transform().localPosition = {-3, 1, 0};
    Draw();
    EXPECT_EQ(renderer_->lastFrame().items, 1) << "half in view at the left edge";
}

engine::TexturePtr MirrorTexture() {
    auto mirror = std::make_shared<engine::Texture>();
    mirror->width = mirror->height = 64;
    mirror->renderTarget = true;
    return mirror;
}

// A mirror's camera draws only while its surface is in sight, of the main camera or of a mirror
// in sight; one that missed its refresh out of sight is drawn the frame it comes into view.
TEST_F(GlRender, MirrorCamerasDrawOnlyWhileTheirMirrorIsInSight) {
    engine::TexturePtr near = MirrorTexture(), far = MirrorTexture();
    GameObject* nearSurface = nullptr;
    sim_.Build([&](Scene& s) {
        AddCamera(s, {0, 1, -4});
        // Behind the main camera to begin with.
        nearSurface = &AddScreen(s, near, {0, 1, -10});
        // The near mirror's camera sees the far mirror, whose camera sees the box.
        AddCamera(s, {50, 1, -4}, "Untagged").targetTexture = near;
        AddScreen(s, far, {50, 1, 0});
        AddCamera(s, {100, 1, -4}, "Untagged").targetTexture = far;
        AddBox(s, {100, 1, 0}, {4, 4, 1}, MakeMaterial(kGreen, "unlit"));
    });
    sim_.engine.SetQualityLevel(0);
    Draw();
    EXPECT_EQ(renderer_->lastFrame().cameras, 1) << "both mirrors out of sight";
    nearSurface->transform().localPosition = {0, 1, 0};
    EXPECT_TRUE(Near(Draw().At(640, 360), kGreen));
    EXPECT_EQ(renderer_->lastFrame().cameras, 3) << "the near mirror, and the far one in it";
    Draw();
    EXPECT_EQ(renderer_->lastFrame().cameras, 1) << "the cheapest level's mirrors wait";
}

// The mirror's camera sees a box far off to the side; the cheapest level redraws it every
// fourth frame only.
TEST_F(GlRender, MirrorCamerasDrawIntoTheirTextureAtTheLevelsRefreshRate) {
    engine::TexturePtr mirror = MirrorTexture();
    engine::MaterialPtr seen = MakeMaterial(kGreen, "unlit");
    sim_.Build([&](Scene& s) {
        AddCamera(s, {0, 1, -4});
        AddCamera(s, {50, 1, -3}, "Untagged").targetTexture = mirror;
        AddBox(s, {50, 1, 0}, {4, 4, 1}, seen);
        AddScreen(s, mirror);
    });
    sim_.engine.SetQualityLevel(0);
    EXPECT_TRUE(Near(Draw().At(640, 360), kGreen));
    seen->color = kBlue;
    EXPECT_TRUE(Near(Draw().At(640, 360), kGreen)) << "not refreshed yet";
    EXPECT_TRUE(Near(Draw(3).At(640, 360), kBlue));
    sim_.engine.SetQualityLevel(2);
    seen->color = kGreen;
    EXPECT_TRUE(Near(Draw().At(640, 360), kGreen));
}

// GL cannot sample the picture it draws into: a mirror seen by its own camera shows plain.
TEST_F(GlRender, AMirrorSeenByItsOwnCameraShowsItsSurfacePlain) {
    engine::TexturePtr mirror = MirrorTexture();
    sim_.Build([&](Scene& s) {
        AddCamera(s, {0, 1, -4});
        auto& own = AddCamera(s, {0, 1, -3}, "Untagged");
        own.targetTexture = mirror;
        own.backgroundColor = kBlue;
        AddScreen(s, mirror);
    });
    EXPECT_TRUE(Near(Draw().At(640, 360), Color::White()));
    EXPECT_TRUE(Near(Draw().At(640, 360), Color::White()));
}

// A mirror whose camera is off is first sized when its surface is drawn: what is drawn after it
// in the same frame still lands in the picture, and the surface shows black.
TEST_F(GlRender, AMirrorFirstShownWithItsCameraOffLeavesThePictureBound) {
    engine::TexturePtr mirror = MirrorTexture();
    sim_.Build([&](Scene& s) {
        AddCamera(s, {0, 1, -4});
        auto& off = AddCamera(s, {0, 1, -3}, "Untagged");
        off.targetTexture = mirror;
        off.SetEnabled(false);
        AddWall(s, MakeMaterial(kGreen, "unlit"));
        AddScreen(s, mirror);
    });
    const Picture p = Draw();
    EXPECT_TRUE(Near(p.At(320, 360), kGreen)) << "the wall behind, drawn after the mirror";
    EXPECT_TRUE(Near(p.At(640, 360), Color::Black()));
}

// The TV static rewrites its texture's pixels; the next frame shows them. Row 0 is the top.
TEST_F(GlRender, TexturesShowTopRowUpAndUploadAgainWhenTheirPixelsChange) {
    auto tv = std::make_shared<engine::Texture>();
    tv->width = 1;
    tv->height = 2;
    // Four bytes per pixel, red first, with the top row first: a red pixel above a blue one.
    tv->pixels = {255, 0, 0, 255, 0, 0, 255, 255};
    sim_.Build([&](Scene& s) {
        AddCamera(s, {0, 1, -4});
        AddScreen(s, tv);
    });
    const Picture first = Draw();
    // The two samples lie 60 units above and below the centre of the screen, one in each texture
    // row. A flipped upload would swap their colours.
    EXPECT_TRUE(Near(first.At(640, 300), Color::Red()));
    EXPECT_TRUE(Near(first.At(640, 420), kBlue));
    // Only the pixel data is replaced, at the same size and with no other call, so the renderer
    // has to notice the change by itself.
    tv->pixels = {0, 255, 0, 255, 0, 255, 0, 255};
    EXPECT_TRUE(Near(Draw().At(640, 300), kGreen));
}

TEST_F(GlRender, ParticlesDrawAsDiscsFacingTheCamera) {
    engine::ParticleSystem* zs = nullptr;
    sim_.Build([&](Scene& s) {
        AddCamera(s, {0, 1, -4});
        zs = &AddObject(s, "Zs", {0, 1, 0}).AddComponent<engine::ParticleSystem>();
        // Without speed the particles stay at the emitter, in the middle of the picture, where the
        // test samples them.
        zs->startSpeed = 0;
        zs->startSize = 1;
        zs->emissionRate = 60;
        zs->startColor = {1, 1, 0, 1};
    });
    // Five frames give the emitter time to release a particle before the picture is read.
    EXPECT_TRUE(Near(Draw(5).At(640, 360), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(Draw().At(640 - 110, 360 - 110), Color::Black())) << "a disc, not a square";
}

TEST_F(GlRender, WorldSpaceCanvasTextFacesTheViewerOnTheCanvasTransform) {
    sim_.Build([&](Scene& s) {
        AddCamera(s, {0, 1, -4});
        auto& note = AddCanvas(s, engine::Canvas::RenderMode::WorldSpace);
        note.transform().localPosition = {-1, 1.5f, 0};
        // At this scale the 200 by 100 text rectangle measures 2 by 1 in the world. Canvas y runs
        // downwards, so it hangs below the canvas position.
        note.transform().localScale = {0.01f, 0.01f, 0.01f};
        auto& text = AddWidget<engine::Text>(note.gameObject(), {0, 0, 200, 100}, Color::White());
        text.text = "CLUE";
        text.fontSize = 60;
    });
    // The canvas spans x -1..1 and y 1.5..0.5 in the world: the left half of the middle band.
    const Picture p = Draw();
    auto white = [](const Color& c) { return c.r > 0.7f && c.g > 0.7f && c.b > 0.7f; };
    EXPECT_GT(p.Count({300, 200, 340, 200}, white), 20);
    EXPECT_EQ(p.Count({820, 0, 460, 720}, white), 0);
}

class GlRenderCanvas : public GlRender {
protected:
    // A lit white scene under one screen-space canvas.
    GameObject& BuildCanvas() {
        GameObject* root = nullptr;
        sim_.Build([&](Scene& s) {
            AddCamera(s, {0, 1, -4});
            AddWall(s, MakeMaterial(Color::White(), "unlit"));
            root = &AddCanvas(s, engine::Canvas::RenderMode::ScreenSpace).gameObject();
        });
        return *root;
    }
};

TEST_F(GlRenderCanvas, FadeImageCoversThePictureByItsAlpha) {
    GameObject& canvas = BuildCanvas();
    auto& fade = AddWidget<engine::Image>(canvas, kWholeScreen, Color::Black());
    EXPECT_LT(Draw().Brightness(kWholeScreen), 0.01f);
    fade.color.a = 0.5f;
    // Half of the black image over the white wall leaves 0.5.
    EXPECT_NEAR(Draw().Brightness(kCentre), 0.5f, 0.03f);
    fade.color.a = 0;
    EXPECT_NEAR(Draw().Brightness(kCentre), 1, 0.01f);
}

// Under an opaque image over the whole screen no camera draws; one that leaves a pixel of the
// picture showing lets it draw.
TEST_F(GlRenderCanvas, NoCameraDrawsUnderAnOpaqueImageOverTheWholeScreen) {
    GameObject& canvas = BuildCanvas();
    GameObject& panel = sim_.scene().CreateObject("Panel", &canvas.transform());
    auto& fade = AddWidget<engine::Image>(panel, kWholeScreen, Color::Black());
    EXPECT_LT(Draw().Brightness(kWholeScreen), 0.01f);
    EXPECT_EQ(renderer_->lastFrame().cameras, 0) << "a child of the canvas's child";
    struct Case {
        const char* what;
        Rect rect;
        float alpha;
        bool covered;
    };
    const Case cases[] = {
        {"see-through", kWholeScreen, 0.99f, false},
        {"a column short", {0, 0, 1279, 720}, 1, false},
        {"a row short", {0, 1, 1280, 719}, 1, false},
        {"past every edge", {-10, -10, 1300, 740}, 1, true},
    };
    for (const Case& c : cases) {
        fade.rect = c.rect;
        fade.color.a = c.alpha;
        Draw();
        EXPECT_EQ(renderer_->lastFrame().cameras, c.covered ? 0 : 1) << c.what;
    }
    fade.SetEnabled(false);
    Draw();
    EXPECT_EQ(renderer_->lastFrame().cameras, 1) << "switched off";
    fade.SetEnabled(true);
    panel.SetActive(false);
    EXPECT_NEAR(Draw().Brightness(kCentre), 1, 0.01f);
    EXPECT_EQ(renderer_->lastFrame().cameras, 1) << "hidden";
}

TEST_F(GlRenderCanvas, LaterSiblingsDrawOnTopAndHiddenWidgetsNotAtAll) {
    GameObject& canvas = BuildCanvas();
    AddWidget<engine::Image>(canvas, {600, 320, 80, 80}, Color::Red());
    // The green square lies inside the red one, and the sampled point (640, 360) is inside both.
    // What shows there tells which one was drawn last.
    auto& dot = AddWidget<engine::Image>(canvas, {620, 340, 40, 40}, kGreen);
    EXPECT_TRUE(Near(Draw().At(640, 360), kGreen));
    dot.SetEnabled(false);
    EXPECT_TRUE(Near(Draw().At(640, 360), Color::Red()));
    dot.SetEnabled(true);
    dot.gameObject().SetActive(false);
    EXPECT_TRUE(Near(Draw().At(640, 360), Color::Red()));
    dot.gameObject().SetActive(true);
    // Only the canvas object is switched off, yet both images must vanish with it and uncover the
    // white wall.
    canvas.SetActive(false);
    EXPECT_TRUE(Near(Draw().At(640, 360), Color::White()));
}

// The thresholds count only well covered glyph pixels. On the black backdrop, faint edge pixels
// match neither test.
auto IsRed = [](const Color& c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; };
auto IsWhite = [](const Color& c) { return c.r > 0.6f && c.g > 0.6f && c.b > 0.6f; };

TEST_F(GlRenderCanvas, ColorTagsColourTheirSpans) {
    GameObject& canvas = BuildCanvas();
    // Covers the white wall, which would otherwise count as white text everywhere.
    AddWidget<engine::Image>(canvas, kWholeScreen, Color::Black());
    auto& line = AddWidget<engine::Text>(canvas, {100, 300, 1080, 120}, Color::White());
    line.text = "<color=red>MMMMMM</color> MMMMMM";
    line.fontSize = 72;
    const Picture p = Draw();
    // The two regions leave a gap from x = 400 to 560 for the change of colour. White in the left
    // one would also reveal tags drawn as text.
    const Rect left{100, 300, 300, 120};
    EXPECT_GT(p.Count(left, IsRed), 10);
    EXPECT_EQ(p.Count(left, IsWhite), 0);
    const Rect right{560, 300, 300, 120};
    EXPECT_GT(p.Count(right, IsWhite), 10);
    EXPECT_EQ(p.Count(right, IsRed), 0);
}

TEST_F(GlRenderCanvas, TextWrapsAlignsFadesAndHasAnItalicFace) {
    GameObject& canvas = BuildCanvas();
    AddWidget<engine::Image>(canvas, kWholeScreen, Color::Black());
    auto& text = AddWidget<engine::Text>(canvas, {440, 200, 400, 320}, Color::White());
    text.text = "Find the clue, then open your gift!";
    text.fontSize = 48;
    const Picture upright = Draw();
    // Wrapped inside the rectangle, lines starting at its left edge.
    EXPECT_GT(upright.Count({440, 200, 100, 60}, IsWhite), 0);
    // The text rectangle runs from x = 440 to 840. The two outer regions begin 10 units away from
    // it and must stay empty on both sides.
    EXPECT_EQ(upright.Count({0, 0, 430, 720}, IsWhite), 0);
    EXPECT_EQ(upright.Count({850, 0, 430, 720}, IsWhite), 0);
    EXPECT_GT(upright.Count({440, 330, 400, 60}, IsWhite), 0) << "a second line";
    text.fontStyle = engine::FontStyle::Italic;
    // The pictures are compared byte by byte, so this proves that the italic face looks different,
    // not how it looks.
    EXPECT_NE(Draw().rgba, upright.rgba);
    text.fontStyle = engine::FontStyle::Normal;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.text = "Rudire";
    const Picture centred = Draw();
    // The rectangle's middle is y = 360, so one centred line leaves its top 80 units empty.
    EXPECT_EQ(centred.Count({440, 200, 400, 80}, IsWhite), 0) << "middle, not top";
    EXPECT_GT(centred.Count({540, 320, 200, 80}, IsWhite), 0);
    text.color.a = 0;
    EXPECT_LT(Draw().Brightness(kWholeScreen), 0.01f);
}

TEST_F(GlRenderCanvas, SliderShowsItsValueAndToggleItsState) {
    GameObject& canvas = BuildCanvas();
    AddWidget<engine::Image>(canvas, kWholeScreen, Color::Black());
    auto& track = AddWidget<engine::Image>(canvas, {400, 200, 480, 40}, {0, 0, 0, 1});
    // The slider shares its object with the track image, and the toggle below shares one with its
    // label, so each takes its place from the widget beside it.
    auto& slider = track.gameObject().AddComponent<engine::Slider>();
    auto& label = AddWidget<engine::Text>(canvas, {600, 500, 200, 40}, Color::White());
    auto& toggle = label.gameObject().AddComponent<engine::Toggle>();
    slider.SetValueWithoutNotify(0);
    const Picture low = Draw();
    slider.SetValueWithoutNotify(1);
    toggle.SetIsOnWithoutNotify(true);
    const Picture high = Draw();
    // The track ends at x = 880. One region lies just before its middle and the other at its right
    // end, so a full slider must brighten the track along its length, not just at one spot.
    for (const Rect& along : {Rect{600, 200, 40, 40}, Rect{840, 200, 40, 40}})
        EXPECT_GT(high.Brightness(along), low.Brightness(along) + 0.1f) << along.x;
    // The toggle's box, left of its label: its middle marked while on.
    EXPECT_TRUE(Near(low.At(574, 520), {0.25f, 0.25f, 0.25f, 1}));
    // The label begins at x = 600 and is centred on y = 520, so this point is 26 units outside its
    // rectangle, in the box drawn beside it.
    EXPECT_TRUE(Near(high.At(574, 520), Color::White()));
}

// Touch shapes come in normalised screen units. Each is a dark see-through face in a light
// rim, so that it reads on a bright wall and in a dark room; pressed, its face lightens; a
// caption too long for its circle is set smaller to fit it.
TEST_F(GlRenderCanvas, TouchControlsReadOnBrightAndDarkViews) {
    GameObject& canvas = BuildCanvas();
    // The hallway's beige wall on the left half, a dark room on the right.
    constexpr Color kWall{0.8f, 0.74f, 0.62f, 1};
    AddWidget<engine::Image>(canvas, {0, 0, 640, 720}, kWall);
    AddWidget<engine::Image>(canvas, {640, 0, 640, 720}, Color::Black());
    // 108 pixels across each, round on the 320x180 frame.
    const float side = 0.6f, across = side * kHeight / kWidth;
    std::vector<engine::TouchShape> shapes{
        {engine::TouchShape::Kind::Circle, engine::TouchRole::Run, {0.1f, 0.2f, across, side}},
        {engine::TouchShape::Kind::Circle, engine::TouchRole::Crouch, {0.6f, 0.2f, across, side}}};
    sim_.engine.render = [&](Scene& s) {
        renderer_->Render(s, kWidth, kHeight, sim_.engine.qualityLevel(), shapes);
    };
    // In pointer space: each circle's rect, a point of its face beside the caption, of its rim
    // and of the corner outside it.
    const auto place = [](const engine::TouchShape& shape) {
        return Rect{shape.rect.x * 1280, shape.rect.y * 720, shape.rect.width * 1280,
                    shape.rect.height * 720};
    };
    const Rect run = place(shapes[0]), crouch = place(shapes[1]);
    const auto face = [](const Rect& r) {
        return Vector2(r.x + r.width / 2, r.y + r.height * 0.2f);
    };
    const auto rim = [](const Rect& r) {
        return Vector2(r.x + r.width / 2, r.y + r.height * 0.02f);
    };
    const auto bright = [](const Color& c) { return (c.r + c.g + c.b) / 3; };
    const Picture idle = Draw();
    EXPECT_LT(bright(idle.At(face(run).x, face(run).y)), bright(kWall) - 0.25f) << "on the wall";
    EXPECT_GT(bright(idle.At(face(run).x, face(run).y)), 0.15f) << "see-through";
    EXPECT_GT(bright(idle.At(rim(crouch).x, rim(crouch).y)), 0.6f) << "the rim in the dark";
    EXPECT_TRUE(Near(idle.At(run.x + 2, run.y + 2), kWall)) << "the corner stays clear";
    // "Crouch" set inside its circle: nothing lit just beside it, level with the caption.
    const Rect besideLeft{crouch.x - 48, crouch.y + crouch.height * 0.4f, 44, crouch.height * 0.2f};
    const Rect besideRight{crouch.x + crouch.width + 4, besideLeft.y, 44, besideLeft.height};
    EXPECT_LT(idle.Brightness(besideLeft), 0.02f);
    EXPECT_LT(idle.Brightness(besideRight), 0.02f);
    shapes[0].pressed = true;
    EXPECT_GT(bright(Draw().At(face(run).x, face(run).y)),
              bright(idle.At(face(run).x, face(run).y)) + 0.1f);
    shapes.clear();
    const Picture none = Draw();
    EXPECT_TRUE(Near(none.At(face(run).x, face(run).y), kWall));
    EXPECT_LT(none.Brightness({640, 0, 640, 720}), 0.01f);
}

TEST(GlQuality, CheaperLevelsScaleDownAndUseFewerLightsAndMirrorFrames) {
    const engine::GlQuality low = engine::QualityFor(0);
    const engine::GlQuality mid = engine::QualityFor(1);
    const engine::GlQuality high = engine::QualityFor(2);
    EXPECT_LT(low.resolutionScale, mid.resolutionScale);
    EXPECT_LT(mid.resolutionScale, high.resolutionScale);
    EXPECT_FLOAT_EQ(high.resolutionScale, 1);
    EXPECT_LT(low.maxLights, mid.maxLights);
    EXPECT_LT(mid.maxLights, high.maxLights);
    // The interval counts frames from one mirror redraw to the next, so a larger number is cheaper
    // and 1 means each frame.
    EXPECT_GT(low.mirrorInterval, mid.mirrorInterval);
    EXPECT_EQ(high.mirrorInterval, 1);
    // Levels outside 0 to 2 fall back to the nearest valid one: -3 acts as 0 and 7 as 2.
    EXPECT_EQ(engine::QualityFor(-3).maxLights, low.maxLights);
    EXPECT_EQ(engine::QualityFor(7).maxLights, high.maxLights);
}

}  // namespace
}  // namespace rudire::test
