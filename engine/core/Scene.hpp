#pragma once
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SequenceScheduler.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

// An engine service that lives with a scene (the physics world, the navigation mesh) and takes
// part in the frame at fixed points.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After every component's FixedUpdate in a physics step.
    virtual void PhysicsStep(float) {}
    // After LateUpdate.
    virtual void AfterLateUpdate(float) {}
    // Once the scene has been built, before the first frame.
    virtual void SceneLoaded() {}
};

// Owns its game objects. Components are called in creation order.
class Scene {
public:
    explicit Scene(int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Copies a whole hierarchy with its components and field values; references inside the
    // original that point into it point into the copy.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
    template <class T>
    T& Instantiate(const T& originalComponent, Transform* parent = nullptr);

    // Marks for removal at the end of the frame; until then it still runs.
    void Destroy(GameObject& go);
    void Destroy(Component& c);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* Find(std::string_view name) const;

    // While loading, Awake and OnEnable wait until the whole scene is built, so components see
    // their field values as the scene sets them.
    void BeginLoad();
    void EndLoad();

    template <class S>
    S& System();
    template <class S>
    S* FindSystem() const;

    SequenceScheduler& sequences() { return sequences_; }

    // Frame phases, called by the engine in order.
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunPhysicsSystems(float dt);
    void RunUpdate();
    void RunLateUpdate();
    void RunAfterLateUpdateSystems(float dt);
    void RemoveDestroyed();
    // Tears everything down, calling OnDestroy, before a scene load.
    void Unload();
    void NotifyLoaded();

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t componentCount() const { return components_.size(); }

    // Lifecycle plumbing used by GameObject and Component.
    void ComponentAdded(Component& c);
    void ActivationChanged(GameObject& go, bool wasActive);
    void EnabledChanged(Component& c);

private:
    void WakeUp(Component& c);
    void MarkDestroyed(GameObject& go);
    void CallDestroy(Component& c);
    void StopSequencesOf(Component& c);
    // Copies with Awake held back; the caller places the copy, then ends the load.
    GameObject& CloneRoot(const GameObject& original, Transform* parent);
    GameObject& CloneHierarchy(const GameObject& original, Transform* parent, RefRemap& remap);
    template <class F>
    void ForEachLive(FrameHook hook, F&& fn);
    // `gone` in creation order.
    void Forget(const std::vector<Component*>& gone);
    void RemoveDyingObjects();
    ComponentRegistry::Place PlaceOf(const Component& c) const;
    // Every component but the transforms, in scene order.
    std::vector<ComponentRegistry::Entry> AllComponents() const;
    template <class T>
    const std::vector<ComponentRegistry::Entry>& Registered() const;

    int buildIndex_;
    int loading_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // Per frame hook, the components that override it, in creation order.
    std::array<std::vector<Component*>, static_cast<size_t>(FrameHook::Count)> hooked_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> pendingAwake_;
    std::vector<Object*> destroyQueue_;
    // Every object marked for removal, so the removal costs what is removed.
    std::vector<GameObject*> dying_;
    uint64_t nextOrder_ = 0;
    mutable ComponentRegistry registry_;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
    SequenceScheduler sequences_;
};

template <class T>
T& Scene::Instantiate(const T& originalComponent, Transform* parent) {
    // The copy holds its components in the original's order.
    const auto& parts = originalComponent.gameObject().components();
    const auto index = std::find_if(parts.begin(), parts.end(),
                                    [&](const auto& c) { return c.get() == &originalComponent; }) -
                       parts.begin();
    GameObject& copy = Instantiate(originalComponent.gameObject(), parent);
    return static_cast<T&>(*copy.components()[index]);
}

template <class T>
const std::vector<ComponentRegistry::Entry>& Scene::Registered() const {
    static_assert(!std::is_same_v<T, Transform>, "transforms are not registered by type");
    if (const auto* entries = registry_.Find(typeid(T))) return *entries;
    return registry_.Start(
        typeid(T), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
        AllComponents());
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (const ComponentRegistry::Entry& e : Registered<T>()) {
        const GameObject& go = e.component->gameObject();
        if (go.IsDestroyPending() || (!includeInactive && !go.activeInHierarchy())) continue;
        return static_cast<T*>(e.component);
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const ComponentRegistry::Entry& e : Registered<T>()) {
        const GameObject& go = e.component->gameObject();
        if (go.IsDestroyPending() || (!includeInactive && !go.activeInHierarchy())) continue;
        out.push_back(static_cast<T*>(e.component));
    }
    return out;
}

template <class S>
S& Scene::System() {
    if (S* s = FindSystem<S>()) return *s;
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    systems_.emplace_back(std::type_index(typeid(S)), std::move(owned));
    return ref;
}

template <class S>
S* Scene::FindSystem() const {
    for (const auto& [type, system] : systems_)
        if (type == std::type_index(typeid(S))) return static_cast<S*>(system.get());
    return nullptr;
}

}  // namespace engine
