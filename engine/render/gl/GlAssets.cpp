/*
 * Turns meshes and textures into OpenGL objects and caches them by the asset's address, with a
 * weak pointer in each entry to tell whether that address still means the same asset. Lookups
 * create or refresh entries on demand: a mesh when the asset behind the address differs, a texture
 * also when the hash of its pixels does. Vertices that change from draw to draw go through one
 * shared streaming mesh instead. A GL context must be current from construction to destruction.
 */
#include "engine/render/gl/GlAssets.hpp"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

// A camera target without a size of its own.
constexpr int kDefaultTargetSize = 256;
// Textures this small or smaller are drawn with square pixels.
constexpr int kBlockyTextureSize = 64;

// The vertex array records the attribute layout and the index buffer, so drawing later needs only
// the vao bound. The buffers get their storage in Fill.
GlMesh MakeVertexArray() {
    GlMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.indices);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    // Eight floats make 32 bytes per vertex: position at byte 0, normal at 12, uv at 24.
    // Interleave must write the same order.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    return m;
}

void DeleteVertexArray(const GlMesh& m) {
    glDeleteBuffers(1, &m.indices);
    glDeleteBuffers(1, &m.vertices);
    glDeleteVertexArrays(1, &m.vao);
}

// Position, normal, uv per vertex; missing normals and uvs count as zero.
std::vector<float> Interleave(const Mesh& mesh, const std::vector<Vector3>& vertices,
                              const std::vector<Vector3>& normals) {
    std::vector<float> out;
    out.reserve(vertices.size() * 8);
    // The vertex count decides the length of the result; surplus normals and uvs are ignored.
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 n = i < normals.size() ? normals[i] : Vector3(0);
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0);
        out.insert(out.end(),
                   {vertices[i].x, vertices[i].y, vertices[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    return out;
}

void Fill(GlMesh& m, const Mesh& mesh, const std::vector<Vector3>& vertices,
          const std::vector<Vector3>& normals, GLenum usage) {
    const std::vector<float> data = Interleave(mesh, vertices, normals);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 usage);
    // The index buffer binding belongs to the vertex array, so binding the array is what directs
    // the next upload to m.indices. The GL_ARRAY_BUFFER binding does not, which is why the vertex
    // buffer is bound by itself above.
    glBindVertexArray(m.vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(int)),
                 mesh.triangles.data(), usage);
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(mesh.triangles.size());
}

// Each byte is mixed in before a multiplication that wraps around, so the order of the bytes
// matters as well as their values. Every byte is read, so the cost grows with the picture's size.
std::uint64_t PixelHash(const std::vector<unsigned char>& pixels) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char b : pixels)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

void Upload(GLuint id, const Texture& texture) {
    glBindTexture(GL_TEXTURE_2D, id);
    // Four bytes per pixel: 64 x 64 needs 16384 bytes. The cast makes the product a size_t, so
    // large sizes do not overflow int.
    const bool complete =
        texture.pixels.size() >= static_cast<size_t>(texture.width) * texture.height * 4 &&
        texture.width > 0 && texture.height > 0;
    // A texture without its pixels shows as white rather than as whatever memory holds.
    static const unsigned char kWhite[4] = {255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, complete ? texture.width : 1,
                 complete ? texture.height : 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 complete ? texture.pixels.data() : kWhite);
    // Tiny textures (the static) stay blocky; pictures (portraits) are smoothed when scaled.
    const GLint filter =
        std::max(texture.width, texture.height) <= kBlockyTextureSize ? GL_NEAREST : GL_LINEAR;
    // The default minification filter expects mipmaps, and none are uploaded; without this the
    // texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

template <class Map, class Free>
void EraseExpired(Map& map, Free&& free) {
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.asset.expired()) {
            // The GL objects are freed first, because erasing destroys the entry that holds their
            // ids.
            free(it->second);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

GlAssets::GlAssets() : stream_(MakeVertexArray()) {}

// Targets need no loop here: their unique_ptrs release them with the map.
GlAssets::~GlAssets() {
    for (auto& [key, entry] : meshes_)
        DeleteVertexArray(entry.gl);
    for (auto& [key, entry] : textures_)
        glDeleteTextures(1, &entry.id);
    DeleteVertexArray(stream_);
}

const GlMesh& GlAssets::Mesh(const MeshPtr& mesh) {
    // A new address gets an empty entry, whose weak pointer locks to null and so differs from the
    // mesh; first use and a reused address thus take the same path. A null mesh matches the empty
    // entry and yields a GlMesh of zeros.
    MeshEntry& entry = meshes_[mesh.get()];
    // An address can come back for a new mesh once the old one is gone.
    if (entry.asset.lock() != mesh) {
        // An entry left by a dead mesh keeps its GL objects and only has them refilled.
        if (!entry.gl.vao) entry.gl = MakeVertexArray();
        entry.asset = mesh;
        Fill(entry.gl, *mesh, mesh->vertices, mesh->normals, GL_STATIC_DRAW);
    }
    return entry.gl;
}

// Each call overwrites the same buffers, so the result has to be drawn before the next call.
const GlMesh& GlAssets::Stream(const engine::Mesh& mesh, const std::vector<Vector3>& vertices,
                               const std::vector<Vector3>& normals) {
    Fill(stream_, mesh, vertices, normals, GL_STREAM_DRAW);
    return stream_;
}

GlTextureRef GlAssets::Texture(const TexturePtr& texture) {
    // A render target has no pixels to upload; its GlTarget is made here if no camera has drawn to
    // it yet.
    if (texture->renderTarget) return {Target(texture).texture(), true};
    TextureEntry& entry = textures_[texture.get()];
    const std::uint64_t hash = PixelHash(texture->pixels);
    if (entry.asset.lock() != texture || entry.hash != hash || !entry.id) {
        if (!entry.id) glGenTextures(1, &entry.id);
        entry.asset = texture;
        entry.hash = hash;
        Upload(entry.id, *texture);
    }
    return {entry.id, false};
}

GlTarget& GlAssets::Target(const TexturePtr& texture) {
    TargetEntry& entry = targets_[texture.get()];
    if (!entry.target || entry.asset.lock() != texture) {
        entry.asset = texture;
        entry.target = std::make_unique<GlTarget>();
    }
    // Runs on each lookup, so the target follows changes to the texture's size. Each side falls
    // back separately: 512 x 0 becomes 512 x 256.
    entry.target->Resize(texture->width > 0 ? texture->width : kDefaultTargetSize,
                         texture->height > 0 ? texture->height : kDefaultTargetSize);
    return *entry.target;
}

// References handed out earlier survive growth of the maps but not the erasure of their entry, so
// call this when none to an expired asset is still in use.
void GlAssets::Collect() {
    EraseExpired(meshes_, [](MeshEntry& e) { DeleteVertexArray(e.gl); });
    EraseExpired(textures_, [](TextureEntry& e) { glDeleteTextures(1, &e.id); });
    EraseExpired(targets_, [](TargetEntry&) {});
}

}  // namespace engine
