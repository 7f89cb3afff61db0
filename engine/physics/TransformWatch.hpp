#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Transform.hpp"

namespace engine {

struct ColliderEntry;

// Tells which watched transforms moved, themselves or through a parent, since the last look.
// The transforms say when they are written, so a look visits only those written since and what
// hangs from them: a house of resting colliders is never looked at. A write that leaves the
// pose as it was does not count as a move.
class TransformWatch final : public TransformObserver {
public:
    using Handle = int;

    TransformWatch() = default;
    ~TransformWatch();
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;

    // Watches the transform and its parents for the collider; the pose as it is now counts as
    // seen.
    Handle Watch(Transform& transform, ColliderEntry& collider);
    void Unwatch(Handle handle, ColliderEntry& collider);

    void NextLook() { ++look_; }
    // Whether its local pose or parent, or a parent's, changed before this look.
    bool Moved(Handle handle) {
        const Node& node = nodes_[handle];
        return node.look == look_ ? node.moved : Check(handle);
    }
    // Adds the colliders on or under transforms written since they were last looked at, each
    // once; those not added have not moved.
    void CollectWritten(std::vector<ColliderEntry*>& colliders);

    void PoseChanged(const Transform& transform) override;
    void Forget(const Transform& transform) override;

private:
    struct Node {
        // Null once the transform is gone.
        Transform* transform = nullptr;
        const Transform* parent = nullptr;
        uint64_t look = 0;
        uint64_t collected = 0;
        bool moved = false;
        bool written = false;
        Handle parentNode = -1;
        // Watchers plus watched children.
        int users = 0;
        std::vector<Handle> children;
        std::vector<ColliderEntry*> colliders;
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
    };

    Handle WatchTransform(Transform& transform);
    void Release(Handle handle);
    Handle NodeOf(const Transform& transform) const { return index_.at(&transform); }
    bool Check(Handle handle);
    void Adopt(Handle handle, Transform* parent);
    void Collect(Handle handle, std::vector<ColliderEntry*>& colliders);
    // Takes the transform's local pose; true if it differs from the one seen.
    static bool Refresh(Node& node);
    // A debug build stops where a pose changed unheard, which a write of one component does.
    void CheckNothingUnheard() const;

    std::vector<Node> nodes_;
    std::vector<Handle> free_;
    std::vector<Handle> written_;
    std::unordered_map<const Transform*, Handle> index_;
    uint64_t look_ = 1;
    uint64_t collect_ = 0;
};

}  // namespace engine
