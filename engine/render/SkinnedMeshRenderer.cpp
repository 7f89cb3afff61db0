/*
 * Keeps one weight per blend shape and, on request, adds the weighted shape deltas to a copy of
 * the mesh's vertices or normals on the CPU. Weights are clamped when set, read back through a
 * bounds-checked getter and turned into fractions in one blend step shared by both arrays. The
 * mesh itself is not written here, so several renderers can share it with different weights.
 */
#include "engine/render/SkinnedMeshRenderer.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

void SkinnedMeshRenderer::SetSharedMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    // The count is read from mesh_, so it must be assigned first; a null mesh counts as 0 shapes
    // and empties the weights.
    weights_.resize(blendShapeCount(), 0.0f);
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount()) {
        Debug::LogError("Blend shape " + std::to_string(index) + " does not exist on " +
                        gameObject().name);
        return;
    }
    // The mesh may have gained shapes since it was assigned.
    if (index >= static_cast<int>(weights_.size())) weights_.resize(blendShapeCount(), 0.0f);
    weights_[index] = std::clamp(weight, 0.0f, 100.0f);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    // The weights can be shorter than the mesh's shape list until a setter grows them, so both
    // lengths bound the index.
    if (index < 0 || index >= std::min(blendShapeCount(), static_cast<int>(weights_.size())))
        return 0;
    return weights_[index];
}

std::vector<Vector3> SkinnedMeshRenderer::Blend(const std::vector<Vector3>& base,
                                                std::vector<Vector3> BlendShape::*delta) const {
    std::vector<Vector3> out = base;
    for (int s = 0; s < blendShapeCount(); ++s) {
        // A weight of 25 adds a quarter of each delta.
        const float w = GetBlendShapeWeight(s) / 100.0f;
        if (w == 0) continue;
        const std::vector<Vector3>& d = mesh_->blendShapes[s].*delta;
        // A shape with fewer deltas than the base has elements leaves the rest undeformed.
        const size_t n = std::min(out.size(), d.size());
        for (size_t i = 0; i < n; ++i)
            out[i] += d[i] * w;
    }
    return out;
}

std::vector<Vector3> SkinnedMeshRenderer::BlendedVertices() const {
    if (!mesh_) return {};
    return Blend(mesh_->vertices, &BlendShape::deltaVertices);
}

std::vector<Vector3> SkinnedMeshRenderer::BlendedNormals() const {
    if (!mesh_) return {};
    std::vector<Vector3> normals = Blend(mesh_->normals, &BlendShape::deltaNormals);
    // A zero normal stays as it is, since dividing by its length would give NaN.
    for (Vector3& n : normals)
        if (glm::dot(n, n) > 0) n = glm::normalize(n);
    return normals;
}

}  // namespace engine
