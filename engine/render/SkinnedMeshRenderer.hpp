#pragma once
#include <vector>

#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

// Draws a mesh deformed by its blend shapes, each weighted 0 (none) to 100 (full).
class SkinnedMeshRenderer final : public Cloneable<SkinnedMeshRenderer, Renderer> {
public:
    const MeshPtr& sharedMesh() const { return mesh_; }
    // Weights stay with their index: those the new mesh has no shape for are dropped, new shapes
    // start at 0. Setting the mesh it already has changes nothing.
    void SetSharedMesh(MeshPtr mesh);

    // Clamped to 0..100; an index the mesh has no shape for is reported and ignored.
    void SetBlendShapeWeight(int index, float weight);
    // 0 for an index the mesh has no shape for.
    float GetBlendShapeWeight(int index) const;

    // The mesh's vertices with every weighted shape added, as the renderer draws them.
    std::vector<Vector3> BlendedVertices() const;
    // Unit length again after the shapes are added.
    std::vector<Vector3> BlendedNormals() const;

private:
    int blendShapeCount() const { return mesh_ ? mesh_->blendShapeCount() : 0; }
    std::vector<Vector3> Blend(const std::vector<Vector3>& base,
                               std::vector<Vector3> BlendShape::*delta) const;

    MeshPtr mesh_;
    std::vector<float> weights_;
};

}  // namespace engine
