/*
 * Builds, runs and tears down one scene's objects and components. New components are numbered,
 * listed by type and by the frame hooks they override, then woken, at once or when the outermost
 * load ends; the frame phases walk those hook lists and skip what has not started or is inactive.
 * Destroy only marks and queues; RemoveDestroyed later calls OnDestroy, takes the dead out of the
 * lists and frees them. Objects and components draw their numbers from one rising counter, which
 * keeps the lists sorted and lets removal find entries by bisection.
 */
#include "engine/core/Scene.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

Scene::Scene(int buildIndex) : buildIndex_(buildIndex) {}

Scene::~Scene() {
    Unload();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& go = *objects_.back();
    go.sceneOrder_ = ++nextOrder_;
    if (parent) go.transform().SetParent(parent, false);
    return go;
}

void Scene::BeginLoad() {
    ++loading_;
}

void Scene::EndLoad() {
    // Loads nest: an Instantiate inside a scene load leaves the count at 1, so its components wait
    // for the outer EndLoad.
    if (--loading_ > 0) return;
    // Awake may create more components; those wake at once since loading is over.
    std::vector<Component*> waking;
    waking.swap(pendingAwake_);
    for (Component* c : waking)
        WakeUp(*c);
}

void Scene::ComponentAdded(Component& c) {
    if (dynamic_cast<Transform*>(&c)) return;
    c.sceneOrder_ = ++nextOrder_;
    registry_.Added(c, PlaceOf(c));
    components_.push_back(&c);
    const unsigned hooks = c.OverriddenHooks();
    for (size_t i = 0; i < hooked_.size(); ++i)
        if (hooks & HookBit(static_cast<FrameHook>(i))) hooked_[i].push_back(&c);
    pendingStart_.push_back(&c);
    if (loading_ > 0) {
        pendingAwake_.push_back(&c);
    } else {
        WakeUp(c);
    }
}

// The flag is set before the callback, so the component cannot be woken twice. Until then the
// activation paths pass it over, because its first OnEnable comes from here.
void Scene::WakeUp(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    c.Awake();
    if (c.isActiveAndEnabled()) c.OnEnable();
}

void Scene::ActivationChanged(GameObject& go, bool wasActive) {
    const bool nowActive = go.activeInHierarchy();
    if (nowActive == wasActive) return;
    // Descendants that are inactive on their own account see no change. Collected first: the
    // callbacks may add components or move objects.
    std::vector<Component*> affected;
    go.ForEachInHierarchy(true, [&](const GameObject& g) {
        if (&g != &go && !g.activeSelf()) return false;
        for (const auto& c : g.components())
            if (c.get() != &g.transform() && c->awoken_) affected.push_back(c.get());
        return true;
    });
    for (Component* c : affected) {
        if (nowActive) {
            if (c->enabled()) c->OnEnable();
        } else {
            if (c->enabled()) c->OnDisable();
            // Done for disabled components too: EnabledChanged stops no sequences, so they outlast
            // disabling but not the object going inactive.
            StopSequencesOf(*c);
        }
    }
}

void Scene::EnabledChanged(Component& c) {
    if (!c.awoken_ || !c.gameObject().activeInHierarchy()) return;
    if (c.enabled()) {
        c.OnEnable();
    } else {
        c.OnDisable();
    }
}

// Copies an object before its children and its components in their stored order, which the
// component form of Instantiate relies on to find the counterpart by index. Each pair of original
// and copy goes into remap for CloneRoot to apply.
GameObject& Scene::CloneHierarchy(const GameObject& original, Transform* parent, RefRemap& remap) {
    GameObject& copy = CreateObject(original.name);
    copy.layer = original.layer;
    copy.tag = original.tag;
    copy.activeSelf_ = original.activeSelf_;
    Transform& t = copy.transform();
    t.localPosition = original.transform().localPosition;
    t.localRotation = original.transform().localRotation;
    t.localScale = original.transform().localScale;
    if (parent) {
        t.parent_ = parent;
        parent->children_.push_back(&t);
        t.PoseChanged();
    }
    copy.RefreshActive();
    remap.Map(original, copy);
    remap.Map(original.transform(), t);
    for (const auto& c : original.components()) {
        // Its transform was made with the copy; compared by address, as every copy passes here.
        if (c.get() == &original.transform()) continue;
        std::unique_ptr<Component> clone = c->Clone();
        remap.Map(*c, *clone);
        copy.Attach(std::move(clone));
    }
    for (Transform* child : original.transform().children()) {
        CloneHierarchy(child->gameObject(), &t, remap);
    }
    return copy;
}

GameObject& Scene::CloneRoot(const GameObject& original, Transform* parent) {
    RefRemap remap;
    GameObject& copy = CloneHierarchy(original, parent, remap);
    // Only now is every pair known: a handle in the first component may point to a child copied
    // last.
    remap.Apply();
    copy.name += "(Clone)";
    return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
    BeginLoad();
    GameObject& copy = CloneRoot(original, parent);
    EndLoad();
    return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    BeginLoad();
    GameObject& copy = CloneRoot(original, parent);
    // Placed while the load is still open, so Awake and OnEnable find the copy at the given
    // position.
    copy.transform().SetPosition(position);
    copy.transform().SetRotation(rotation);
    EndLoad();
    return copy;
}

// Marks the whole subtree, so a later Destroy on a marked part returns early instead of queueing
// it again.
void Scene::MarkDestroyed(GameObject& go) {
    go.destroyPending_ = true;
    dying_.push_back(&go);
    for (const auto& c : go.components())
        c->destroyPending_ = true;
    for (Transform* child : go.transform().children())
        MarkDestroyed(child->gameObject());
}

void Scene::Destroy(GameObject& go) {
    if (go.IsDestroyPending()) return;
    MarkDestroyed(go);
    destroyQueue_.push_back(&go);
}

void Scene::Destroy(Component& c) {
    // An object cannot be without its transform, so destroying that destroys the object and
    // everything below it.
    if (auto* t = dynamic_cast<Transform*>(&c)) {
        Destroy(t->gameObject());
        return;
    }
    if (c.IsDestroyPending()) return;
    c.destroyPending_ = true;
    destroyQueue_.push_back(&c);
}

// The flag lets the callbacks run once, however often the component is reached. One that never
// woke gets neither OnDisable nor OnDestroy; one that woke but is inactive or disabled gets
// OnDestroy alone.
void Scene::CallDestroy(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    if (c.awoken_) {
        if (c.isActiveAndEnabled()) c.OnDisable();
        c.OnDestroy();
    }
    // Last, so a sequence started by OnDestroy cannot outlive the component.
    StopSequencesOf(c);
}

void Scene::StopSequencesOf(Component& c) {
    if (c.startedSequence_) sequences_.StopAll(c);
}

namespace {

uint64_t OrderOf(const Object& o) {
    return o.sceneOrder();
}

// Lists kept in creation order find what goes by bisection, each search starting past the last
// found, so it never meets an emptied entry; what follows the first gone moves down once.
// Owned entries are freed in creation order, as they stood. Returns how many were found.
template <class T, class Gone>
size_t RemoveInOrder(std::vector<T>& list, const std::vector<Gone*>& gone) {
    // With entries 2, 5, 7, 9 and 5 and 9 gone, the searches empty the slots of 5 and 9, then 7
    // slides down behind 2 and the two spare slots are erased.
    const auto end = list.end();
    auto first = end;
    auto from = list.begin();
    size_t found = 0;
    for (const Gone* g : gone) {
        const auto it = std::lower_bound(
            from, end, OrderOf(*g),
            [](const T& entry, uint64_t order) { return OrderOf(*entry) < order; });
        if (it == end) break;
        from = it;
        // Not every list holds every component: a hook list lacks those that do not override it.
        if (&**it != g) continue;
        if (first == end) first = it;
        *it = nullptr;
        ++found;
        ++from;
    }
    if (found) list.erase(std::remove(first, end, nullptr), end);
    return found;
}

}  // namespace

// Must run while the components are still alive: the searches read their numbers and the last step
// reads their objects.
void Scene::Forget(const std::vector<Component*>& gone) {
    [[maybe_unused]] const size_t found = RemoveInOrder(components_, gone);
    // Every component but a transform is listed; one missed would be called after it is freed.
    assert(found == gone.size());
    for (auto& list : hooked_)
        RemoveInOrder(list, gone);
    // Everything that goes is marked, and goes within this removal.
    std::erase_if(pendingStart_, [](const Component* c) {
        return c->IsDestroyPending() || c->gameObject().IsDestroyPending();
    });
}

void Scene::RemoveDyingObjects() {
    std::vector<GameObject*> dying;
    dying.swap(dying_);
    const auto byOrder = [](const Object* a, const Object* b) { return OrderOf(*a) < OrderOf(*b); };
    // An object destroyed inside an object destroyed later is marked twice.
    std::sort(dying.begin(), dying.end(), byOrder);
    dying.erase(std::unique(dying.begin(), dying.end()), dying.end());
    std::vector<Component*> gone;
    for (GameObject* go : dying)
        for (const auto& c : go->components())
            if (c.get() != &go->transform()) gone.push_back(c.get());
    // Sorted objects do not give sorted components, since a component can be added late to an old
    // object.
    std::sort(gone.begin(), gone.end(), byOrder);
    Forget(gone);
    // Cut the links inside the dying set first, so no destructor walks a freed parent.
    for (GameObject* go : dying) {
        go->transform().parent_ = nullptr;
        go->transform().children_.clear();
    }
    [[maybe_unused]] const size_t found = RemoveInOrder(objects_, dying);
    assert(found == dying.size());
}

void Scene::RemoveDestroyed() {
    bool removedObjects = false;
    while (!destroyQueue_.empty()) {
        std::vector<Object*> queue;
        // An OnDestroy may destroy more; that lands in the emptied queue and is handled by the
        // next turn of the loop, within this call.
        queue.swap(destroyQueue_);
        for (Object* o : queue) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                go->ForEachInHierarchy(true, [&](const GameObject& g) {
                    for (const auto& c : g.components()) {
                        if (c.get() == &g.transform()) continue;
                        CallDestroy(*c);
                        registry_.Removed(*c, PlaceOf(*c));
                    }
                    return true;
                });
                go->transform().Unlink();
                removedObjects = true;
            } else {
                auto* c = static_cast<Component*>(o);
                CallDestroy(*c);
                registry_.Removed(*c, PlaceOf(*c));
                Forget({c});
                std::erase_if(c->gameObject().components_,
                              [c](const auto& owned) { return owned.get() == c; });
            }
        }
    }
    // Objects are freed only once the queue is empty, so callbacks and queued pointers still meet
    // live objects.
    if (removedObjects) RemoveDyingObjects();
}

void Scene::Unload() {
    // Everything goes: lookups made while it goes see the scene as it stands.
    registry_.Clear();
    for (const auto& go : objects_)
        if (!go->transform().parent()) Destroy(*go);
    RemoveDestroyed();
    sequences_.Compact();
    // Systems go after the components, so an OnDestroy can still use them.
    systems_.clear();
}

// Object first, then component. If object 1 has component 2, object 3 has component 4, and
// component 5 is then added to object 1, the places run (1,2), (1,5), (3,4), as AllComponents
// walks them, while components_ holds 2, 4, 5.
ComponentRegistry::Place Scene::PlaceOf(const Component& c) const {
    return {c.gameObject().sceneOrder_, c.sceneOrder_};
}

std::vector<ComponentRegistry::Entry> Scene::AllComponents() const {
    std::vector<ComponentRegistry::Entry> all;
    all.reserve(components_.size());
    for (const auto& go : objects_)
        for (const auto& c : go->components())
            if (c.get() != &go->transform()) all.push_back({PlaceOf(*c), c.get()});
    return all;
}

void Scene::NotifyLoaded() {
    for (auto& [type, system] : systems_)
        system->SceneLoaded();
}

template <class F>
void Scene::ForEachLive(FrameHook hook, F&& fn) {
    // Components added during the pass join from the next frame; removal only happens at the
    // end of the frame, so indices stay valid.
    const auto& list = hooked_[static_cast<size_t>(hook)];
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // No frame hook comes before Start; a component already marked by Destroy still runs.
        if (c->started_ && c->isActiveAndEnabled()) fn(*c);
    }
}

void Scene::RunPendingStarts() {
    // The size is read anew each turn, so a component added by a Start is started in this same
    // pass. Slots are emptied rather than erased, which keeps the positions steady; inactive
    // components keep theirs and are tried again on the next call.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c || c->IsDestroyPending() || !c->isActiveAndEnabled()) continue;
        pendingStart_[i] = nullptr;
        c->started_ = true;
        c->Start();
    }
    std::erase(pendingStart_, nullptr);
}

void Scene::RunFixedUpdate() {
    ForEachLive(FrameHook::FixedUpdate, [](Component& c) { c.FixedUpdate(); });
}

void Scene::RunPhysicsSystems(float dt) {
    for (auto& [type, system] : systems_)
        system->PhysicsStep(dt);
}

void Scene::RunUpdate() {
    ForEachLive(FrameHook::Update, [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
    ForEachLive(FrameHook::LateUpdate, [](Component& c) { c.LateUpdate(); });
}

void Scene::RunAfterLateUpdateSystems(float dt) {
    for (auto& [type, system] : systems_)
        system->AfterLateUpdate(dt);
}

// Scans the objects in creation order, so among active objects with the same name the oldest wins.
GameObject* Scene::Find(std::string_view name) const {
    for (const auto& go : objects_)
        if (!go->IsDestroyPending() && go->activeInHierarchy() && go->name == name) return go.get();
    return nullptr;
}

}  // namespace engine
