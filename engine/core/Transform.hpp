/*
 * Declares a node of the scene hierarchy, with a freely writable local pose and world accessors
 * computed from it. Nothing derived is cached, so writing a local field needs no follow-up call,
 * but each world read costs a walk up the parents. Changes to the hierarchy go through SetParent
 * and the sibling setters, which keep both ends of a link in agreement.
 */
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

// Local pose relative to the parent, and the ordered children (first child is drawn first among
// UI siblings). World pose is derived on demand.
class Transform final : public Cloneable<Transform> {
public:
    Transform() = default;
    Transform(const Transform& other);
    ~Transform() override;

    Vector3 localPosition{0, 0, 0};
    // Identity; w comes first.
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};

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

private:
    friend class Scene;
    void Unlink();
    // Null at the root. When set, the parent's children_ holds this transform once.
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine

#include "engine/core/GameObjectInl.hpp"
