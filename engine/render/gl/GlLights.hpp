#pragma once
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

// How strongly a light reaches the nearest point of a world-space box: intensity times the
// range falloff; 0 beyond the range, for a disabled or inactive light or one without
// intensity. A spot counts as a point light here: its cone is the shader's business.
float LightStrengthAt(const Light& light, const Bounds& worldBox);

// The lights that reach the box, strongest first, at most limit of them.
std::vector<const Light*> SelectLights(const std::vector<Light*>& lights, const Bounds& worldBox,
                                       int limit);

// The world-space box around a local box under the matrix.
Bounds WorldBounds(const Bounds& local, const Matrix4& localToWorld);

}  // namespace engine
