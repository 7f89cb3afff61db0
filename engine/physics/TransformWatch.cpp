/*
 * Keeps a tree of nodes that mirrors the watched transforms and their parents, and finds which
 * colliders may have moved. PoseChanged flags and queues a written node, CollectWritten gathers
 * the colliders on and below the queued nodes, and Moved then compares poses up the parent chain.
 * CollectWritten empties the queue but leaves the flags set, and a flagged node is not queued
 * again, so collected handles need a Moved call to clear them. Nodes are counted by users and
 * their slots reused, so code holds handles, not references, wherever nodes may be added.
 */
#include "engine/physics/TransformWatch.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/GameObject.hpp"

namespace engine {

namespace {
// Bitwise, which is all a change test needs and much cheaper than float compares.
template <class T>
bool SameBits(const T& a, const T& b) {
    // Stricter than ==: 0 and -0 differ, while an unchanged NaN counts as the same and does not
    // report a move for ever.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SamePose(const Transform& t, const Vector3& position, const Quaternion& rotation,
              const Vector3& scale) {
    return SameBits(static_cast<const Vector3&>(t.localPosition), position) &&
           SameBits(static_cast<const Quaternion&>(t.localRotation), rotation) &&
           SameBits(static_cast<const Vector3&>(t.localScale), scale);
}
}  // namespace

TransformWatch::~TransformWatch() {
    // Transforms that are still alive would otherwise go on notifying a destroyed observer.
    for (const Node& node : nodes_)
        if (node.transform) node.transform->SetObserver(nullptr);
}

TransformWatch::Handle TransformWatch::Watch(Transform& transform, ColliderEntry& collider) {
    const Handle handle = WatchTransform(transform);
    nodes_[handle].colliders.push_back(&collider);
    return handle;
}

void TransformWatch::Unwatch(Handle handle, ColliderEntry& collider) {
    std::erase(nodes_[handle].colliders, &collider);
    Release(handle);
}

TransformWatch::Handle TransformWatch::WatchTransform(Transform& transform) {
    if (auto it = index_.find(&transform); it != index_.end()) {
        // The parents are not counted again, since this node already holds its parent once.
        ++nodes_[it->second].users;
        return it->second;
    }
    // Done before a slot is chosen, because the recursion can take free slots and reallocate
    // nodes_.
    const Handle parentNode = transform.parent() ? WatchTransform(*transform.parent()) : -1;
    Handle handle;
    if (free_.empty()) {
        handle = static_cast<Handle>(nodes_.size());
        nodes_.emplace_back();
    } else {
        handle = free_.back();
        free_.pop_back();
    }
    Node& node = nodes_[handle];
    node = Node{};
    node.transform = &transform;
    node.parent = transform.parent();
    node.parentNode = parentNode;
    node.users = 1;
    // Records the current pose, so the first look does not report it as a move.
    Refresh(node);
    if (parentNode >= 0) nodes_[parentNode].children.push_back(handle);
    index_.emplace(&transform, handle);
    transform.SetObserver(this);
    return handle;
}

// Touches the transform only while it lives.
void TransformWatch::Release(Handle handle) {
    Node& node = nodes_[handle];
    // Two watched siblings give their parent two users; when one is released the parent stays with
    // one, and it goes when the second does.
    if (--node.users > 0) return;
    const Handle parentNode = node.parentNode;
    if (node.transform) {
        node.transform->SetObserver(nullptr);
        index_.erase(node.transform);
    }
    node = Node{};
    free_.push_back(handle);
    if (parentNode >= 0) {
        std::erase(nodes_[parentNode].children, handle);
        Release(parentNode);
    }
}

void TransformWatch::PoseChanged(const Transform& transform) {
    Node& node = nodes_[NodeOf(transform)];
    if (node.written) return;
    node.written = true;
    written_.push_back(NodeOf(transform));
}

// A transform made later at the same address is another.
void TransformWatch::Forget(const Transform& transform) {
    // The node keeps its slot, parent link and users, so handles stay valid until Unwatch. With
    // the flag cleared, a queued handle is passed over.
    Node& node = nodes_[NodeOf(transform)];
    index_.erase(&transform);
    node.transform = nullptr;
    node.written = false;
}

bool TransformWatch::Refresh(Node& node) {
    const Transform& t = *node.transform;
    if (SamePose(t, node.position, node.rotation, node.scale)) return false;
    node.position = t.localPosition;
    node.rotation = t.localRotation;
    node.scale = t.localScale;
    return true;
}

// The new parent is taken before the old one could be visited: the old may be gone.
void TransformWatch::Adopt(Handle handle, Transform* parent) {
    const Handle old = nodes_[handle].parentNode;
    const Handle adopted = parent ? WatchTransform(*parent) : -1;
    nodes_[handle].parent = parent;
    nodes_[handle].parentNode = adopted;
    if (adopted >= 0) nodes_[adopted].children.push_back(handle);
    if (old >= 0) {
        std::erase(nodes_[old].children, handle);
        Release(old);
    }
}

// Only a written transform can have moved itself.
bool TransformWatch::Check(Handle handle) {
    Node& node = nodes_[handle];
    // Remembers the answer for this look, so a parent shared by many colliders is checked once.
    node.look = look_;
    bool moved = false;
    if (node.written && node.transform) {
        // Cleared before the compare, so the next write queues the node again.
        node.written = false;
        Transform* parent = node.transform->parent();
        // The stored parent is only compared, never dereferenced, as it may no longer exist.
        if (parent != node.parent) {
            Adopt(handle, parent);
            moved = true;
        }
        moved = Refresh(nodes_[handle]) || moved;
    }
    // Adopting may add nodes, so the node is looked up again from here.
    const Handle parentNode = nodes_[handle].parentNode;
    // The call stands first so that it runs even when this node has moved; otherwise the parent's
    // flag and pose would stay out of date.
    if (parentNode >= 0) moved = Moved(parentNode) || moved;
    nodes_[handle].moved = moved;
    return moved;
}

void TransformWatch::CollectWritten(std::vector<ColliderEntry*>& colliders) {
    CheckNothingUnheard();
    // A new stamp for this pass: if a parent and its child were both written, the child's
    // colliders are still added once.
    ++collect_;
    // Collecting adds nothing to the list it walks.
    for (const Handle handle : written_)
        if (nodes_[handle].written) Collect(handle, colliders);
    written_.clear();
}

void TransformWatch::Collect(Handle handle, std::vector<ColliderEntry*>& colliders) {
    Node& node = nodes_[handle];
    if (node.collected == collect_) return;
    node.collected = collect_;
    colliders.insert(colliders.end(), node.colliders.begin(), node.colliders.end());
    for (const Handle child : node.children)
        Collect(child, colliders);
}

void TransformWatch::CheckNothingUnheard() const {
#ifndef NDEBUG
    // Compares each unflagged live node with the pose last seen; flagged ones are already waiting
    // for a look, so a difference there is expected.
    for (const Node& node : nodes_) {
        if (!node.transform || node.written || node.users == 0) continue;
        if (SamePose(*node.transform, node.position, node.rotation, node.scale)) continue;
        std::fprintf(stderr,
                     "the pose of '%s' changed unheard: write whole values to localPosition, "
                     "localRotation and localScale\n",
                     node.transform->gameObject().name.c_str());
        std::abort();
    }
#endif
}

}  // namespace engine
