#pragma once
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

// The scene's live components of each type asked for, kept in hierarchy-free scene order
// (object by object in creation order, then component order), so a lookup by type costs what
// it returns. A type's list is made on its first lookup and kept up to date from then on.
class ComponentRegistry {
public:
    // Where a component stands in the scene's order.
    struct Place {
        uint64_t object = 0;
        uint64_t component = 0;
        friend auto operator<=>(const Place&, const Place&) = default;
    };
    struct Entry {
        Place place;
        Component* component = nullptr;
    };
    using Matches = bool (*)(const Component*);

    // The list for a type; null until the type has been asked for.
    const std::vector<Entry>* Find(std::type_index type) const;
    // Starts the list of a type from the scene's components, given in scene order.
    const std::vector<Entry>& Start(std::type_index type, Matches matches,
                                    const std::vector<Entry>& all);

    void Added(Component& c, Place place);
    void Removed(Component& c, Place place);
    void Clear();

private:
    struct List {
        Matches matches = nullptr;
        std::vector<Entry> entries;
    };
    const std::vector<List*>& ListsOf(const Component& c);

    std::unordered_map<std::type_index, std::unique_ptr<List>> byAskedType_;
    // For each concrete component type met, the lists it belongs to.
    std::unordered_map<std::type_index, std::vector<List*>> byConcreteType_;
};

}  // namespace engine
