/*
 * Builds scene objects in layers, each helper adding to what a simpler one returns. Node creates
 * and places a child, Draw gives an object its mesh and material, Piece joins the two for a box,
 * and Solid adds a collider to a Piece. Mirror ties a camera to a Piece through one shared
 * texture.
 */
#include "content/Props.hpp"

#include <memory>
#include <utility>

#include "content/Figure.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace rudire::content {

engine::GameObject& Node(engine::GameObject& parent, std::string name, engine::Vector3 position,
                         float yaw) {
    engine::GameObject& go = parent.scene().CreateObject(std::move(name), &parent.transform());
    go.transform().localPosition = position;
    go.transform().SetLocalEulerAngles({0, yaw, 0});
    return go;
}

engine::MeshRenderer& Draw(engine::GameObject& go, engine::MeshPtr mesh,
                           engine::MaterialPtr material) {
    auto& renderer = go.AddComponent<engine::MeshRenderer>();
    renderer.sharedMesh = std::move(mesh);
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

engine::GameObject& Piece(engine::GameObject& parent, std::string name, engine::Vector3 centre,
                          engine::Vector3 size, engine::MaterialPtr material) {
    engine::GameObject& go = Node(parent, std::move(name), centre);
    // The size goes into the mesh, not into a scale, so children hung on the piece are not
    // stretched.
    Draw(go, engine::Mesh::Box(size), std::move(material));
    return go;
}

engine::GameObject& Solid(engine::GameObject& parent, std::string name, engine::Vector3 centre,
                          engine::Vector3 size, engine::MaterialPtr material) {
    engine::GameObject& go = Piece(parent, std::move(name), centre, size, std::move(material));
    // Same full size as the drawn box; changing one alone would part what is seen from what is
    // bumped into.
    go.AddComponent<engine::BoxCollider>().size = size;
    return go;
}

engine::Camera& Mirror(engine::GameObject& parent, engine::Vector3 position, float yaw) {
    constexpr int kResolution = 256;
    engine::GameObject& mirror = Node(parent, "Mirror", position, yaw);
    // The surface's front face lies at z = 0.005 + 0.01 / 2 = 0.01, so the lens at 0.02 sits just
    // clear of it.
    engine::GameObject& lens = Node(mirror, "MirrorCamera", {0, 0, 0.02f});
    auto& camera = lens.AddComponent<engine::Camera>();
    camera.targetTexture = std::make_shared<engine::Texture>(
        engine::Texture{"MirrorView", kResolution, kResolution, {}, /*renderTarget=*/true});
    camera.SetEnabled(false);
    engine::MaterialPtr view = Paint("Mirror", engine::Color::White());
    view->mainTexture = camera.targetTexture;
    Piece(mirror, "MirrorSurface", {0, 0, 0.005f}, {0.8f, 1.1f, 0.01f}, std::move(view));
    return camera;
}

}  // namespace rudire::content
