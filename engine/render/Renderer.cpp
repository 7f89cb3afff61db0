/*
 * Tracks in own_ the material that belongs to this renderer; material() copies the first entry
 * unless it is that one.
 */
#include "engine/render/Renderer.hpp"

#include <utility>

namespace engine {

// own_ stays null, so material() on the clone copies even an instance the original made; otherwise
// both would change the same one.
Renderer::Renderer(const Renderer& other)
    : Component(other), sharedMaterials(other.sharedMaterials) {}

MaterialPtr Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(MaterialPtr m) {
    SetFirst(std::move(m));
    own_ = nullptr;
}

MaterialPtr Renderer::material() {
    const MaterialPtr first = sharedMaterial();
    // Replacing the first entry of sharedMaterials directly also ends the ownership.
    if (!first || first == own_) return first;
    own_ = std::make_shared<Material>(*first);
    own_->name += " (Instance)";
    SetFirst(own_);
    return own_;
}

void Renderer::SetMaterial(MaterialPtr m) {
    // Copied before the move below, which leaves m empty.
    own_ = m;
    SetFirst(std::move(m));
}

void Renderer::SetFirst(MaterialPtr m) {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::move(m));
    } else {
        sharedMaterials.front() = std::move(m);
    }
}

}  // namespace engine
