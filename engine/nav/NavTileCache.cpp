/*
 * Keeps built tiles in memory under a digest of their key, so an equal key is served without a
 * build. Store saves a copy of the bytes and Find hands out a new one. tiles_, order_ and bytes_
 * describe the same entries and have to change together.
 */
#include "engine/nav/NavTileCache.hpp"

#include <DetourAlloc.h>

#include <cstring>
#include <functional>

namespace engine {

namespace {
// A few reloads of a house-sized scene with its doors in their usual places.
constexpr size_t kSharedBudget = 8u << 20;
}  // namespace

NavTileCache& NavTileCache::Shared() {
    static NavTileCache cache(kSharedBudget);
    return cache;
}

NavTileCache::Digest NavTileCache::DigestOf(const std::string& key) {
    // FNV-1a beside the standard library's own string hash.
    uint64_t fnv = 14695981039346656037ull;
    for (const char c : key) {
        fnv ^= static_cast<unsigned char>(c);
        fnv *= 1099511628211ull;
    }
    return {fnv, std::hash<std::string>{}(key), key.size()};
}

std::optional<NavTileData> NavTileCache::Find(const std::string& key) const {
    const auto it = tiles_.find(DigestOf(key));
    if (it == tiles_.end()) return std::nullopt;
    NavTileData tile;
    const std::vector<unsigned char>& bytes = it->second;
    // No bytes stand for a tile with nothing walkable, which is a hit too.
    if (bytes.empty()) {
        tile.status = NavTileStatus::Empty();
        return tile;
    }
    tile.data.reset(static_cast<unsigned char*>(dtAlloc(bytes.size(), DT_ALLOC_PERM)));
    // Failing to allocate counts as a miss, so the caller can still build.
    if (!tile.data) return std::nullopt;
    std::memcpy(tile.data.get(), bytes.data(), bytes.size());
    tile.size = static_cast<int>(bytes.size());
    return tile;
}

void NavTileCache::Store(const std::string& key, const NavTileData& tile) {
    const Digest digest = DigestOf(key);
    // Failures are not stored, so a later build can try again.
    if (tile.status.result == NavTileResult::Failed || tiles_.contains(digest)) return;
    const size_t cost = sizeof(Digest) + static_cast<size_t>(tile.size);
    if (cost > budget_) return;
    // Drops entries in the order they were stored; Find does not renew them.
    while (bytes_ + cost > budget_) {
        const auto oldest = tiles_.find(order_.front());
        bytes_ -= sizeof(Digest) + oldest->second.size();
        tiles_.erase(oldest);
        order_.pop_front();
    }
    bytes_ += cost;
    order_.push_back(digest);
    const unsigned char* data = tile.data.get();
    tiles_.emplace(digest, std::vector<unsigned char>(data, data + tile.size));
}

}  // namespace engine
