#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Transform.hpp"

namespace engine {

// Tells which watched transforms moved, themselves or through a parent, since the last look.
// Each transform is compared once per look, however many colliders hang from it, so a look
// over thousands of resting colliders stays cheap.
class TransformWatch {
public:
    using Handle = int;

    // Watches the transform and its parents; the pose as it is now counts as seen.
    Handle Watch(const Transform& transform);
    void Unwatch(Handle handle);

    void NextLook() { ++look_; }
    // Whether its local pose or parent, or a parent's, changed before this look.
    bool Moved(Handle handle) {
        const Node& node = nodes_[handle];
        return node.look == look_ ? node.moved : Check(handle);
    }

private:
    struct Node {
        const Transform* transform = nullptr;
        const Transform* parent = nullptr;
        uint64_t look = 0;
        bool moved = false;
        Handle parentNode = -1;
        // Watchers plus watched children.
        int users = 0;
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
    };

    bool Check(Handle handle);
    void Adopt(Handle handle, const Transform* parent);
    // Takes the transform's local pose; true if it differs from the one seen.
    bool Refresh(Node& node);

    std::vector<Node> nodes_;
    std::vector<Handle> free_;
    std::unordered_map<const Transform*, Handle> index_;
    uint64_t look_ = 1;
};

}  // namespace engine
