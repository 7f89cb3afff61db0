#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Transform;

// Hears of every change to the local pose or the parent of the transforms it observes, so it
// never has to look at those that keep still.
class TransformObserver {
public:
    virtual void PoseChanged(const Transform& transform) = 0;
    // The transform is being destroyed.
    virtual void Forget(const Transform& transform) = 0;

protected:
    ~TransformObserver() = default;
};

// One part of a transform's local pose. Writing it tells the transform; write whole values
// (a component written alone, `p.x = 1`, goes unheard).
template <class T>
class PoseValue : public T {
public:
    PoseValue(Transform& owner, const T& value) : T(value), owner_(owner) {}
    PoseValue(const PoseValue&) = delete;
    const T& value() const { return *this; }
    PoseValue& operator=(const PoseValue& other) { return *this = other.value(); }
    PoseValue& operator=(const T& value);
    PoseValue& operator+=(const T& value) { return *this = this->value() + value; }
    PoseValue& operator-=(const T& value) { return *this = this->value() - value; }
    template <class S>
    PoseValue& operator*=(const S& factor) {
        return *this = this->value() * factor;
    }

private:
    Transform& owner_;
};

// Local pose relative to the parent, and the ordered children (first child is drawn first among
// UI siblings). World pose is derived on demand.
class Transform final : public Cloneable<Transform> {
public:
    Transform() = default;
    Transform(const Transform& other);
    ~Transform() override;

    PoseValue<Vector3> localPosition{*this, {0, 0, 0}};
    PoseValue<Quaternion> localRotation{*this, {1, 0, 0, 0}};
    PoseValue<Vector3> localScale{*this, {1, 1, 1}};

    Transform* parent() const { return parent_; }
    // Keeps the world pose unless told otherwise.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    // The live list, not a copy: reparenting or reordering a child while iterating over it
    // invalidates the iteration.
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Direct child by name, or nullptr.
    Transform* Find(std::string_view name) const;
    Transform& root();

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
    Vector3 localEulerAngles() const { return EulerAngles(localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { localRotation = Euler(degrees); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * vec3::forward; }
    Vector3 right() const { return rotation() * vec3::right; }
    Vector3 up() const { return rotation() * vec3::up; }

    // Applies rotation only, so a direction keeps its length whatever the scale; TransformPoint
    // also applies scale and offset.
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Matrix4 localToWorldMatrix() const;

    bool IsChildOf(const Transform& other) const;

    // At most one observer at a time; null stops the telling.
    void SetObserver(TransformObserver* observer) { observer_ = observer; }
    TransformObserver* observer() const { return observer_; }
    void PoseChanged() const {
        DropWorld();
        if (observer_) observer_->PoseChanged(*this);
    }

private:
    friend class Scene;
    void Unlink();
    // Works out the world pose once, and the parents' first.
    void KnowWorld() const;
    void CheckKnownWorld() const;
    // Drops the world pose here and below; a pose known here means the parents' are known too,
    // so the drop stops where nothing is known.
    void DropWorld() const;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    TransformObserver* observer_ = nullptr;
    mutable bool known_ = false;
    mutable Vector3 worldPosition_{0, 0, 0};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
};

template <class T>
PoseValue<T>& PoseValue<T>::operator=(const T& value) {
    T::operator=(value);
    owner_.PoseChanged();
    return *this;
}

}  // namespace engine

#include "engine/core/GameObjectInl.hpp"
