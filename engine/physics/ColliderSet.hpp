#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsEntries.hpp"
#include "engine/physics/TransformWatch.hpp"

namespace engine {

struct BulletWorld;

// What a sync reads for each collider, kept together so a sync over many stays in cache.
struct SyncSlot {
    ColliderEntry* entry;
    const Collider* collider;
    TransformWatch::Handle transform;
    ColliderShape built;
    // Whether it moves with a body, so trigger contacts are looked for from it.
    bool carried;
};

// The world's colliders, kept where their objects are: a sync places again only those whose
// transform, or a parent, moved and those whose shape changed.
class ColliderSet {
public:
    explicit ColliderSet(BulletWorld& bullet);
    ~ColliderSet();
    ColliderSet(const ColliderSet&) = delete;
    ColliderSet& operator=(const ColliderSet&) = delete;

    void Add(Collider& c);
    void Remove(Collider& c);
    // After a body comes or goes, the colliders it carries, or carried, look again.
    void ResolveBodiesAround(const Component& body);

    // Everything that moved or changed shape since the last sync.
    void SyncAll();
    // After a step only what the bodies carry has moved.
    void SyncCarried(const std::vector<std::unique_ptr<BodyEntry>>& bodies);

    // In registration order, as the slots.
    const std::vector<std::unique_ptr<ColliderEntry>>& entries() const { return colliders_; }
    const std::vector<SyncSlot>& slots() const { return slots_; }

private:
    static Component* FindBody(Collider& collider);
    static void MarkDirty(Rigidbody* rb);
    static void Carry(ColliderEntry& e, Rigidbody* rb);
    void ResolveBody(ColliderEntry& e);
    // Returns whether the Bullet shape had to be made again.
    bool BuildShape(ColliderEntry& e, const ColliderShape& shape);
    static void Place(ColliderEntry& e, const ColliderShape& shape);
    bool InPlace(const ColliderEntry& e) const;
    void Sync(SyncSlot& slot);

    BulletWorld& bullet_;
    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::vector<SyncSlot> slots_;
    TransformWatch transforms_;
    // Scratch for a sync: the colliders it looks at.
    std::vector<ColliderEntry*> moved_;
    uint64_t serials_ = 0;
    uint64_t shapeEditsSeen_ = 0;
};

}  // namespace engine
