#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/physics/ColliderSet.hpp"

class btCollisionWorld;

namespace engine {

// The trigger contacts of each physics step: OnTriggerStay for every pair that overlaps, every
// step, and OnTriggerExit once when a pair stops. A pair needs a trigger and a character or
// rigid body, and is reported to the objects of both colliders and of their bodies.
class TriggerReports {
public:
    // A collider as a report names it, with the body whose object also hears of it.
    struct Side {
        Ref<Collider> collider;
        Ref<Component> body;
    };
    struct Pair {
        uint64_t first;
        uint64_t second;
        Side a;
        Side b;
    };

    void Report(const std::vector<SyncSlot>& slots, btCollisionWorld& world);
    // The pairs of a collider that is leaving the world; each has ended.
    std::vector<Pair> Forget(uint64_t serial);
    // Exits for pairs that ended as a collider left; a side that is being destroyed hears nothing.
    static void ReportLeft(const std::vector<Pair>& ended);

private:
    std::vector<Pair> FindPairs(const std::vector<SyncSlot>& slots, btCollisionWorld& world) const;

    std::vector<Pair> pairs_;
};

}  // namespace engine
