#pragma once
// GLSL 3.30 sources of the renderer's programs.
#include <string>
#include <string_view>

namespace engine::glsl {

// Lights a program can take at once; the quality level may ask for fewer.
inline constexpr int kMaxLights = 8;

// Meshes: vertex (position, normal, uv), lit by point, spot and directional lights, or unlit.
extern const std::string_view kSceneVertex;
// A fragment program per light count, so that each fragment pays for the lights it has.
std::string SceneFragment(int lightCount);
// With the scene's vertex program: depth only.
extern const std::string_view kDepthFragment;

// Everything flat: canvases, text, particles and the final copy; vertex (position, uv, colour).
extern const std::string_view kFlatVertex;
extern const std::string_view kFlatFragment;

}  // namespace engine::glsl
