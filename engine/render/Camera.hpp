#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/RenderTypes.hpp"

namespace engine {

// The main camera is the first enabled camera on an active object tagged "MainCamera".
class Camera final : public Cloneable<Camera> {
public:
    // Vertical, in degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.05f;
    float farClipPlane = 200;
    // What the picture shows where nothing is drawn.
    Color backgroundColor = Color::Black();
    // Mirrors render into a texture instead of the screen.
    TexturePtr targetTexture;

    static Camera* main();

    // World to view space: the camera looks along +Z with +X to its right and +Y up; its
    // transform's scale plays no part.
    Matrix4 worldToCameraMatrix() const;
    // View to clip space, depth -1 (near) to 1 (far) after the divide; aspect is width / height.
    Matrix4 projectionMatrix(float aspect) const;
};

}  // namespace engine
