/*
 * Draws lists of coloured triangles with one shader program and one vertex buffer that is refilled
 * for each draw. Callers collect any number of quads with AddQuad and pass the list to Draw, so
 * quads sharing a matrix and texture go out in a single call. Blending and depth state are left as
 * they are, which makes them the caller's to set.
 */
#include "engine/render/gl/GlQuads.hpp"

#include <cstddef>

#include "engine/render/gl/GlShaders.hpp"

namespace engine {

GlQuads::GlQuads() : program_(glsl::kFlatVertex, glsl::kFlatFragment) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Stride and offsets are taken from FlatVertex itself, so they follow changes to its layout;
    // the attribute numbers must match the vertex shader's inputs.
    constexpr GLsizei stride = sizeof(FlatVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(FlatVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(FlatVertex, color)));
    glBindVertexArray(0);
}

GlQuads::~GlQuads() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void GlQuads::AddQuad(std::vector<FlatVertex>& out, const std::array<Vector3, 4>& corners,
                      const Vector4& uv, const Color& color) {
    const std::array<Vector2, 4> uvs{Vector2(uv.x, uv.y), Vector2(uv.z, uv.y), Vector2(uv.z, uv.w),
                                     Vector2(uv.x, uv.w)};
    // Two triangles share the diagonal from corner 0 to corner 2, so a quad adds six vertices and
    // needs no index buffer.
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back({corners[i], uvs[i], color});
}

void GlQuads::Draw(const Matrix4& matrix, const std::vector<FlatVertex>& triangles, GLuint texture,
                   bool round) {
    if (triangles.empty()) return;
    program_.Use();
    program_.Set("uMatrix", matrix);
    program_.Set("uTextured", texture != 0 ? 1 : 0);
    program_.Set("uRound", round ? 1 : 0);
    // This is the number of the texture unit, matching GL_TEXTURE0 below, not the texture's id.
    program_.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Giving the buffer new storage each time lets the driver keep the old data for draws still in
    // progress.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(FlatVertex)),
                 triangles.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
    glBindVertexArray(0);
}

}  // namespace engine
