#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/nav/NavTileBuilder.hpp"

namespace engine {

// Built tiles kept by everything their build read, for the process's life: a scene that loads
// again, or a door that swings back to where it stood, finds its tiles already built. The
// oldest go first once the cache holds more than its budget.
class NavTileCache {
public:
    explicit NavTileCache(size_t budgetBytes) : budget_(budgetBytes) {}

    // The one cache the navigation meshes share.
    static NavTileCache& Shared();

    // A copy of the tile stored under the key, in Detour's memory; empty tiles are kept too.
    std::optional<NavTileData> Find(const std::string& key) const;
    // Failed builds are not kept: the next try may succeed.
    void Store(const std::string& key, const NavTileData& tile);
    size_t bytes() const { return bytes_; }

private:
    // A key is everything a tile's build reads, often more than the tile itself; the cache
    // keeps two independent 64-bit hashes of it and its length instead.
    struct Digest {
        uint64_t first = 0;
        uint64_t second = 0;
        size_t length = 0;
        friend bool operator==(const Digest&, const Digest&) = default;
    };
    struct DigestHash {
        size_t operator()(const Digest& d) const { return d.first; }
    };
    static Digest DigestOf(const std::string& key);

    size_t budget_;
    size_t bytes_ = 0;
    std::unordered_map<Digest, std::vector<unsigned char>, DigestHash> tiles_;
    std::deque<Digest> order_;
};

}  // namespace engine
