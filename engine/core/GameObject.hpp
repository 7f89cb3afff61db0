#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    int layer = 0;
    std::string tag;

    Scene& scene() const { return *scene_; }
    Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    Component& Attach(std::unique_ptr<Component> c);
    void ForEachInHierarchy(bool includeInactive, const auto& fn) const;
    // Recomputes the cached active-in-hierarchy flag here and below, after the own flag or the
    // parent changed: every phase asks it of every component.
    void RefreshActive();

    Scene* scene_;
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

// Transform completes the picture and pulls in the template definitions.
#include "engine/core/Transform.hpp"
