/*
 * Turns the overlaps found by Bullet contact tests into stay and exit messages for game objects.
 * Report gathers the pairs of this step, compares them with those kept in pairs_ from the step
 * before, and delivers a stay for each current pair and an exit for each that is gone. Forget
 * takes a leaving collider's pairs out of pairs_ and hands them back, in the form ReportLeft
 * announces. A pair is known by its two serials, smaller first, and pairs_ must stay sorted by
 * them for the comparison to work.
 */
#include "engine/physics/TriggerReports.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace engine {

namespace {

using Pair = TriggerReports::Pair;
using Side = TriggerReports::Side;

// Colliders that share a body never pair with each other, and neither do two without bodies, even
// when both are triggers.
bool TriggerPair(const ColliderEntry& a, const ColliderEntry& b) {
    if (!a.collider->isTrigger && !b.collider->isTrigger) return false;
    if (!a.body && !b.body) return false;
    return !(a.body && a.body == b.body);
}

struct TriggerContacts final : btCollisionWorld::ContactResultCallback {
    TriggerContacts(ColliderEntry& s, std::vector<std::pair<ColliderEntry*, ColliderEntry*>>& f)
        : self(s), found(f) {}
    // This replaces Bullet's own group and mask test, so the trigger rules alone decide what self
    // is tested against.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderEntry* entry = ColliderOf(proxy);
        return entry && entry != &self && TriggerPair(self, *entry);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet may pass the two objects in either order, so the other one is picked by address.
        const btCollisionObject* other = a->getCollisionObject() == &self.object
                                             ? b->getCollisionObject()
                                             : a->getCollisionObject();
        ColliderEntry* first = &self;
        ColliderEntry* second = &EntryOf(other);
        // Serial order gives a pair one key whichever side was tested: 7 meeting 3 and 3 meeting 7
        // both become (3, 7).
        if (second->serial < first->serial) std::swap(first, second);
        found.emplace_back(first, second);
        return 0;
    }
    ColliderEntry& self;
    std::vector<std::pair<ColliderEntry*, ColliderEntry*>>& found;
};

bool SameKey(const Pair& p, const Pair& q) {
    return p.first == q.first && p.second == q.second;
}

bool KeyLess(const Pair& p, const Pair& q) {
    return p.first != q.first ? p.first < q.first : p.second < q.second;
}

void Send(GameObject& target, Collider& other, bool stay) {
    // Handlers may add components; those hear from the next report on.
    const auto& components = target.components();
    const size_t count = components.size();
    // Going by index stays valid if a handler's addition makes the list reallocate.
    for (size_t i = 0; i < count; ++i) {
        Component& c = *components[i];
        if (stay) {
            c.OnTriggerStay(other);
        } else {
            c.OnTriggerExit(other);
        }
    }
}

void Deliver(const Side& self, const Side& other, bool stay) {
    if (!self.collider || !other.collider) return;
    GameObject& own = self.collider->gameObject();
    Send(own, *other.collider, stay);
    // A collider on the body's own object would otherwise hear the same contact twice.
    if (self.body && &self.body->gameObject() != &own) {
        Send(self.body->gameObject(), *other.collider, stay);
    }
}

Side SideOf(const ColliderEntry& e) {
    return {e.collider, e.body};
}

bool Registered(const Side& side) {
    return side.collider && side.collider->world();
}

}  // namespace

std::vector<Pair> TriggerReports::FindPairs(const std::vector<SyncSlot>& slots,
                                            btCollisionWorld& world) const {
    std::vector<std::pair<ColliderEntry*, ColliderEntry*>> found;
    for (const SyncSlot& slot : slots) {
        if (!slot.carried) continue;
        TriggerContacts contacts(*slot.entry, found);
        world.contactTest(&slot.entry->object, contacts);
    }
    std::vector<Pair> result;
    for (const auto& [a, b] : found)
        result.push_back({a->serial, b->serial, SideOf(*a), SideOf(*b)});
    // A pair turns up once per contact point, and again when both its slots are carried. Sorting
    // puts the repeats side by side, which unique needs.
    std::sort(result.begin(), result.end(), KeyLess);
    result.erase(std::unique(result.begin(), result.end(), SameKey), result.end());
    return result;
}

void TriggerReports::Report(const std::vector<SyncSlot>& slots, btCollisionWorld& world) {
    std::vector<Pair> current = FindPairs(slots, world);
    std::vector<Pair> ended;
    // With (1,2) and (1,5) kept and (1,5) and (3,4) current, only (1,2) has ended.
    std::set_difference(pairs_.begin(), pairs_.end(), current.begin(), current.end(),
                        std::back_inserter(ended), KeyLess);
    // Stored before any handler runs, so that a Forget during delivery edits the new list while
    // the loops walk local copies.
    pairs_ = current;
    // Handlers may disable colliders; a pair that ended meanwhile has already said so.
    for (const Pair& p : current) {
        if (!Registered(p.a) || !Registered(p.b)) continue;
        Deliver(p.a, p.b, true);
        Deliver(p.b, p.a, true);
    }
    for (const Pair& p : ended) {
        Deliver(p.a, p.b, false);
        Deliver(p.b, p.a, false);
    }
}

std::vector<Pair> TriggerReports::Forget(uint64_t serial) {
    std::vector<Pair> ended;
    // Erasing keeps the remaining pairs in order, as the next Report requires.
    std::erase_if(pairs_, [&](const Pair& p) {
        if (p.first != serial && p.second != serial) return false;
        ended.push_back(p);
        return true;
    });
    return ended;
}

void TriggerReports::ReportLeft(const std::vector<Pair>& ended) {
    for (const Pair& p : ended) {
        if (!p.a.collider->IsDestroyPending()) Deliver(p.a, p.b, false);
        if (!p.b.collider->IsDestroyPending()) Deliver(p.b, p.a, false);
    }
}

}  // namespace engine
