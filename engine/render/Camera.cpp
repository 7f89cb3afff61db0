#include "engine/render/Camera.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

Camera* Camera::main() {
    for (Camera* c : Engine::Current().scene().FindObjectsOfType<Camera>()) {
        if (c->enabled() && c->gameObject().tag == "MainCamera") return c;
    }
    return nullptr;
}

}  // namespace engine
