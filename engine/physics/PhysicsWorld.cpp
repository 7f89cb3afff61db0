/*
 * Backs the scene's physics world with Bullet. Each collider is a static collision object that
 * follows its transform, while each rigid body is a separate btRigidBody with its own copies of
 * the shapes it carries. A step syncs the colliders from their transforms, simulates the bodies,
 * writes their poses back, syncs the carried colliders again and then reports trigger pairs. Rays
 * and sweeps see only the collider objects. Entries, components and Bullet objects point at each
 * other, so adding and removing must keep pointers, indices and slots in line.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/physics/CharacterBody.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/TransformWatch.hpp"

namespace engine {

namespace {
// What a Bullet object's user index says it stands for.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
// Bullet's usual convex margin; thinner boxes get a thinner one.
constexpr float kBoxMargin = 0.04f;
// An unbounded ray is cast this far.
constexpr float kMaxRayLength = 1e5f;
// Contacts that only touch, or move apart, do not stop a sweep.
constexpr float kSeparating = -1e-4f;
// How far a collider may drift within its rigid body before the body's shape is rebuilt.
constexpr float kPlacementTolerance = 1e-4f;
// Overlaps this shallow are contact, not penetration.
constexpr float kPenetrationSlop = 1e-3f;
const btVector3 kGravity{0, -9.81f, 0};
// Without it a round body, a candle on its side, would roll on for ever.
constexpr float kRollingFriction = 0.05f;

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
// The engine's constructor takes w first, while Bullet takes it last; mixing the two orders gives
// a wrong rotation without any error.
Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
btTransform Pose(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// A collider's shape in world units. Box: half extents. Sphere: (radius). Capsule: (radius,
// height).
struct ScaledShape {
    ColliderShapeType type = ColliderShapeType::Box;
    Vector3 dims{0, 0, 0};
    friend bool operator==(const ScaledShape&, const ScaledShape&) = default;
};

// Bitwise, which is all a change test needs and much cheaper than float compares.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.type == b.type && a.upright == b.upright && SameBits(a.center, b.center) &&
           SameBits(a.size, b.size);
}

// Mirrored scales count by size only. A sphere grows by its largest axis, so radius 0.5 under
// scale (1, 3, 2) becomes 1.5. A capsule takes its radius from the wider of x and z and its height
// from y, as neither shape can be stretched unevenly.
ScaledShape Scaled(const ColliderShape& shape, const Vector3& scale) {
    const Vector3 s = glm::abs(scale);
    if (shape.type == ColliderShapeType::Box) return {shape.type, 0.5f * shape.size * s};
    if (shape.type == ColliderShapeType::Sphere) {
        return {shape.type, {shape.size.x * std::max({s.x, s.y, s.z}), 0, 0}};
    }
    return {shape.type, {shape.size.x * std::max(s.x, s.z), shape.size.y * s.y, 0}};
}

std::unique_ptr<btConvexShape> MakeShape(const ScaledShape& shape) {
    const Vector3& d = shape.dims;
    if (shape.type == ColliderShapeType::Box) {
        auto box = std::make_unique<btBoxShape>(ToBt(d));
        // Bullet shrinks the box's core by the margin, so the margin must not exceed a half
        // extent: a box 0.02 thick gets 0.01 instead of 0.04.
        box->setMargin(std::min({kBoxMargin, d.x, d.y, d.z}));
        return box;
    }
    if (shape.type == ColliderShapeType::Sphere) return std::make_unique<btSphereShape>(d.x);
    // Bullet wants the length of the middle part without the caps: radius 0.5 and height 2 give 1.
    // A height below twice the radius leaves a plain sphere.
    return std::make_unique<btCapsuleShape>(d.x, std::max(0.0f, d.y - 2 * d.x));
}

}  // namespace

// What the world keeps for one registered collider. It is held by unique_ptr so that its address
// stays fixed: Bullet's user pointer, the collider's entry_, its slot and the carried lists all
// store that address.
struct ColliderEntry {
    Collider* collider = nullptr;
    // Registration order; pairs are ordered by it so reports come in the same order every run.
    uint64_t serial = 0;
    // Its place among the world's colliders and sync slots.
    size_t index = 0;
    btCollisionObject object;
    // Bullet's object only points at its shape, so the entry owns it and must keep it alive as
    // long as the object uses it.
    std::unique_ptr<btConvexShape> shape;
    ScaledShape scaled;
    // The character body or rigid body it moves with, if any.
    Component* body = nullptr;
    // The same component as body when that is a rigid body, null when it is a character body or
    // there is none.
    Rigidbody* rigidbody = nullptr;
    // Where it sits in its rigid body's shape, relative to the body's object.
    btTransform placement = btTransform::getIdentity();
};

// One registered rigid body and its simulated counterpart. The parts are made apart from the
// colliders' own shapes, so a collider can be resized while the body still uses its old parts,
// until the next rebuild.
struct BodyEntry {
    // The fields Bullet must be told about; BeforeStep compares them with the applied ones and
    // rebuilds the body on a difference.
    struct Settings {
        float mass;
        bool useGravity;
        bool isKinematic;
        CollisionDetectionMode collisionDetectionMode;
        friend bool operator==(const Settings&, const Settings&) = default;
    };

    Rigidbody* rigidbody = nullptr;
    size_t index = 0;
    // The body's shape while it carries no solid collider.
    btEmptyShape empty;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btConvexShape>> parts;
    std::unique_ptr<btRigidBody> body;
    // The colliders it carries; a step moves only these.
    std::vector<ColliderEntry*> carried;
    // From the object's pose to the simulated body's.
    btTransform offset = btTransform::getIdentity();
    // Whether the body is in Bullet's world. It enters at its first Rebuild, not when it is added,
    // so removal has to check this.
    bool simulated = false;
    // Its colliders changed; the compound is built again before the next step.
    bool dirty = true;
    Settings applied{};
    // The pose last written to the transform; any other pose there is a teleport.
    Vector3 writtenPosition{0, 0, 0};
    Quaternion writtenRotation{1, 0, 0, 0};
};

namespace {

// What a sync reads for each collider, kept together so a sync over thousands stays in cache.
struct SyncSlot {
    ColliderEntry* entry;
    const Collider* collider;
    TransformWatch::Handle transform;
    // The local shape at the last sync. It reveals a changed size or centre, which the transform
    // watch cannot see.
    ColliderShape built;
    // Whether it moves with a body, so trigger contacts are looked for from it.
    bool carried;
};

// Valid only for objects marked kColliderObject; the user pointer of a simulated body holds a
// BodyEntry instead.
ColliderEntry& EntryOf(const btCollisionObject* object) {
    return *static_cast<ColliderEntry*>(object->getUserPointer());
}

bool IsCollider(const btCollisionObject* object) {
    return object->getUserIndex() == kColliderObject;
}

const ColliderEntry* ColliderOf(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return IsCollider(object) ? &EntryOf(object) : nullptr;
}

// Rigid bodies meet each other and the solid colliders that are not part of a rigid body;
// colliders never meet each other in the simulation.
bool Simulated(const btCollisionObject* a, const btCollisionObject* b) {
    if (IsCollider(a) && IsCollider(b)) return false;
    if (!IsCollider(a) && !IsCollider(b)) return true;
    const ColliderEntry& entry = EntryOf(IsCollider(a) ? a : b);
    // A collider carried by a rigid body is already part of that body's own shape, so meeting it
    // here would count the same surface twice, or push the body against itself.
    return !entry.collider->isTrigger && !entry.rigidbody;
}

// Asks again for pairs the broadphase already holds, since a collider may have become a trigger or
// joined a rigid body after the pair was made.
class Dispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return Simulated(a, b) && btCollisionDispatcher::needsCollision(a, b);
    }
};

// Takes the place of Bullet's group and mask test. Colliders that overlap one another are refused
// here, so they never fill the pair cache.
class OverlapFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return Simulated(static_cast<const btCollisionObject*>(a->m_clientObject),
                         static_cast<const btCollisionObject*>(b->m_clientObject));
    }
};

// What a character body walks against: solid colliders that do not move with it.
bool Blocks(const ColliderEntry& entry, const Collider& mover) {
    return !entry.collider->isTrigger && entry.collider != &mover && entry.body != &mover;
}

// One side must be a trigger, one must move with a body, and they must not share that body. Two
// unmoving triggers, or a body's own trigger and solid collider, give no report.
bool TriggerPair(const ColliderEntry& a, const ColliderEntry& b) {
    if (!a.collider->isTrigger && !b.collider->isTrigger) return false;
    if (!a.body && !b.body) return false;
    return !(a.body && a.body == b.body);
}

struct LayerRay final : btCollisionWorld::ClosestRayResultCallback {
    LayerRay(const btVector3& from, const btVector3& to, int layerMask)
        : ClosestRayResultCallback(from, to), mask(static_cast<uint32_t>(layerMask)) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderEntry* entry = ColliderOf(proxy);
        if (!entry) return false;
        const int layer = entry->collider->gameObject().layer;
        // Layers outside 0 to 31 are not hit, as shifting by them would be undefined. A mask of 5
        // lets layers 0 and 2 through; it is unsigned so that layer 31 works like the rest.
        return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
    }
    uint32_t mask;
};

struct SolidRay final : btCollisionWorld::ClosestRayResultCallback {
    SolidRay(const btVector3& from, const btVector3& to, const Collider& m)
        : ClosestRayResultCallback(from, to), mover(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderEntry* entry = ColliderOf(proxy);
        return entry && Blocks(*entry, mover);
    }
    const Collider& mover;
};

struct SolidSweep final : btCollisionWorld::ClosestConvexResultCallback {
    // The direction is normalised here, so from and to must differ; SweepCapsule turns away zero
    // motion first.
    SolidSweep(const btVector3& from, const btVector3& to, const Collider& m)
        : ClosestConvexResultCallback(from, to), mover(m), direction((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderEntry* entry = ColliderOf(proxy);
        return entry && Blocks(*entry, mover);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        // Returning the current fraction ignores this contact and lets the search go on. A capsule
        // moving along a floor has a dot product of 0, above the limit, so the floor it stands on
        // does not hold it back.
        if (normal.dot(direction) > kSeparating) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const Collider& mover;
    btVector3 direction;
};

// Gathers the push that takes the probe out of its deepest overlap; shallower contacts are
// dropped, not summed.
struct DeepestContact final : btCollisionWorld::ContactResultCallback {
    DeepestContact(const btCollisionObject& p, const Collider& m) : probe(p), mover(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderEntry* entry = ColliderOf(proxy);
        return entry && Blocks(*entry, mover);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet reports overlap as a negative distance, so -0.05 means 0.05 deep.
        const float depth = -point.getDistance();
        if (depth <= kPenetrationSlop || depth <= deepest) return 0;
        // The normal points from the second object towards the first.
        const float side = a->getCollisionObject() == &probe ? 1.0f : -1.0f;
        deepest = depth;
        // With the sign the push moves the probe out whichever side Bullet put it on: 0.05 deep in
        // a floor gives (0, 0.05, 0).
        push = FromBt(point.m_normalWorldOnB) * (side * depth);
        return 0;
    }
    const btCollisionObject& probe;
    const Collider& mover;
    float deepest = 0;
    Vector3 push{0, 0, 0};
};

// Records a pair for each contact point, so the same pair can be entered several times;
// FindTriggerPairs removes the repeats.
struct TriggerContacts final : btCollisionWorld::ContactResultCallback {
    TriggerContacts(ColliderEntry& s, std::vector<std::pair<ColliderEntry*, ColliderEntry*>>& f)
        : self(s), found(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderEntry* entry = ColliderOf(proxy);
        return entry && entry != &self && TriggerPair(self, *entry);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        const btCollisionObject* other = a->getCollisionObject() == &self.object
                                             ? b->getCollisionObject()
                                             : a->getCollisionObject();
        ColliderEntry* first = &self;
        ColliderEntry* second = &EntryOf(other);
        // The lower serial goes first, so a pair has the same key whichever of its colliders found
        // it.
        if (second->serial < first->serial) std::swap(first, second);
        found.emplace_back(first, second);
        return 0;
    }
    ColliderEntry& self;
    std::vector<std::pair<ColliderEntry*, ColliderEntry*>>& found;
};

// A collider as a trigger report names it, with the body whose object also hears of it.
struct Side {
    Ref<Collider> collider;
    Ref<Component> body;
};

// A touching pair, keyed by the serials of its colliders. Serials are not reused, so a collider
// that is disabled and enabled again forms a new pair, which a key made of addresses could not
// promise.
struct TriggerPairState {
    uint64_t first;
    uint64_t second;
    Side a;
    Side b;
};

bool SameKey(const TriggerPairState& p, const TriggerPairState& q) {
    return p.first == q.first && p.second == q.second;
}

// Compares the first serial, then the second: (2, 9) comes before (3, 4). The sort and the set
// difference must both use this order.
bool KeyLess(const TriggerPairState& p, const TriggerPairState& q) {
    return p.first != q.first ? p.first < q.first : p.second < q.second;
}

void Send(GameObject& target, Collider& other, bool stay) {
    // Handlers may add components; those hear from the next report on.
    const auto& components = target.components();
    const size_t count = components.size();
    // Walking by index up to the old count stays valid when a handler's new component makes the
    // list grow.
    for (size_t i = 0; i < count; ++i) {
        Component& c = *components[i];
        if (stay) {
            c.OnTriggerStay(other);
        } else {
            c.OnTriggerExit(other);
        }
    }
}

// Tells the collider's own object, then the object of its body if that is another one. A rigid
// body on a parent thus hears of its children's colliders, and an object holding both hears once.
void Deliver(const Side& self, const Side& other, bool stay) {
    if (!self.collider || !other.collider) return;
    GameObject& own = self.collider->gameObject();
    Send(own, *other.collider, stay);
    if (self.body && &self.body->gameObject() != &own) {
        Send(self.body->gameObject(), *other.collider, stay);
    }
}

}  // namespace

// Members are destroyed in reverse order, so the Bullet world goes before the solver, filter,
// broadphase and dispatcher it points at. Keep them declared ahead of it.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    OverlapFilter filter;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Same order as the slots.
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    // Slot i belongs to colliders[i], whose entry holds i as its index; Add and Remove change both
    // lists together.
    std::vector<SyncSlot> slots;
    TransformWatch transforms;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    // The pairs of the last report, sorted by KeyLess, less those whose collider was removed
    // since.
    std::vector<TriggerPairState> pairs;
    uint64_t serials = 0;

    Impl() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(kGravity);
        // Static colliders are re-fitted only when they move.
        world.setForceUpdateAllAabbs(false);
    }

    // The entries are declared after the Bullet world and so die before it; their objects must
    // leave it here first, or it would clean up freed ones. Clearing the back pointers keeps a
    // collider that is disabled later from calling into a dead world.
    ~Impl() {
        for (auto& b : bodies) {
            b->rigidbody->world_ = nullptr;
            b->rigidbody->entry_ = nullptr;
            if (b->simulated) world.removeRigidBody(b->body.get());
        }
        for (auto& e : colliders) {
            e->collider->world_ = nullptr;
            e->collider->entry_ = nullptr;
            world.removeCollisionObject(&e->object);
        }
    }

    // --- colliders ---

    static Component* FindBody(Collider& collider) {
        if (auto* self = dynamic_cast<CharacterBody*>(&collider)) return self;
        for (const Transform* t = &collider.transform(); t; t = t->parent()) {
            for (const auto& c : t->gameObject().components()) {
                if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->entry_) return rb;
                if (auto* cb = dynamic_cast<CharacterBody*>(c.get()); cb && cb->entry_) return cb;
            }
        }
        return nullptr;
    }

    static void MarkDirty(Rigidbody* rb) {
        if (rb && rb->entry_) rb->entry_->dirty = true;
    }

    // Moves the collider from its old rigid body's list to the new one's and marks both for a
    // rebuild; null means no rigid body. The old body may just have been removed, and then its
    // list is gone and is left alone.
    static void Carry(ColliderEntry& e, Rigidbody* rb) {
        if (e.rigidbody && e.rigidbody->entry_) std::erase(e.rigidbody->entry_->carried, &e);
        MarkDirty(e.rigidbody);
        e.rigidbody = rb;
        if (rb) rb->entry_->carried.push_back(&e);
        MarkDirty(rb);
    }

    void ResolveBody(ColliderEntry& e) {
        Component* body = FindBody(*e.collider);
        // Stopping here spares both bodies a rebuild when the collider merely moved.
        if (body == e.body) return;
        e.body = body;
        slots[e.index].carried = body != nullptr;
        Carry(e, dynamic_cast<Rigidbody*>(body));
    }

    // After a body comes or goes, the colliders it carries, or carried, look again.
    void ResolveBodiesAround(const Component& body) {
        for (auto& e : colliders) {
            // The first test finds colliders the body carried, even if they were since moved
            // elsewhere in the hierarchy; the second finds those it may now claim.
            if (e->body == &body || e->collider->transform().IsChildOf(body.transform())) {
                ResolveBody(*e);
            }
        }
    }

    // Returns whether the Bullet shape had to be made again.
    bool BuildShape(ColliderEntry& e, const ColliderShape& shape) {
        const ScaledShape scaled = Scaled(shape, e.collider->transform().lossyScale());
        // Only the size in world units matters: a new position, rotation or centre keeps the
        // Bullet shape.
        if (e.shape && scaled == e.scaled) return false;
        e.shape = MakeShape(scaled);
        // Must follow at once, as the assignment above has freed the shape the object was pointing
        // at.
        e.object.setCollisionShape(e.shape.get());
        e.scaled = scaled;
        return true;
    }

    // The centre goes through the whole transform, so it swings with a tilted object even when the
    // shape itself is kept upright.
    static void Place(ColliderEntry& e, const ColliderShape& shape) {
        const Transform& t = e.collider->transform();
        e.object.setWorldTransform(
            Pose(t.TransformPoint(shape.center), shape.upright ? kIdentity : t.rotation()));
    }

    // Whether it still sits in its rigid body where the body's shape has it.
    bool InPlace(const ColliderEntry& e) const {
        // The collider's pose as seen from its body. It stays the same while the two move
        // together, so only drift between them shows.
        const btTransform now = BodyPose(*e.rigidbody).inverse() * e.object.getWorldTransform();
        // The absolute value is needed because q and -q are the same rotation. The dot product is
        // the cosine of half the angle, so the tolerance allows a turn of about 1.6 degrees.
        return now.getOrigin().distance(e.placement.getOrigin()) < kPlacementTolerance &&
               std::abs(now.getRotation().dot(e.placement.getRotation())) > 1 - kPlacementTolerance;
    }

    // Brings one collider in line with its component. The body is resolved first, so that the
    // drift test and the dirty mark at the end concern the body it belongs to now.
    void Sync(SyncSlot& slot) {
        const bool moved = transforms.Moved(slot.transform);
        const ColliderShape shape = slot.collider->shape();
        if (!moved && SameShape(shape, slot.built)) return;
        ColliderEntry& e = *slot.entry;
        // It may have been moved under another body.
        if (moved) ResolveBody(e);
        slot.built = shape;
        const bool rebuilt = BuildShape(e, shape);
        if (rebuilt) {
            // Cached pair algorithms may point at the old shape.
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
                e.object.getBroadphaseHandle(), &dispatcher);
        }
        Place(e, shape);
        // Bullet does not refit resting objects here, so without this call rays and sweeps would
        // look for the collider at its old place.
        world.updateSingleAabb(&e.object);
        // A body that moves as a whole needs no rebuild; only a collider resized or shifted within
        // it does.
        if (e.rigidbody && (rebuilt || !InPlace(e))) MarkDirty(e.rigidbody);
    }

    void Add(Collider& c) {
        auto owned = std::make_unique<ColliderEntry>();
        ColliderEntry& e = *owned;
        e.collider = &c;
        e.serial = ++serials;
        e.index = colliders.size();
        e.object.setUserIndex(kColliderObject);
        e.object.setUserPointer(&e);
        e.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        const ColliderShape shape = c.shape();
        BuildShape(e, shape);
        Place(e, shape);
        // Bullet computes the bounds as the object enters, so its shape and pose must be set by
        // now.
        world.addCollisionObject(&e.object);
        // Asleep, so the simulation leaves its bounds alone until it moves.
        e.object.setActivationState(ISLAND_SLEEPING);
        slots.push_back({&e, &c, transforms.Watch(c.transform()), shape, false});
        colliders.push_back(std::move(owned));
        // Set before bodies are resolved: FindBody skips a character body without an entry, and
        // ResolveBody writes to the slot just pushed.
        c.entry_ = &e;
        ResolveBody(e);
        if (auto* body = dynamic_cast<CharacterBody*>(&c)) ResolveBodiesAround(*body);
    }

    // The collider must be registered. Trigger ends are sent last, when it is fully out of the
    // world, because the handlers may themselves add or remove colliders.
    void Remove(Collider& c) {
        ColliderEntry* e = c.entry_;
        const uint64_t serial = e->serial;
        std::vector<TriggerPairState> ended;
        // Taken out of the list now, so that the next report does not announce the same end again.
        std::erase_if(pairs, [&](const TriggerPairState& p) {
            if (p.first != serial && p.second != serial) return false;
            ended.push_back(p);
            return true;
        });
        // Takes the entry off its body's carried list before it is freed, and has that body
        // rebuilt without it.
        Carry(*e, nullptr);
        world.removeCollisionObject(&e->object);
        const size_t index = e->index;
        transforms.Unwatch(slots[index].transform);
        // The last slot and the last entry fill the gap: removing index 1 of 5 moves number 4 to
        // index 1. Removing the last one swaps it with itself.
        std::swap(slots[index], slots.back());
        slots.pop_back();
        std::swap(colliders[index], colliders.back());
        colliders[index]->index = index;
        // This frees the entry, so e must not be used from here on.
        colliders.pop_back();
        c.entry_ = nullptr;
        c.world_ = nullptr;
        if (auto* body = dynamic_cast<CharacterBody*>(&c)) ResolveBodiesAround(*body);
        // A side that is being destroyed hears nothing more.
        for (const TriggerPairState& p : ended) {
            if (!p.a.collider->IsDestroyPending()) Deliver(p.a, p.b, false);
            if (!p.b.collider->IsDestroyPending()) Deliver(p.b, p.a, false);
        }
    }

    // After a step only what the bodies carry has moved.
    void SyncCarried() {
        transforms.NextLook();
        for (auto& b : bodies) {
            // A sync may move a collider to another body.
            const std::vector<ColliderEntry*> carried = b->carried;
            for (ColliderEntry* e : carried)
                Sync(slots[e->index]);
        }
    }

    void SyncAll() {
        transforms.NextLook();
        for (SyncSlot& slot : slots)
            Sync(slot);
    }

    // --- rigid bodies ---

    BodyEntry::Settings SettingsOf(const Rigidbody& rb) const {
        return {rb.mass, rb.useGravity, rb.isKinematic, rb.collisionDetectionMode};
    }

    // Scale is left out, as the shapes are already built in world units.
    btTransform BodyPose(const Rigidbody& rb) const {
        return Pose(rb.transform().position(), rb.transform().rotation());
    }

    // A single solid collider is simulated as it is, about its own centre, since Bullet sweeps
    // only convex bodies for continuous collision; several make a compound about the object.
    btCollisionShape* BuildShape(BodyEntry& b) {
        // This frees the shapes in use, so the body must already be out of the Bullet world;
        // Rebuild sees to that.
        b.parts.clear();
        b.compound.reset();
        b.offset.setIdentity();
        const btTransform toBody = BodyPose(*b.rigidbody).inverse();
        std::vector<btTransform> placements;
        for (auto& e : colliders) {
            if (e->rigidbody != b.rigidbody || e->collider->isTrigger) continue;
            b.parts.push_back(MakeShape(e->scaled));
            // With the object at (5, 0, 0) and the collider at (6, 0, 0), both unrotated, the
            // placement is (1, 0, 0).
            e->placement = toBody * e->object.getWorldTransform();
            placements.push_back(e->placement);
        }
        if (b.parts.empty()) return &b.empty;
        if (b.parts.size() == 1) {
            // The simulated body now sits at the collider's centre, not at the object. Poses going
            // in are multiplied by this offset, and AfterStep multiplies by its inverse coming
            // out.
            b.offset = placements.front();
            return b.parts.front().get();
        }
        b.compound = std::make_unique<btCompoundShape>();
        for (size_t i = 0; i < b.parts.size(); ++i) {
            b.compound->addChildShape(placements[i], b.parts[i].get());
        }
        return b.compound.get();
    }

    // Takes the body out of the Bullet world, fits it anew and puts it back. The btRigidBody
    // itself is kept, so its velocities live through the rebuild.
    void Rebuild(BodyEntry& b) {
        btRigidBody& body = *b.body;
        if (b.simulated) world.removeRigidBody(&body);
        const BodyEntry::Settings settings = SettingsOf(*b.rigidbody);
        btCollisionShape* shape = BuildShape(b);
        body.setWorldTransform(BodyPose(*b.rigidbody) * b.offset);
        // Bullet derives a kinematic body's velocity from the difference between these two poses;
        // making them equal keeps the rebuild from counting as motion.
        body.setInterpolationWorldTransform(body.getWorldTransform());
        // Bullet treats zero mass as immovable, which suits a kinematic body. Any other body gets
        // at least 1e-4, so a mass of 0 does not freeze it.
        const float mass = settings.isKinematic ? 0.0f : std::max(settings.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        // An empty shape has no inertia to compute. The zero left in place tells Bullet not to
        // turn the body.
        if (mass > 0 && !b.parts.empty()) shape->calculateLocalInertia(mass, inertia);
        body.setCollisionShape(shape);
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        const int kinematicFlag = btCollisionObject::CF_KINEMATIC_OBJECT;
        // Changes the kinematic bit alone, as setMassProps has just set the static flag from the
        // mass.
        body.setCollisionFlags(settings.isKinematic ? body.getCollisionFlags() | kinematicFlag
                                                    : body.getCollisionFlags() & ~kinematicFlag);
        // A kinematic body must not fall asleep, as its transform may move at any time. The state
        // is forced because the plain setter cannot leave DISABLE_DEACTIVATION.
        body.forceActivationState(settings.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.setRollingFriction(kRollingFriction);
        body.setSpinningFriction(kRollingFriction);
        const int noGravity = BT_DISABLE_WORLD_GRAVITY;
        body.setFlags(settings.useGravity ? body.getFlags() & ~noGravity
                                          : body.getFlags() | noGravity);
        SetContinuous(
            body, *shape,
            settings.collisionDetectionMode == CollisionDetectionMode::ContinuousDynamic &&
                !b.parts.empty());
        // Comes after the setup, since Bullet reads the shape, flags and mass as the body enters
        // and sorts it by them.
        world.addRigidBody(&body);
        // With the flag set, Bullet does not hand out the world's gravity, but the body may still
        // hold it from before.
        if (!settings.useGravity) body.setGravity(btVector3(0, 0, 0));
        b.simulated = true;
        b.dirty = false;
        b.applied = settings;
    }

    // A sweep of a sphere inside the body stops it at surfaces it would pass through in one step.
    static void SetContinuous(btRigidBody& body, const btCollisionShape& shape, bool on) {
        btVector3 min, max;
        shape.getAabb(btTransform::getIdentity(), min, max);
        const btVector3 extent = max - min;
        const float radius = on ? 0.5f * extent[extent.minAxis()] : 0.0f;
        body.setCcdMotionThreshold(radius);
        body.setCcdSweptSphereRadius(radius);
    }

    void BeforeStep(BodyEntry& b) {
        Rigidbody& rb = *b.rigidbody;
        // Comes before the pose is written below, because a rebuild can change the offset used
        // there.
        if (b.dirty || !(b.applied == SettingsOf(rb))) Rebuild(b);
        const Transform& t = rb.transform();
        const Vector3 position = t.position();
        const Quaternion rotation = t.rotation();
        btRigidBody& body = *b.body;
        if (rb.isKinematic || position != b.writtenPosition || rotation != b.writtenRotation) {
            body.setWorldTransform(Pose(position, rotation) * b.offset);
            // A kinematic body keeps its old interpolation pose, so Bullet sees the move as
            // velocity: 0.1 in a step of 0.02 s is 5 per second, which pushes what it meets. For
            // other bodies a teleport is no motion.
            if (!rb.isKinematic) body.setInterpolationWorldTransform(body.getWorldTransform());
            body.activate(true);
            b.writtenPosition = position;
            b.writtenRotation = rotation;
        }
        // Only a newly set velocity is passed in; otherwise the simulated one stands, and
        // AfterStep copies it back to velocity_.
        if (rb.velocityChanged_) {
            body.setLinearVelocity(ToBt(rb.velocity_));
            body.activate(true);
            rb.velocityChanged_ = false;
        }
    }

    void AfterStep(BodyEntry& b) {
        Rigidbody& rb = *b.rigidbody;
        // A kinematic body is led by its transform, so nothing is written back.
        if (rb.isKinematic) return;
        const btTransform pose = b.body->getWorldTransform() * b.offset.inverse();
        Transform& t = rb.transform();
        t.SetPosition(FromBt(pose.getOrigin()));
        t.SetRotation(glm::normalize(FromBt(pose.getRotation())));
        // Read back from the transform, which may not return the exact numbers it was given.
        // BeforeStep compares exactly and would take a rounding difference for a teleport.
        b.writtenPosition = t.position();
        b.writtenRotation = t.rotation();
        rb.velocity_ = FromBt(b.body->getLinearVelocity());
    }

    void Add(Rigidbody& rb) {
        auto owned = std::make_unique<BodyEntry>();
        BodyEntry& b = *owned;
        b.rigidbody = &rb;
        b.index = bodies.size();
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &b.empty);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserIndex(kBodyObject);
        b.body->setUserPointer(&b);
        b.body->setWorldTransform(BodyPose(rb));
        b.writtenPosition = rb.transform().position();
        b.writtenRotation = rb.transform().rotation();
        bodies.push_back(std::move(owned));
        rb.entry_ = &b;
        ResolveBodiesAround(rb);
    }

    void Remove(Rigidbody& rb) {
        BodyEntry* b = rb.entry_;
        if (b->simulated) world.removeRigidBody(b->body.get());
        const size_t index = b->index;
        std::swap(bodies[index], bodies.back());
        bodies[index]->index = index;
        bodies.pop_back();
        // Cleared before bodies are resolved, so that FindBody passes over this one and Carry does
        // not reach into its freed entry.
        rb.entry_ = nullptr;
        rb.world_ = nullptr;
        ResolveBodiesAround(rb);
    }

    void StepBodies(float dt) {
        for (auto& b : bodies)
            BeforeStep(*b);
        // Resting bodies sleep; a step with none awake would only walk the static colliders.
        const bool awake = std::any_of(bodies.begin(), bodies.end(),
                                       [](const auto& b) { return b->body->isActive(); });
        if (!awake) return;
        // Zero substeps makes Bullet take a single step of exactly dt instead of cutting it into
        // fixed pieces.
        world.stepSimulation(dt, 0);
        for (auto& b : bodies)
            AfterStep(*b);
    }

    // --- triggers ---

    static Side SideOf(const ColliderEntry& e) { return {e.collider, e.body}; }

    std::vector<TriggerPairState> FindTriggerPairs() {
        std::vector<std::pair<ColliderEntry*, ColliderEntry*>> found;
        for (const SyncSlot& slot : slots) {
            // A reported pair has at least one carried side, so testing from the carried ones
            // finds it and spares the rest.
            if (!slot.carried) continue;
            TriggerContacts contacts(*slot.entry, found);
            world.contactTest(&slot.entry->object, contacts);
        }
        std::vector<TriggerPairState> result;
        for (const auto& [a, b] : found)
            result.push_back({a->serial, b->serial, SideOf(*a), SideOf(*b)});
        std::sort(result.begin(), result.end(), KeyLess);
        // A pair is found from both sides when both are carried, and once per contact point;
        // sorting brings the repeats together so that one is left.
        result.erase(std::unique(result.begin(), result.end(), SameKey), result.end());
        return result;
    }

    static bool Registered(const Side& side) { return side.collider && side.collider->world(); }

    // Sends a stay for each touching pair, its first report included, and an exit for each pair of
    // the last report that is gone.
    void ReportTriggers() {
        std::vector<TriggerPairState> current = FindTriggerPairs();
        std::vector<TriggerPairState> ended;
        // Both lists must be sorted by KeyLess. With (1, 4) and (2, 3) before and only (2, 3) now,
        // (1, 4) has ended.
        std::set_difference(pairs.begin(), pairs.end(), current.begin(), current.end(),
                            std::back_inserter(ended), KeyLess);
        // Stored before any handler runs, so a Remove called from one finds the pair here and
        // sends its end. The loop walks the separate copy, which Remove does not touch.
        pairs = current;
        // Handlers may disable colliders; a pair that ended meanwhile has already said so.
        for (const TriggerPairState& p : current) {
            if (!Registered(p.a) || !Registered(p.b)) continue;
            Deliver(p.a, p.b, true);
            Deliver(p.b, p.a, true);
        }
        // These pairs have left the stored list, so a Remove in a handler does not announce them;
        // their end has to come from here even if a collider was disabled meanwhile.
        for (const TriggerPairState& p : ended) {
            Deliver(p.a, p.b, false);
            Deliver(p.b, p.a, false);
        }
    }
};

PhysicsWorld::PhysicsWorld(Scene&) : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PhysicsStep(float dt) {
    impl_->SyncAll();
    impl_->StepBodies(dt);
    // The simulation moved only the btRigidBodies, while trigger tests use the collider objects,
    // so those must catch up before the report.
    impl_->SyncCarried();
    impl_->ReportTriggers();
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncAll();
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           int layerMask, RaycastHit& hit) {
    const float length = glm::length(direction);
    // Written as negations so that NaN is turned away too. On false, hit is left as it was.
    if (!(length > 0) || !(maxDistance > 0)) return false;
    // Picks up transforms changed since the last step, at the price of a pass over all colliders.
    SyncTransforms();
    const float reach = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction / length * reach);
    LayerRay ray(from, to, layerMask);
    impl_->world.rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    hit.collider = EntryOf(ray.m_collisionObject).collider;
    hit.point = FromBt(ray.m_hitPointWorld);
    hit.normal = FromBt(ray.m_hitNormalWorld);
    // The fraction runs over the capped reach: 0.25 of a reach of 10 is 2.5.
    hit.distance = ray.m_closestHitFraction * reach;
    return true;
}

// Unlike Raycast, this does not sync first, so moved transforms count only after SyncTransforms or
// a step. The returned distance is how far the capsule gets: a fraction of 0.25 on a motion of 2
// is 0.5.
std::optional<SweepHit> PhysicsWorld::SweepCapsule(const Collider& mover,
                                                   const CapsuleVolume& capsule,
                                                   const Vector3& motion) {
    const float length = glm::length(motion);
    if (!(length > 0)) return std::nullopt;
    btCapsuleShape shape(capsule.radius, std::max(0.0f, capsule.height - 2 * capsule.radius));
    const btTransform from = Pose(capsule.center, kIdentity);
    const btTransform to = Pose(capsule.center + motion, kIdentity);
    SolidSweep sweep(from.getOrigin(), to.getOrigin(), mover);
    impl_->world.convexSweepTest(&shape, from, to, sweep);
    if (!sweep.hasHit()) return std::nullopt;
    return SweepHit{sweep.m_closestHitFraction * length, FromBt(sweep.m_hitPointWorld),
                    FromBt(sweep.m_hitNormalWorld)};
}

// Zero means no overlap deeper than the slop. The push answers the deepest contact alone, so a
// capsule stuck in several colliders may need more than one call.
Vector3 PhysicsWorld::CapsulePenetration(const Collider& mover, const CapsuleVolume& capsule) {
    btCapsuleShape shape(capsule.radius, std::max(0.0f, capsule.height - 2 * capsule.radius));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(Pose(capsule.center, kIdentity));
    DeepestContact contact(probe, mover);
    impl_->world.contactTest(&probe, contact);
    return contact.push;
}

std::optional<SweepHit> PhysicsWorld::SolidRaycast(const Collider& mover, const Vector3& origin,
                                                   const Vector3& direction, float distance) {
    const btVector3 from = ToBt(origin);
    // The direction may have any length but zero, which cannot be normalised.
    const btVector3 to = ToBt(origin + glm::normalize(direction) * distance);
    SolidRay ray(from, to, mover);
    impl_->world.rayTest(from, to, ray);
    if (!ray.hasHit()) return std::nullopt;
    return SweepHit{ray.m_closestHitFraction * distance, FromBt(ray.m_hitPointWorld),
                    FromBt(ray.m_hitNormalWorld)};
}

void PhysicsWorld::Add(Collider& collider) {
    // A second Add is ignored, as is one for a collider that is still registered with another
    // world.
    if (collider.world_) return;
    collider.world_ = this;
    impl_->Add(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    // Guards the code below, which relies on entry_ being set and belonging to this world.
    if (collider.world_ != this) return;
    impl_->Remove(collider);
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.world_) return;
    body.world_ = this;
    impl_->Add(body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body.world_ != this) return;
    impl_->Remove(body);
}

}  // namespace engine
