#pragma once
// What a camera sees of the scene, judged from the renderers' bounds: the tests that check a
// picture's subject without drawing it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {
class GameObject;
class Mesh;
class Renderer;
class Scene;
class Transform;
}  // namespace engine

namespace rudire::test {

// The mesh a renderer draws, skinned or not; none for a renderer without one.
const engine::Mesh* DrawnMesh(const engine::Renderer& r);
// The object itself or its first descendant of that name, hidden ones included.
engine::Transform* FindPart(engine::GameObject& root, std::string_view name);
// The world box around what the object's renderers draw: its least and greatest corners.
std::pair<engine::Vector3, engine::Vector3> DrawnBox(engine::GameObject& root);
// The middle of what the object's renderers draw.
engine::Vector3 Middle(engine::GameObject& root);
// The name of the first opaque thing drawn between the two points, outside the given objects and
// their children; empty when the line is clear.
std::string Hides(engine::Scene& scene, engine::Vector3 from, engine::Vector3 to,
                  const std::vector<const engine::GameObject*>& skip);

}  // namespace rudire::test
