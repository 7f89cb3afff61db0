#pragma once
// GPU copies of the render assets (meshes, textures, render-target textures), made on first use
// and freed once the asset itself is gone.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/render/gl/GlTarget.hpp"

namespace engine {

// Vertex arrays holding position, normal and uv.
struct GlMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
};

// A texture to sample: rows top first (uploaded pixels: row 0 of Texture::pixels is the top of
// the picture) or bottom first (drawn by a camera).
struct GlTextureRef {
    GLuint id = 0;
    bool bottomUp = false;
};

class GlAssets {
public:
    GlAssets();
    ~GlAssets();
    GlAssets(const GlAssets&) = delete;
    GlAssets& operator=(const GlAssets&) = delete;

    const GlMesh& Mesh(const MeshPtr& mesh);
    // The mesh's triangles over the given vertices, in a buffer refilled on every call: blend
    // shapes move the vertices every frame.
    const GlMesh& Stream(const engine::Mesh& mesh, const std::vector<Vector3>& vertices,
                         const std::vector<Vector3>& normals);
    // Uploaded again whenever its pixels change (the TV static redraws its own).
    GlTextureRef Texture(const TexturePtr& texture);
    // The picture a camera draws into this texture; Texture() samples it.
    GlTarget& Target(const TexturePtr& texture);

    // Frees the copies of assets that no longer exist.
    void Collect();

private:
    struct MeshEntry {
        std::weak_ptr<const engine::Mesh> asset;
        GlMesh gl;
    };
    struct TextureEntry {
        std::weak_ptr<const engine::Texture> asset;
        GLuint id = 0;
        std::uint64_t hash = 0;
    };
    struct TargetEntry {
        std::weak_ptr<const engine::Texture> asset;
        std::unique_ptr<GlTarget> target;
    };

    std::unordered_map<const engine::Mesh*, MeshEntry> meshes_;
    std::unordered_map<const engine::Texture*, TextureEntry> textures_;
    std::unordered_map<const engine::Texture*, TargetEntry> targets_;
    GlMesh stream_;
};

}  // namespace engine
