/*
 * Finds components with dynamic_cast, so asking for a base class also matches derived components,
 * in the order of components_. The queries that look downwards share ForEachInHierarchy, whose
 * callback returns false to keep the walk out of that object's children.
 */
#pragma once
// Template members of GameObject; included by Transform.hpp once both classes are complete.
#include <utility>

namespace engine {

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    // Attach returns a reference to the very object made here, so the downcast needs no runtime
    // check.
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

void GameObject::ForEachInHierarchy(bool includeInactive, const auto& fn) const {
    // An inactive object hides its whole subtree, because its descendants cannot be active in the
    // hierarchy either.
    if (!includeInactive && !activeInHierarchy()) return;
    if (!fn(*this)) return;
    for (Transform* child : transform_->children()) {
        child->gameObject().ForEachInHierarchy(includeInactive, fn);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachInHierarchy(includeInactive, [&](const GameObject& go) {
        // Returning false skips one subtree only; siblings are still visited after a match and
        // must not replace it.
        if (found) return false;
        found = go.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachInHierarchy(includeInactive, [&](const GameObject& go) {
        for (const auto& c : go.components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Begins with this object itself and does not look at active flags.
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace engine
