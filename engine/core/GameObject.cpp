/*
 * Builds a game object around its transform, which is the first component and is not announced to
 * the scene, while Attach announces each one it adds. Activity is cached per object and refreshed
 * down the hierarchy whenever SetActive changes an object's own flag.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Scene.hpp"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    // Nearly every object gets a component besides its transform.
    components_.reserve(2);
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    Epitaph(name);
    // Transform last: the other components may still reach it while they go.
    while (!components_.empty())
        components_.pop_back();
}

void GameObject::RefreshActive() {
    const Transform* parent = transform_->parent();
    // Reads the parent's cached flag, so parents must be refreshed before their children.
    activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    for (Transform* child : transform_->children())
        child->gameObject().RefreshActive();
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    // Taken before RefreshActive overwrites it, because the scene is told the earlier state.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = on;
    RefreshActive();
    scene_->ActivationChanged(*this, wasActive);
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->ComponentAdded(ref);
    return ref;
}

}  // namespace engine
