/*
 * Keeps one static Bullet object per registered collider and places it again when its transform or
 * shape changes. Add builds the shape, registers the object and finds the body that carries it;
 * later syncs pass candidate slots to Sync, which looks for the body again, rebuilds, places and
 * refits as needed. An entry and its slot share one index, so both lists must grow, shrink and
 * swap together. A change that affects a rigid body's own shape only marks that body dirty here.
 */
#include "engine/physics/ColliderSet.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/BulletMath.hpp"
#include "engine/physics/BulletWorld.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/physics/ShapeField.hpp"

namespace engine {

namespace {
// How far a collider may drift within its rigid body before the body's shape is rebuilt.
constexpr float kPlacementTolerance = 1e-4f;

// Bitwise, which is all a change test needs and much cheaper than float compares.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.type == b.type && a.upright == b.upright && SameBits(a.center, b.center) &&
           SameBits(a.size, b.size);
}

ScaledShape Scaled(const ColliderShape& shape, const Vector3& scale) {
    const Vector3 s = glm::abs(scale);
    // Bullet takes half extents: size (2, 1, 1) at scale (-3, 1, 1) gives (3, 0.5, 0.5), the
    // mirroring dropped by the absolute value.
    if (shape.type == ColliderShapeType::Box) return {shape.type, 0.5f * shape.size * s};
    if (shape.type == ColliderShapeType::Sphere) {
        // A sphere cannot stretch, so the largest axis sets its radius: 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        return {shape.type, {shape.size.x * std::max({s.x, s.y, s.z}), 0, 0}};
    }
    return {shape.type, {shape.size.x * std::max(s.x, s.z), shape.size.y * s.y, 0}};
}

}  // namespace

void ColliderSet::MarkDirty(Rigidbody* rb) {
    if (rb && rb->entry_) rb->entry_->dirty = true;
}

ColliderSet::ColliderSet(BulletWorld& bullet)
    : bullet_(bullet), shapeEditsSeen_(ShapeEdits::count()) {}

ColliderSet::~ColliderSet() {
    // Clearing the back pointers lets a collider that outlives the set be disabled later: its
    // OnDisable finds no world and does nothing.
    for (auto& e : colliders_) {
        e->collider->world_ = nullptr;
        e->collider->entry_ = nullptr;
        bullet_.world.removeCollisionObject(&e->object);
    }
}

Component* ColliderSet::FindBody(Collider& collider) {
    if (auto* self = dynamic_cast<CharacterBody*>(&collider)) return self;
    // The walk starts at the collider's own object, so the nearest registered body wins. A body
    // without an entry is passed over, which lets a collider fall through to one further up.
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->entry_) return rb;
            if (auto* cb = dynamic_cast<CharacterBody*>(c.get()); cb && cb->entry_) return cb;
        }
    }
    return nullptr;
}

void ColliderSet::Carry(ColliderEntry& e, Rigidbody* rb) {
    // The old body may already have lost its entry, so its list is touched only while it has one.
    // Both the old and the new body are marked, since one loses a part and the other gains it.
    if (e.rigidbody && e.rigidbody->entry_) std::erase(e.rigidbody->entry_->carried, &e);
    MarkDirty(e.rigidbody);
    e.rigidbody = rb;
    if (rb) rb->entry_->carried.push_back(&e);
    MarkDirty(rb);
}

void ColliderSet::ResolveBody(ColliderEntry& e) {
    Component* body = FindBody(*e.collider);
    if (body == e.body) return;
    e.body = body;
    slots_[e.index].carried = body != nullptr;
    // For a character body the cast gives null: the collider counts as carried but joins no rigid
    // body's list.
    Carry(e, dynamic_cast<Rigidbody*>(body));
}

void ColliderSet::ResolveBodiesAround(const Component& body) {
    for (auto& e : colliders_) {
        // The first test catches colliders still tied to a body that has gone or that they were
        // moved away from; the second catches those below it that may now find it.
        if (e->body == &body || e->collider->transform().IsChildOf(body.transform())) {
            ResolveBody(*e);
        }
    }
}

bool ColliderSet::BuildShape(ColliderEntry& e, const ColliderShape& shape) {
    const ScaledShape scaled = Scaled(shape, e.collider->transform().lossyScale());
    if (e.shape && scaled == e.scaled) return false;
    e.shape = MakeShape(scaled);
    e.object.setCollisionShape(e.shape.get());
    e.scaled = scaled;
    return true;
}

void ColliderSet::Place(ColliderEntry& e, const ColliderShape& shape) {
    const Transform& t = e.collider->transform();
    e.object.setWorldTransform(
        Pose(t.TransformPoint(shape.center), shape.upright ? kIdentity : t.rotation()));
}

// Whether it still sits in its rigid body where the body's shape has it.
bool ColliderSet::InPlace(const ColliderEntry& e) const {
    const btTransform now =
        WorldPose(e.rigidbody->transform()).inverse() * e.object.getWorldTransform();
    // The absolute value is needed because a quaternion and its negative are the same rotation,
    // with a dot product of -1.
    return now.getOrigin().distance(e.placement.getOrigin()) < kPlacementTolerance &&
           std::abs(now.getRotation().dot(e.placement.getRotation())) > 1 - kPlacementTolerance;
}

void ColliderSet::Sync(SyncSlot& slot) {
    const bool moved = transforms_.Moved(slot.transform);
    const ColliderShape shape = slot.collider->shape();
    if (!moved && SameShape(shape, slot.built)) return;
    ColliderEntry& e = *slot.entry;
    // It may have been moved under another body.
    if (moved) ResolveBody(e);
    slot.built = shape;
    const bool rebuilt = BuildShape(e, shape);
    if (rebuilt) {
        // Cached pair algorithms may point at the old shape.
        bullet_.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
            e.object.getBroadphaseHandle(), &bullet_.dispatcher);
    }
    Place(e, shape);
    // Bounds are computed from the shape and pose just set, and the sleeping object gets no refit
    // from the step itself.
    bullet_.world.updateSingleAabb(&e.object);
    // A collider that moves along with its body keeps its relative pose, so ordinary motion does
    // not cause a rebuild.
    if (e.rigidbody && (rebuilt || !InPlace(e))) MarkDirty(e.rigidbody);
}

void ColliderSet::Add(Collider& c) {
    auto owned = std::make_unique<ColliderEntry>();
    ColliderEntry& e = *owned;
    e.collider = &c;
    e.serial = ++serials_;
    e.index = colliders_.size();
    // The index and pointer must be set before the object is added, because adding it can run the
    // overlap filter, which reads both.
    e.object.setUserIndex(kColliderObject);
    e.object.setUserPointer(&e);
    e.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    const ColliderShape shape = c.shape();
    BuildShape(e, shape);
    Place(e, shape);
    bullet_.world.addCollisionObject(&e.object);
    // Asleep, so the simulation leaves its bounds alone until it moves.
    e.object.setActivationState(ISLAND_SLEEPING);
    // The slot has to exist before ResolveBody, which writes its carried flag through the entry's
    // index.
    slots_.push_back({&e, &c, transforms_.Watch(c.transform(), e), shape, false});
    colliders_.push_back(std::move(owned));
    c.entry_ = &e;
    ResolveBody(e);
    // With its entry set, a new character body can be found by the colliders below it, so they
    // look again.
    if (auto* body = dynamic_cast<CharacterBody*>(&c)) ResolveBodiesAround(*body);
}

void ColliderSet::Remove(Collider& c) {
    ColliderEntry* e = c.entry_;
    Carry(*e, nullptr);
    bullet_.world.removeCollisionObject(&e->object);
    const size_t index = e->index;
    transforms_.Unwatch(slots_[index].transform, *e);
    std::swap(slots_[index], slots_.back());
    slots_.pop_back();
    std::swap(colliders_[index], colliders_.back());
    // The last collider fills the gap and takes over its index: removing 1 of 4 entries at index 1
    // moves the one at 3 to 1. When the last itself is removed, the swap changes nothing.
    colliders_[index]->index = index;
    colliders_.pop_back();
    // Cleared before the colliders around look again, so that FindBody no longer returns this one.
    c.entry_ = nullptr;
    c.world_ = nullptr;
    if (auto* body = dynamic_cast<CharacterBody*>(&c)) ResolveBodiesAround(*body);
}

// In slot order, as a walk over every slot would place them: the broadphase then comes out the
// same whichever colliders moved.
void ColliderSet::SyncAll() {
    transforms_.NextLook();
    moved_.clear();
    transforms_.CollectWritten(moved_);
    if (ShapeEdits::count() != shapeEditsSeen_) {
        // The count tells that some shape was edited but not which, so every slot is checked; Sync
        // returns early for those unchanged.
        shapeEditsSeen_ = ShapeEdits::count();
        for (SyncSlot& slot : slots_)
            Sync(slot);
        return;
    }
    std::sort(moved_.begin(), moved_.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->index < b->index; });
    for (ColliderEntry* e : moved_)
        Sync(slots_[e->index]);
}

void ColliderSet::SyncCarried(const std::vector<std::unique_ptr<BodyEntry>>& bodies) {
    transforms_.NextLook();
    for (const auto& b : bodies) {
        // A sync may move a collider to another body.
        const std::vector<ColliderEntry*> carried = b->carried;
        for (ColliderEntry* e : carried)
            Sync(slots_[e->index]);
    }
}

}  // namespace engine
