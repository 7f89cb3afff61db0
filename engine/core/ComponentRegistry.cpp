/*
 * Keeps a list of components for each type looked up, sorted by place in the scene. Start filters
 * a scene-ordered vector into a new list; Added and Removed then edit the lists whose matcher
 * accepts the component. ListsOf finds those through a cache keyed by concrete type, whose raw
 * pointers lead into lists that byAskedType_ owns, so the two maps must change together.
 */
#include "engine/core/ComponentRegistry.hpp"

#include <algorithm>

#include "engine/core/Component.hpp"

namespace engine {

namespace {

auto Before(const ComponentRegistry::Entry& e, const ComponentRegistry::Place& p) {
    return e.place < p;
}

}  // namespace

const std::vector<ComponentRegistry::Entry>* ComponentRegistry::Find(std::type_index type) const {
    const auto it = byAskedType_.find(type);
    return it == byAskedType_.end() ? nullptr : &it->second->entries;
}

const std::vector<ComponentRegistry::Entry>& ComponentRegistry::Start(
    std::type_index type, Matches matches, const std::vector<Entry>& all) {
    // On the heap, so the returned reference survives a rehash of the map. Starting the same type
    // again frees its old list.
    auto list = std::make_unique<List>();
    list->matches = matches;
    for (const Entry& e : all)
        if (matches(e.component)) list->entries.push_back(e);
    const std::vector<Entry>& entries = list->entries;
    byAskedType_[type] = std::move(list);
    // The new list may take components of types already met.
    byConcreteType_.clear();
    return entries;
}

const std::vector<ComponentRegistry::List*>& ComponentRegistry::ListsOf(const Component& c) {
    const std::type_index type(typeid(c));
    auto it = byConcreteType_.find(type);
    if (it != byConcreteType_.end()) return it->second;
    std::vector<List*> lists;
    // The result is reused for the whole concrete type, so a matcher must judge by type, not by a
    // component's state.
    for (const auto& [asked, list] : byAskedType_)
        if (list->matches(&c)) lists.push_back(list.get());
    return byConcreteType_.emplace(type, std::move(lists)).first->second;
}

void ComponentRegistry::Added(Component& c, Place place) {
    for (List* list : ListsOf(c)) {
        auto& entries = list->entries;
        // Nearly always the newest: a component on a new object.
        const auto at = entries.empty() || entries.back().place < place
                            ? entries.end()
                            : std::lower_bound(entries.begin(), entries.end(), place, Before);
        entries.insert(at, {place, &c});
    }
}

void ComponentRegistry::Removed(Component& c, Place place) {
    for (List* list : ListsOf(c)) {
        auto& entries = list->entries;
        const auto at = std::lower_bound(entries.begin(), entries.end(), place, Before);
        // With places {1,0} and {3,0} listed, searching for {2,0} lands on {3,0}; the pointer
        // check spares that entry.
        if (at != entries.end() && at->component == &c) entries.erase(at);
    }
}

void ComponentRegistry::Clear() {
    byAskedType_.clear();
    byConcreteType_.clear();
}

}  // namespace engine
