#include "engine/physics/TransformWatch.hpp"

#include <cstring>

namespace engine {

namespace {
// Bitwise, which is all a change test needs and much cheaper than float compares.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

TransformWatch::Handle TransformWatch::Watch(const Transform& transform) {
    if (auto it = index_.find(&transform); it != index_.end()) {
        ++nodes_[it->second].users;
        return it->second;
    }
    const Handle parentNode = transform.parent() ? Watch(*transform.parent()) : -1;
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
    Refresh(node);
    index_.emplace(&transform, handle);
    return handle;
}

// Touches only its own records: the transform may already be gone.
void TransformWatch::Unwatch(Handle handle) {
    Node& node = nodes_[handle];
    if (--node.users > 0) return;
    const Handle parentNode = node.parentNode;
    index_.erase(node.transform);
    node = Node{};
    free_.push_back(handle);
    if (parentNode >= 0) Unwatch(parentNode);
}

bool TransformWatch::Refresh(Node& node) {
    const Transform& t = *node.transform;
    if (SameBits(t.localPosition, node.position) && SameBits(t.localRotation, node.rotation) &&
        SameBits(t.localScale, node.scale)) {
        return false;
    }
    node.position = t.localPosition;
    node.rotation = t.localRotation;
    node.scale = t.localScale;
    return true;
}

// The new parent is taken before the old one could be visited: the old may be gone.
void TransformWatch::Adopt(Handle handle, const Transform* parent) {
    const Handle old = nodes_[handle].parentNode;
    const Handle adopted = parent ? Watch(*parent) : -1;
    nodes_[handle].parent = parent;
    nodes_[handle].parentNode = adopted;
    if (old >= 0) Unwatch(old);
}

bool TransformWatch::Check(Handle handle) {
    nodes_[handle].look = look_;
    bool moved = false;
    const Transform* parent = nodes_[handle].transform->parent();
    if (parent != nodes_[handle].parent) {
        Adopt(handle, parent);
        moved = true;
    }
    moved = Refresh(nodes_[handle]) || moved;
    const Handle parentNode = nodes_[handle].parentNode;
    // May add nodes, so the node is looked up again afterwards.
    if (parentNode >= 0) moved = Moved(parentNode) || moved;
    nodes_[handle].moved = moved;
    return moved;
}

}  // namespace engine
