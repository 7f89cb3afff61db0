/*
 * Keeps poses in a tree: a transform stores its pose relative to its parent, and its world
 * position and rotation are worked out through the parents on first read, then kept. Writing a
 * whole local value runs PoseChanged, which drops the kept pose here and below and tells the
 * observer. The world setters turn a world value into a local one and write that, so they take the
 * same path. World scale and the matrix are not kept and walk up the parents on each call.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Application.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

// Copies the local pose alone: parent, children and observer keep their defaults, so a copy starts
// as an unobserved root. Each part gets this transform as its owner, or writes to the copy would
// notify the original.
Transform::Transform(const Transform& other)
    : Cloneable<Transform>(other),
      localPosition(*this, other.localPosition),
      localRotation(*this, other.localRotation),
      localScale(*this, other.localScale) {}

Transform::~Transform() {
    if (observer_) observer_->Forget(*this);
    Unlink();
}

void Transform::Unlink() {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf counts the transform itself, so this also refuses parenting to itself. A cycle
    // would make the walks up the parents endless.
    if (newParent && newParent->IsChildOf(*this)) {
        Debug::LogError("Cannot parent " + gameObject().name + " under itself or its own child");
        return;
    }
    const bool wasActive = gameObject().activeInHierarchy();
    // The world pose must be read before the link changes, while it still follows from the old
    // parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    Unlink();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    // Needed even when the local values stay as they are, since under a new parent they give
    // another world pose.
    PoseChanged();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divides axis by axis: a world scale of 2 under a parent scale of 4 gives a local scale
        // of 0.5.
        const Vector3 parentScale = parent_ ? parent_->lossyScale() : vec3::one;
        localScale = worldScale / parentScale;
    }
    // Moving under an inactive parent deactivates, and the other way round.
    gameObject().RefreshActive();
    gameObject().scene().ActivationChanged(gameObject(), wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->gameObject().name == childName) return c;
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // Clamped after the erase, against the shortened list: moving A in A, B, C to index 3 clamps
    // to 2 and gives B, C, A. SetAsLastSibling relies on this.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

void Transform::KnowWorld() const {
    if (known_) {
        CheckKnownWorld();
        return;
    }
    if (parent_) {
        // Filling the parent first lets its worldRotation_ be read directly below.
        parent_->KnowWorld();
        worldPosition_ = parent_->TransformPoint(localPosition);
        worldRotation_ = parent_->worldRotation_ * localRotation;
    } else {
        worldPosition_ = localPosition;
        worldRotation_ = localRotation;
    }
    known_ = true;
}

// A debug build works the pose out again each time and stops where the one kept went stale,
// which a pose written one component at a time leaves it.
void Transform::CheckKnownWorld() const {
#ifndef NDEBUG
    // Must use the same formulas as KnowWorld, because the comparison is bit for bit, without
    // tolerance.
    const Vector3 position =
        parent_ ? parent_->TransformPoint(localPosition) : localPosition.value();
    const Quaternion rotation =
        parent_ ? parent_->rotation() * localRotation : localRotation.value();
    if (std::memcmp(&position, &worldPosition_, sizeof position) != 0 ||
        std::memcmp(&rotation, &worldRotation_, sizeof rotation) != 0) {
        std::fprintf(stderr,
                     "the pose of '%s' changed unheard: write whole values to localPosition, "
                     "localRotation and localScale\n",
                     gameObject().name.c_str());
        std::abort();
    }
#endif
}

void Transform::DropWorld() const {
    if (!known_) return;
    known_ = false;
    for (const Transform* child : children_)
        child->DropWorld();
}

Vector3 Transform::position() const {
    KnowWorld();
    return worldPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    KnowWorld();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale : localScale.value();
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotation, then translation: with position 1, scale 2 and no rotation, 1 becomes
    // 3. InverseTransformPoint undoes these in reverse, (3 - 1) / 2 = 1, starting from the
    // outermost parent.
    const Vector3 inParent = localPosition + localRotation * (localScale * local);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 unrotated = glm::inverse(localRotation) * (inParent - localPosition);
    return unrotated / localScale;
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(rotation()) * world;
}

Matrix4 Transform::localToWorldMatrix() const {
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                    glm::scale(Matrix4(1.0f), localScale);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace engine
