/*
 * Finds the main camera by a fresh scan on each call and derives both matrices from the current
 * transform and fields, caching nothing.
 */
#include "engine/render/Camera.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

Camera* Camera::main() {
    for (Camera* c : Engine::Current().scene().FindObjectsOfType<Camera>()) {
        if (c->enabled() && c->gameObject().tag == "MainCamera") return c;
    }
    return nullptr;
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Matrix4 pose =
        glm::translate(Matrix4(1), transform().position()) * glm::mat4_cast(transform().rotation());
    // The pose rotates first and then moves, camera to world; its inverse goes the other way.
    return glm::inverse(pose);
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

}  // namespace engine
