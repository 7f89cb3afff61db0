#pragma once
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

// Draws a mesh as it is, with its first material: the meshes here have a single triangle list.
class MeshRenderer final : public Cloneable<MeshRenderer, Renderer> {
public:
    MeshPtr sharedMesh;
};

}  // namespace engine
