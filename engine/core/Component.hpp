#pragma once
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Object.hpp"
#include "engine/core/Sequence.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;

// The per-frame hooks; a component's OverriddenHooks() has bit (1 << hook) for each it overrides.
enum class FrameHook : unsigned { FixedUpdate, Update, LateUpdate, Count };
constexpr unsigned HookBit(FrameHook hook) {
    return 1u << static_cast<unsigned>(hook);
}
inline constexpr unsigned kAllFrameHooks = (1u << static_cast<unsigned>(FrameHook::Count)) - 1;

// A behaviour attached to a game object. The engine calls the lifecycle hooks; sequences are
// declared by overriding MakeSequence and started by name.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Runs the sequence's first step at once, inside this call.
    void StartSequence(std::string_view name);
    // Stops every running instance of that name on this component.
    void StopSequence(std::string_view name);
    void StopAllSequences();

    // Class name without namespace, for logs and traces.
    std::string ClassName() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnDestroy() {}

    virtual std::unique_ptr<Component> Clone() const = 0;

protected:
    // Returns the named sequence, or an empty one when this component has none by that name.
    virtual Sequence MakeSequence(std::string_view name);
    // The frame calls only these hooks: most components leave most of them empty.
    virtual unsigned OverriddenHooks() const { return kAllFrameHooks; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool awoken_ = false;
    // OnDestroy has run; the component is about to be freed.
    bool destroyed_ = false;
    // Lets teardown skip the scheduler for the many components that never start a sequence.
    bool startedSequence_ = false;
};

namespace detail {
// A hook counts as overridden unless S still names Component's own; an inaccessible or
// overloaded redeclaration counts too, so nothing that may be an override is skipped.
template <class S>
constexpr unsigned OverriddenHooks() {
    using Own = void (Component::*)();
    unsigned hooks = 0;
    if constexpr (!requires { requires std::same_as<decltype(&S::FixedUpdate), Own>; })
        hooks |= HookBit(FrameHook::FixedUpdate);
    if constexpr (!requires { requires std::same_as<decltype(&S::Update), Own>; })
        hooks |= HookBit(FrameHook::Update);
    if constexpr (!requires { requires std::same_as<decltype(&S::LateUpdate), Own>; })
        hooks |= HookBit(FrameHook::LateUpdate);
    return hooks;
}
}  // namespace detail

// Gives a component class its copy operation for Instantiate.
template <class Self, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }

protected:
    // A class derived from Self without its own Cloneable may override more: call it all.
    unsigned OverriddenHooks() const override {
        return typeid(*this) == typeid(Self) ? detail::OverriddenHooks<Self>() : kAllFrameHooks;
    }
};

}  // namespace engine

#include "engine/core/GameObject.hpp"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject().GetComponentInChildren<T>(includeInactive);
}
}  // namespace engine
