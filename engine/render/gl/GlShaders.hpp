#pragma once
// GLSL 3.30 sources of the renderer's two programs.
#include <string_view>

namespace engine::glsl {

// Lights a program can take at once; the quality level may ask for fewer.
inline constexpr int kMaxLights = 8;

// Meshes: vertex (position, normal, uv), lit by point, spot and directional lights, or unlit.
extern const std::string_view kSceneVertex;
extern const std::string_view kSceneFragment;

// Everything flat: canvases, text, particles and the final copy; vertex (position, uv, colour).
extern const std::string_view kFlatVertex;
extern const std::string_view kFlatFragment;

}  // namespace engine::glsl
