/*
 * Draws a frame of the scene with GL: what a camera sees is first gathered into a shot (surface,
 * matrices, culled items), then sorted and drawn. DrawMain aims the main camera, DrawMirrors
 * searches that shot's items for mirrors and draws those, and then the main shot is drawn,
 * sampling their pictures. Screen canvases go over the result in the window. viewProjection_,
 * program_ and drawingInto_ carry the current camera from Draw to the per-item methods, which rely
 * on Draw having set them. GL state such as the depth mask is likewise handed from one step to the
 * next.
 */
#include "engine/render/gl/GlRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/render/Frustum.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/render/gl/GlLights.hpp"
#include "engine/render/gl/GlZoneView.hpp"

namespace engine {

namespace {

// Three parallel arrays in the layout the scene fragment program reads: entry i of each belongs to
// the same light.
struct LightUniforms {
    std::vector<Vector4> position, direction, color;
};

LightUniforms Pack(const std::vector<const Light*>& lights) {
    LightUniforms u;
    for (const Light* light : lights) {
        const Transform& t = light->transform();
        const float type = light->type == Light::Type::Point  ? 0.f
                           : light->type == Light::Type::Spot ? 1.f
                                                              : 2.f;
        u.position.emplace_back(t.position(), type);
        // The cosine of half the cone, so a spotAngle of 60 gives cos 30, about 0.87. It is stored
        // for every type, but the shader reads it for spots alone.
        u.direction.emplace_back(t.forward(), std::cos(glm::radians(light->spotAngle / 2)));
        const Color& c = light->color;
        // The range goes into w after the multiplication, so intensity does not scale it: colour
        // (1, 0.5, 0) with intensity 2 and range 10 becomes (2, 1, 0, 10).
        u.color.push_back(Vector4(c.r, c.g, c.b, 0) * light->intensity);
        u.color.back().w = light->range;
    }
    return u;
}

// Shows, Draw and DrawItem dereference the material without a check; this test, made before an
// item is collected, is what allows that.
bool Drawable(const Renderer& r) {
    return r.isActiveAndEnabled() && r.sharedMaterial();
}

}  // namespace

// The depth program shares the scene's vertex source so that both passes compute the same
// positions. Members are built in declaration order, so quads_, assets_ and text_ must stay
// declared ahead of canvas_, which is handed them.
GlRenderer::GlRenderer()
    : depthProgram_(glsl::kSceneVertex, glsl::kDepthFragment), canvas_(quads_, assets_, text_) {}

void GlRenderer::Render(Scene& scene, int width, int height, int qualityLevel,
                        const std::vector<TouchShape>& touchControls) {
    const GlQuality quality = QualityFor(qualityLevel);
    stats_ = {};
    width_ = width;
    height_ = height;
    // A null main camera, whether the screen is covered or the scene has none, skips the 3D
    // picture and the mirrors; the window is cleared to black instead and the canvases still draw.
    const Camera* main = ScreenCovered(scene, width, height) ? nullptr : Camera::main();
    if (main) {
        DrawMain(scene, *main, quality);
    } else {
        BindWindow();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    DrawScreenCanvases(scene, touchControls);
    // Clean-up waits until the last draw: the items of the shots point at meshes obtained from
    // assets_.
    text_.EndFrame();
    assets_.Collect();
    // Counts covered frames too; DrawMirrors takes its refresh rhythm from this number.
    ++frameNumber_;
}

GlRenderer::Surface GlRenderer::Of(const GlTarget& target) {
    return {target.framebuffer(), target.texture(), target.width(), target.height()};
}

// The viewport is set along with the binding because GL does not change it when another
// framebuffer is bound.
void GlRenderer::BindWindow() const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
}

// At full resolution straight into the window; scaled down, into the picture and then stretched
// over the window.
void GlRenderer::DrawMain(Scene& scene, const Camera& main, const GlQuality& quality) {
    const bool scaled = quality.resolutionScale != 1;
    if (scaled) {
        // Rounded to whole pixels: 1366 x 768 at scale 0.75 gives 1025 x 576. Resize raises a side
        // of 0 to 1, so the aspect ratio is taken from the picture's actual size.
        picture_.Resize(static_cast<int>(std::lround(width_ * quality.resolutionScale)),
                        static_cast<int>(std::lround(height_ * quality.resolutionScale)));
    }
    Shot shot = Aim(scene, main, scaled ? Of(picture_) : Surface{0, 0, width_, height_});
    // Mirrors come between aiming and drawing: finding them needs the main shot's items, and
    // drawing that shot needs their finished pictures.
    DrawMirrors(scene, shot, quality);
    Draw(scene, shot, quality.maxLights);
    if (!scaled) return;
    // Colour alone is copied, as GL allows linear filtering in a blit for colour but not for
    // depth. The picture stays bound for reading afterwards.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, picture_.width(), picture_.height(), 0, 0, width_, height_,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

bool GlRenderer::ScreenCovered(Scene& scene, int width, int height) {
    for (const Canvas* canvas : scene.FindObjectsOfType<Canvas>()) {
        if (canvas->enabled() && canvas->renderMode == Canvas::RenderMode::ScreenSpace &&
            GlCanvas::IsRoot(*canvas) && GlCanvas::CoversScreen(*canvas, width, height))
            return true;
    }
    return false;
}

// Only the mirrors in sight of the main camera, or of a mirror in sight, are drawn; one seen in
// another first. One that was not drawn when due is drawn as soon as it is seen again.
void GlRenderer::DrawMirrors(Scene& scene, const Shot& main, const GlQuality& quality) {
    // Cameras with a target texture that no examined shot has shown yet. Each leaves the list when
    // first seen, so two mirrors facing each other do not keep the search going.
    std::vector<const Camera*> unseen;
    for (const Camera* camera : scene.FindObjectsOfType<Camera>()) {
        if (camera->enabled() && camera->targetTexture) unseen.push_back(camera);
    }
    // From the main camera outward: the mirrors it sees, then those that they see.
    std::deque<Shot> shots;
    // A breadth-first walk: next indexes the shot to search after the current one. If the main
    // camera sees A and A sees B, shots grows to A, B and the loop ends once B is searched. A
    // deque is needed because push_back leaves references to its elements valid, while a vector
    // could move the shot that seeing points to.
    const Shot* seeing = &main;
    for (size_t next = 0;; seeing = &shots[next++]) {
        for (auto camera = unseen.begin(); camera != unseen.end();) {
            if (!Shows(seeing->items, *(*camera)->targetTexture)) {
                ++camera;
                continue;
            }
            shots.push_back(Aim(scene, **camera, Of(assets_.Target((*camera)->targetTexture))));
            camera = unseen.erase(camera);
        }
        if (next == shots.size()) break;
    }
    // With an interval of 3, frames 0, 3 and 6 refresh. The interval must not be 0.
    const bool refresh = frameNumber_ % quality.mirrorInterval == 0;
    // Marking the unseen ones stale on a refresh frame makes them draw on whichever later frame
    // they come into sight, instead of showing an outdated picture until the next refresh.
    if (refresh) {
        for (const Camera* camera : unseen)
            assets_.Target(camera->targetTexture).drawn = false;
    }
    // Backwards through the search order, so with shots A, B the picture of B is ready when A
    // draws it. Where A and B see each other, B shows A's earlier picture.
    for (auto shot = shots.rbegin(); shot != shots.rend(); ++shot) {
        GlTarget& target = assets_.Target(shot->camera->targetTexture);
        if (!refresh && target.drawn) continue;
        Draw(scene, *shot, quality.maxLights);
        target.drawn = true;
    }
}

// Compares addresses, so the material must hold the very texture object the camera renders to; a
// material without a texture does not match.
bool GlRenderer::Shows(const std::vector<Item>& items, const Texture& texture) {
    return std::any_of(items.begin(), items.end(), [&](const Item& item) {
        return item.renderer->sharedMaterial()->mainTexture.get() == &texture;
    });
}

// Collects what the camera sees but draws nothing; the shot is only good for this frame, as its
// items hold raw pointers to renderers and meshes.
GlRenderer::Shot GlRenderer::Aim(Scene& scene, const Camera& camera, const Surface& surface) {
    const float aspect = static_cast<float>(surface.width) / static_cast<float>(surface.height);
    const Transform& eye = camera.transform();
    const View view{camera.projectionMatrix(aspect) * camera.worldToCameraMatrix(), eye.position(),
                    eye.right(), eye.up()};
    return {&camera, surface, view, CollectItems(scene, view)};
}

// Expects depth writes to be on at entry, since glClear obeys the depth mask.
void GlRenderer::Draw(Scene& scene, Shot& shot, int maxLights) {
    const Surface& surface = shot.surface;
    glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    glViewport(0, 0, surface.width, surface.height);
    drawingInto_ = surface.texture;
    const Color& bg = shot.camera->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ++stats_.cameras;
    stats_.items += static_cast<int>(shot.items.size());
    std::vector<Item>& items = shot.items;
    // Opaque first, nearest first so that hidden fragments fail the depth test before they are
    // lit; then what shows through, farthest first.
    auto transparent = [](const Item& i) { return i.renderer->sharedMaterial()->transparent; };
    // Opaque items end up before split and transparent ones from split on. Opaque at distances 5
    // and 2 with transparent at 3 and 8 are drawn as 2, 5, 8, 3; equal distances keep their
    // collected order.
    auto split = std::stable_partition(items.begin(), items.end(),
                                       [&](const Item& i) { return !transparent(i); });
    std::stable_sort(items.begin(), split,
                     [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::stable_sort(split, items.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    const std::vector<Light*> lights = scene.FindObjectsOfType<Light>();
    viewProjection_ = shot.view.viewProjection;
    // Forces the first item to bind its program again and upload this camera's matrix. Without it,
    // UseProgram could return early with the last camera's matrix, or with the depth program still
    // bound.
    program_ = nullptr;
    glEnable(GL_DEPTH_TEST);
    // The lit pass draws opaque surfaces at exactly the depth already stored, which GL_LESS would
    // reject.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Outside faces wind clockwise on screen in the engine's left-handed view. Opaque meshes
    // show both faces, as the house is seen from inside its boxes too; see-through ones only
    // their front, or a box would cover what is behind it twice.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    // Also turns depth writes off, even with no opaque items, so transparent items, particles and
    // world canvases are tested against the opaque depth without hiding one another.
    DrawDepth(items.begin(), split);
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it == split) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glEnable(GL_CULL_FACE);
        }
        DrawItem(*it, lights, maxLights);
    }
    // Set again here because the loop reaches the switch to blending only if there is a
    // transparent item.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawParticles(scene, shot.view);
    DrawWorldCanvases(scene, shot.view);
    // Restored for the next glClear of a depth buffer, which would otherwise leave the old depths
    // in place.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

// Keeps renderers whose world box touches the view frustum and which the zone test does not rule
// out. The distance used for sorting runs from the eye to the box's centre, not to its nearest
// point.
std::vector<GlRenderer::Item> GlRenderer::CollectItems(Scene& scene, const View& view) {
    const Frustum frustum(view.viewProjection);
    const GlZoneView zones(scene, view.viewProjection, view.eye);
    std::vector<Item> items;
    auto add = [&](const Renderer& r, const GlMesh* mesh, const Bounds& bounds) {
        const Matrix4 model = r.transform().localToWorldMatrix();
        const Bounds box = WorldBounds(bounds, model);
        if (!frustum.Intersects(box) || !zones.MaySee(box)) return;
        items.push_back({&r, mesh, model, box, glm::length(box.center - view.eye)});
    };
    for (const MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
        if (Drawable(*r) && r->sharedMesh)
            add(*r, &assets_.Mesh(r->sharedMesh), r->sharedMesh->bounds);
    }
    for (const SkinnedMeshRenderer* r : scene.FindObjectsOfType<SkinnedMeshRenderer>()) {
        if (!Drawable(*r) || !r->sharedMesh()) continue;
        const MeshPtr& mesh = r->sharedMesh();
        // Blend-shaped vertices go to a stream buffer that each draw refills: they are
        // uploaded when drawn.
        if (mesh->blendShapeCount()) {
            // A null mesh tells DrawMesh to stream the blended vertices. Culling uses ReachBounds
            // here in place of the mesh's plain bounds.
            add(*r, nullptr, mesh->ReachBounds());
        } else {
            add(*r, &assets_.Mesh(mesh), mesh->bounds);
        }
    }
    return items;
}

void GlRenderer::DrawItem(const Item& item, const std::vector<Light*>& lights, int maxLights) {
    const Material& m = *item.renderer->sharedMaterial();
    const bool lit = m.shader != "unlit";
    // Must come before the uniforms below: it selects and binds the program that program_ then
    // refers to. Unlit items pass an empty list and get the program without lights.
    SetLights(lit ? SelectLights(lights, item.worldBox, maxLights) : std::vector<const Light*>{});
    program_->Set("uModel", item.model);
    // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of 2 along x
    // halves the normal's x. The shader normalizes the result.
    program_->Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(item.model))));
    program_->Set("uColor", m.color);
    program_->Set("uEmission", m.emission);
    program_->Set("uLit", lit ? 1 : 0);
    GlTextureRef tex = m.mainTexture ? assets_.Texture(m.mainTexture) : GlTextureRef{};
    // A mirror's camera may see its own mirror: GL cannot read the picture it is drawing.
    if (tex.id == drawingInto_) tex = {};
    program_->Set("uTextured", tex.id ? 1 : 0);
    // Pictures stored bottom row first are sampled with v as it is; for others the shader uses 1 -
    // v.
    program_->Set("uFlipV", tex.bottomUp ? 0 : 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex.id);
    DrawMesh(item);
}

// The opaque meshes' depth alone, so that each pixel is then lit once, for the surface that
// shows: the lit pass draws a fragment only where it is as near as the nearest.
void GlRenderer::DrawDepth(std::vector<Item>::const_iterator begin,
                           std::vector<Item>::const_iterator end) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    depthProgram_.Use();
    depthProgram_.Set("uViewProjection", viewProjection_);
    for (auto it = begin; it != end; ++it) {
        depthProgram_.Set("uModel", it->model);
        DrawMesh(*it);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The depth is final: the passes after it only test against it.
    glDepthMask(GL_FALSE);
}

// Used by both the depth and the lit pass, so an opaque blended mesh is streamed twice per camera.
// Both times must yield the same vertices, or the lit pass fails the depth test.
void GlRenderer::DrawMesh(const Item& item) {
    const GlMesh* mesh = item.mesh;
    if (!mesh) {
        // The cast holds because CollectItems leaves the mesh null for skinned renderers alone.
        const auto& skinned = static_cast<const SkinnedMeshRenderer&>(*item.renderer);
        mesh = &assets_.Stream(*skinned.sharedMesh(), skinned.BlendedVertices(),
                               skinned.BlendedNormals());
    }
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

// lightCount may be 0 to kMaxLights; at() throws beyond that. Uniforms belong to their program, so
// the shared ones are set at each switch, while consecutive items with the same light count skip
// the work.
void GlRenderer::UseProgram(size_t lightCount) {
    std::unique_ptr<GlProgram>& program = programs_.at(lightCount);
    if (!program) {
        program = std::make_unique<GlProgram>(glsl::kSceneVertex,
                                              glsl::SceneFragment(static_cast<int>(lightCount)));
    }
    if (program.get() == program_) return;
    program_ = program.get();
    program_->Use();
    program_->Set("uViewProjection", viewProjection_);
    program_->Set("uAmbient", kAmbient);
    program_->Set("uFill", kFill);
    program_->Set("uTexture", 0);
}

void GlRenderer::SetLights(const std::vector<const Light*>& lights) {
    // The list comes strongest first, so a cut to the shader's limit drops the weakest.
    const size_t count = std::min<size_t>(lights.size(), glsl::kMaxLights);
    UseProgram(count);
    // With no lights the arrays from Pack are empty, and taking the address of their first element
    // would be invalid.
    if (!count) return;
    const LightUniforms u = Pack(lights);
    const auto n = static_cast<GLsizei>(count);
    glUniform4fv(program_->Location("uLightPosition"), n, &u.position[0].x);
    glUniform4fv(program_->Location("uLightDirection"), n, &u.direction[0].x);
    glUniform4fv(program_->Location("uLightColor"), n, &u.color[0].x);
}

// Each particle a disc facing the camera.
void GlRenderer::DrawParticles(Scene& scene, const View& view) {
    std::vector<FlatVertex> vertices;
    for (const ParticleSystem* system : scene.FindObjectsOfType<ParticleSystem>()) {
        if (!system->enabled()) continue;
        for (const Particle& p : system->particles()) {
            // size is the full width: a particle of size 2 has its corners 1 to each side and 1 up
            // and down from its position.
            const Vector3 r = view.right * (p.size / 2);
            const Vector3 u = view.up * (p.size / 2);
            GlQuads::AddQuad(
                vertices,
                {p.position - r + u, p.position + r + u, p.position + r - u, p.position - r - u},
                {0, 0, 1, 1}, p.color);
        }
    }
    // One call draws the particles of all enabled systems, in the order found, not sorted by
    // distance.
    quads_.Draw(view.viewProjection, vertices, 0, true);
}

void GlRenderer::DrawWorldCanvases(Scene& scene, const View& view) {
    for (const Canvas* canvas : scene.FindObjectsOfType<Canvas>()) {
        if (canvas->enabled() && canvas->renderMode == Canvas::RenderMode::WorldSpace &&
            GlCanvas::IsRoot(*canvas))
            canvas_.DrawWorld(*canvas, view.viewProjection);
    }
}

void GlRenderer::DrawScreenCanvases(Scene& scene, const std::vector<TouchShape>& touchControls) {
    // The last camera may have left another framebuffer bound, and after a scaled frame the
    // viewport still has the picture's size.
    BindWindow();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const Canvas* canvas : scene.FindObjectsOfType<Canvas>()) {
        if (canvas->enabled() && canvas->renderMode == Canvas::RenderMode::ScreenSpace &&
            GlCanvas::IsRoot(*canvas))
            canvas_.DrawScreen(*canvas, width_, height_);
    }
    // Last, so the touch controls lie over the canvases.
    canvas_.DrawTouchControls(touchControls, width_, height_);
    glDisable(GL_BLEND);
}

std::vector<unsigned char> GlRenderer::ReadPixels() const {
    const int w = width_, h = height_;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    // A scaled frame leaves the picture bound for reading, so the window is bound explicitly.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows follow each other without padding, as the flip below assumes with its w * 4 bytes per
    // row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first.
    const size_t row = static_cast<size_t>(w) * 4;
    // Swaps rows from the outside in: with 5 rows, 0 with 4 and 1 with 3, while row 2 stays.
    for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                         pixels.end() - (y + 1) * row);
    return pixels;
}

}  // namespace engine
