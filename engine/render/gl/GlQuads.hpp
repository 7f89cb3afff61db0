#pragma once
// Flat, unlit triangles in one colour per vertex, optionally textured: canvases, text,
// particles and the frame's final copy all draw through here.
#include <epoxy/gl.h>

#include <array>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/gl/GlProgram.hpp"

namespace engine {

struct FlatVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

class GlQuads {
public:
    GlQuads();
    ~GlQuads();
    GlQuads(const GlQuads&) = delete;
    GlQuads& operator=(const GlQuads&) = delete;

    // Corners in the order top left, top right, bottom right, bottom left; uv from (u0, v0) at
    // the top left to (u1, v1) at the bottom right.
    static void AddQuad(std::vector<FlatVertex>& out, const std::array<Vector3, 4>& corners,
                        const Vector4& uv, const Color& color);

    // Texture 0 draws the vertex colours alone; round fades each quad to a disc.
    void Draw(const Matrix4& matrix, const std::vector<FlatVertex>& triangles, GLuint texture,
              bool round = false);

private:
    GlProgram program_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
};

}  // namespace engine
