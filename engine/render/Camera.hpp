#pragma once
#include "engine/core/Component.hpp"
#include "engine/render/RenderTypes.hpp"

namespace engine {

// The main camera is the first enabled camera on an active object tagged "MainCamera".
class Camera final : public Cloneable<Camera> {
public:
    float fieldOfView = 60;
    float nearClipPlane = 0.05f;
    float farClipPlane = 200;
    // Mirrors render into a texture instead of the screen.
    TexturePtr targetTexture;

    static Camera* main();
};

}  // namespace engine
