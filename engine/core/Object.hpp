#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

class Object;

// Shared between an object and the handles to it; the object clears it when it dies.
struct Life {
    Object* target = nullptr;
#ifdef RUDIRE_CHECKED_REFS
    // What it was called, for a handle used after it died.
    std::string name;
#endif
};

// Base of everything that lives in a scene: game objects and components.
class Object {
public:
    Object();
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Marked by Destroy; the scene removes it at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }
    const std::shared_ptr<Life>& life() const { return life_; }
    // Creation order in the scene, which lookups by type and the scene's lists keep.
    uint64_t sceneOrder() const { return sceneOrder_; }

protected:
    // Called as it dies, so a handle used later can say what it pointed to.
    void Epitaph([[maybe_unused]] const std::string& name) {
#ifdef RUDIRE_CHECKED_REFS
        life_->name = name;
#endif
    }

private:
    friend class Scene;
    std::shared_ptr<Life> life_;
    bool destroyPending_ = false;
    uint64_t sceneOrder_ = 0;
};

// Untyped part of Ref<T>. While an Instantiate copies a hierarchy, every handle that is copied
// registers here so the copy can be pointed at the copy's own parts afterwards.
class RefBase {
public:
    explicit operator bool() const { return raw() != nullptr; }
    Object* raw() const { return life_ ? life_->target : nullptr; }

protected:
    RefBase() = default;
    explicit RefBase(const Object* o);
    RefBase(const RefBase& other);
    RefBase(RefBase&& other) noexcept;
    RefBase& operator=(const RefBase& other) = default;
    RefBase& operator=(RefBase&& other) noexcept = default;
    ~RefBase();

#ifdef RUDIRE_CHECKED_REFS
    // Stops the program with the handle's type and its object's name.
    [[noreturn]] void DereferencedDead(const std::type_info& type) const;
#endif

private:
    friend class RefRemap;
    std::shared_ptr<Life> life_;
};

// Collects the handles copied during one Instantiate and retargets them when it ends.
class RefRemap {
public:
    RefRemap();
    ~RefRemap();
    RefRemap(const RefRemap&) = delete;
    RefRemap& operator=(const RefRemap&) = delete;

    void Map(const Object& original, const Object& copy);
    void Apply();

    static void Track(RefBase* ref);
    static void Untrack(RefBase* ref);

private:
    std::vector<RefBase*> refs_;
    std::vector<std::pair<const Life*, std::shared_ptr<Life>>> map_;
    RefRemap* outer_;
};

// Non-owning handle to a scene object or component; false once the target has been destroyed.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p) : RefBase(p) {}
    Ref(const T& p) : RefBase(&p) {}
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other) : RefBase(other.get()) {}

    T* get() const { return static_cast<T*>(raw()); }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    // A missing scene link stops debug and sanitizer builds by name; release pays nothing.
    T* Checked() const {
#ifdef RUDIRE_CHECKED_REFS
        if (!raw()) DereferencedDead(typeid(T));
#endif
        return get();
    }
};

}  // namespace engine
