#pragma once
// Building blocks of the house's rooms and props: child objects placed in their parent's space,
// and boxes that are only seen or also stop Rudire.
#include <string>

#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderTypes.hpp"

namespace engine {
class GameObject;
class Camera;
class MeshRenderer;
}  // namespace engine

namespace rudire::content {

// A child at `position` in the parent's space, turned `yaw` degrees about its up axis.
engine::GameObject& Node(engine::GameObject& parent, std::string name, engine::Vector3 position,
                         float yaw = 0);

engine::MeshRenderer& Draw(engine::GameObject& go, engine::MeshPtr mesh,
                           engine::MaterialPtr material);

// A box seen from every side, centred at `centre`.
engine::GameObject& Piece(engine::GameObject& parent, std::string name, engine::Vector3 centre,
                          engine::Vector3 size, engine::MaterialPtr material);

// A piece that Rudire bumps into and the navigation mesh is baked from.
engine::GameObject& Solid(engine::GameObject& parent, std::string name, engine::Vector3 centre,
                          engine::Vector3 size, engine::MaterialPtr material);

// A wall mirror facing its +Z: the camera that films the view first, the surface that shows it
// second. The camera starts switched off; the room turns it on.
engine::Camera& Mirror(engine::GameObject& parent, engine::Vector3 position, float yaw);

}  // namespace rudire::content
