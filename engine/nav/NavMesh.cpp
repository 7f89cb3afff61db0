/*
 * Bakes a tiled Detour mesh from boxes and triangles, then answers queries for nearest points,
 * routes, corners and moves along the surface. SetObstacles only marks the tiles a change touches,
 * each with a snapshot of the obstacles; the next query rebuilds them before it reads. FindNearest
 * rebuilds just the tiles around its box, while the other queries rebuild all that are marked.
 * These const queries therefore change shared state without a lock and must not run at the same
 * time on one mesh. Until a bake succeeds, queries return empty results or the location they were
 * given.
 */
#include "engine/nav/NavMesh.hpp"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cfloat>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/SideBySide.hpp"
#include "engine/nav/NavTileBuilder.hpp"
#include "engine/nav/NavTileCache.hpp"

namespace engine {

namespace {

// Sizes the buffers in FindRoute. A longer path is cut at this many polygons, and the route then
// counts as incomplete.
constexpr int kMaxRoutePolys = 512;
constexpr int kMaxCorners = 256;
constexpr int kMaxVisited = 32;
// The search's node pool. A search that uses it up returns the best partial path it has found.
constexpr int kMaxQueryNodes = 2048;
// A 32-bit polygon reference keeps at least 10 bits for Detour's salt; tiles and polygons
// share the other 22.
constexpr int kTileAndPolyBits = 22;
// Leaves at least 22 - 14 = 8 bits for polygons, which is 256 in a tile.
constexpr int kMaxTileBits = 14;
// Tiles build side by side on this many threads at most; the machine is seldom ours alone.
constexpr unsigned kMaxBuilders = 4;

// The smallest number of bits that can number count things: 1 gives 0, 64 gives 6 and 100 gives 7.
int BitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count)
        ++bits;
    return bits;
}

}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const {
    dtFreeNavMesh(m);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

// Constructor and destructor are defined here because the header only declares NavTileBuilder, and
// its unique_ptr needs the whole type to destroy it.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

bool NavMesh::Bake(const NavBuildInput& input, const NavBuildSettings& settings) {
    // Clear leaves obstacles_ alone, so obstacles set before a bake are carved into the new mesh.
    Clear();
    builder_ = std::make_unique<NavTileBuilder>(input, settings);
    if (builder_->empty() || !CreateMesh()) {
        Clear();
        return false;
    }
    const auto obstacles = std::make_shared<const std::vector<NavBox>>(obstacles_);
    std::vector<TileJob> jobs(static_cast<size_t>(builder_->tilesX()) * builder_->tilesZ());
    for (size_t i = 0; i < jobs.size(); ++i)
        jobs[i] = {static_cast<int>(i), obstacles};
    RebuildTiles(jobs);
    // One empty entry per tile, indexed z * tilesX + x; SetObstacles and the carving index into it
    // by that rule.
    pending_.assign(jobs.size(), nullptr);
    if (polyCount() == 0) {
        Clear();
        return false;
    }
    ++version_;
    return true;
}

void NavMesh::Clear() {
    // The query holds a pointer to the mesh, so it goes first.
    query_.reset();
    mesh_.reset();
    builder_.reset();
    pending_.clear();
    anyPending_ = false;
    reported_.clear();
    // The version goes on rising instead of starting over, so polygon references from an earlier
    // mesh cannot pass for current ones.
    ++version_;
}

bool NavMesh::CreateMesh() {
    const int tiles = builder_->tilesX() * builder_->tilesZ();
    const int tileBits = BitsFor(tiles);
    if (tileBits > kMaxTileBits) {
        Debug::LogError("Navigation mesh not baked: " + std::to_string(tiles) +
                        " tiles is more than it can address");
        return false;
    }
    dtNavMeshParams params{};
    const Vector3& origin = builder_->origin();
    params.orig[0] = origin.x;
    params.orig[1] = origin.y;
    params.orig[2] = origin.z;
    params.tileWidth = params.tileHeight = builder_->tileWorldSize();
    // Tiles get just the bits they need and polygons the rest: 100 tiles take 7 bits, so there are
    // 128 tile slots and 15 bits, or 32768 polygons, for each.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (kTileAndPolyBits - tileBits);
    mesh_.reset(dtAllocNavMesh());
    if (!mesh_ || dtStatusFailed(mesh_->init(&params))) return false;
    query_.reset(dtAllocNavMeshQuery());
    return query_ && dtStatusSucceed(query_->init(mesh_.get(), kMaxQueryNodes));
}

void NavMesh::RebuildTiles(const std::vector<TileJob>& jobs) const {
    NavTileCache& cache = NavTileCache::Shared();
    std::vector<std::string> keys(jobs.size());
    std::vector<NavTileData> tiles(jobs.size());
    std::vector<size_t> missing;
    const int tilesX = builder_->tilesX();
    for (size_t i = 0; i < jobs.size(); ++i) {
        // The index splits back into tile coordinates: with 10 tiles along x, index 23 is x 3, z
        // 2.
        keys[i] = builder_->Key(jobs[i].index % tilesX, jobs[i].index / tilesX, *jobs[i].obstacles);
        if (auto cached = cache.Find(keys[i])) {
            tiles[i] = std::move(*cached);
        } else {
            missing.push_back(i);
        }
    }
    // Each work item writes only its own slot in tiles. The cache lookups, the storing and the
    // changes to the mesh stay on the calling thread, and the swap follows job order whichever
    // build ends first.
    SideBySide(missing.size(), kMaxBuilders, [&](size_t m) {
        const TileJob& job = jobs[missing[m]];
        tiles[missing[m]] = builder_->Build(job.index % tilesX, job.index / tilesX, *job.obstacles);
    });
    // Storing has to come before the swap below, which hands the tile data over to the mesh.
    for (size_t m : missing)
        cache.Store(keys[m], tiles[m]);
    for (size_t i = 0; i < jobs.size(); ++i) {
        const int tx = jobs[i].index % tilesX, tz = jobs[i].index / tilesX;
        // The old tile must go first, since Detour does not add a tile where one already stands.
        // If the new one has no data, the place stays empty.
        if (dtTileRef ref = mesh_->getTileRefAt(tx, tz, 0))
            mesh_->removeTile(ref, nullptr, nullptr);
        NavTileData& tile = tiles[i];
        Report(jobs[i].index, tile.status);
        if (!tile.data) continue;
        if (dtStatusSucceed(
                mesh_->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            // With DT_TILE_FREE_DATA the mesh frees the buffer once the tile is added, so
            // ownership is given up only on success.
            tile.data.release();
        }
    }
}

void NavMesh::Report(int index, const NavTileStatus& status) const {
    // The result is tested before the insert, so only failed tiles enter the set. A tile that
    // fails on each rebuild is logged once until Clear empties the set.
    if (status.result != NavTileResult::Failed || !reported_.insert(index).second) return;
    const int tilesX = builder_->tilesX();
    Debug::LogError("Navigation tile (" + std::to_string(index % tilesX) + ", " +
                    std::to_string(index / tilesX) + ") left out: " + status.message);
}

void NavMesh::Carve() const {
    if (!anyPending_) return;
    anyPending_ = false;
    std::vector<TileJob> jobs;
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i]) jobs.push_back({static_cast<int>(i), std::move(pending_[i])});
        pending_[i] = nullptr;
    }
    // The version is not raised here, because SetObstacles already did so when it marked these
    // tiles.
    RebuildTiles(jobs);
}

// The tiles taken are those whose build can see the box, a few more than hold its polygons.
void NavMesh::CarveAround(const Vector3& center, const Vector3& halfExtents) const {
    if (!anyPending_) return;
    const NavTileRange r = builder_->TilesTouching({center, halfExtents});
    std::vector<TileJob> jobs;
    for (int z = r.minZ; z <= r.maxZ; ++z) {
        for (int x = r.minX; x <= r.maxX; ++x) {
            Obstacles& pending = pending_[static_cast<size_t>(z * builder_->tilesX() + x)];
            if (pending) jobs.push_back({z * builder_->tilesX() + x, std::move(pending)});
            pending = nullptr;
        }
    }
    if (jobs.empty()) return;
    RebuildTiles(jobs);
    // Tiles outside the box may still be waiting, so the flag is worked out again instead of
    // simply cleared.
    anyPending_ = std::any_of(pending_.begin(), pending_.end(),
                              [](const Obstacles& p) { return p != nullptr; });
}

namespace {

// An obstacle that moved less than this is the one already carved: a door easing through the
// last fraction of a degree of its swing would otherwise re-bake its tiles every frame.
bool SameObstacle(const NavBox& a, const NavBox& b) {
    constexpr float kMoved = 0.01f;
    constexpr float kResized = 0.001f;
    constexpr float kTurnedDegrees = 0.5f;
    return glm::distance(a.center, b.center) < kMoved &&
           glm::distance(a.halfExtents, b.halfExtents) < kResized &&
           Angle(a.rotation, b.rotation) < kTurnedDegrees;
}

}  // namespace

void NavMesh::SetObstacles(const std::vector<NavBox>& obstacles) {
    // Nothing moved since the last call: the answer is the one given then.
    if (obstacles == given_) return;
    given_ = obstacles;
    std::vector<NavBox> changed;
    auto missingFrom = [](const std::vector<NavBox>& list, const NavBox& box) {
        return std::none_of(list.begin(), list.end(),
                            [&box](const NavBox& other) { return SameObstacle(box, other); });
    };
    // A box that moved counts twice, at its old place and at its new one, so both the tiles it
    // leaves and those it enters are rebuilt. Comparison is with the carved set: after two steps
    // of 0.006 the box is 0.012 away, past the 0.01 limit, though neither step was.
    for (const NavBox& box : obstacles_)
        if (missingFrom(obstacles, box)) changed.push_back(box);
    for (const NavBox& box : obstacles)
        if (missingFrom(obstacles_, box)) changed.push_back(box);
    // The carved set stays as it was until something moved for real, so creeping moves add up.
    if (changed.empty()) return;
    obstacles_ = obstacles;
    // Without a mesh there are no tiles to mark; the set is kept for the next bake.
    if (empty()) return;
    const auto snapshot = std::make_shared<const std::vector<NavBox>>(obstacles_);
    for (const NavBox& box : changed) {
        const NavTileRange r = builder_->TilesTouching(box);
        // A tile marked again before it is read takes the newer snapshot, so several changes cost
        // it one rebuild.
        for (int z = r.minZ; z <= r.maxZ; ++z)
            for (int x = r.minX; x <= r.maxX; ++x)
                pending_[z * builder_->tilesX() + x] = snapshot;
        anyPending_ = anyPending_ || (r.minX <= r.maxX && r.minZ <= r.maxZ);
    }
    ++version_;
}

int NavMesh::polyCount() const {
    if (empty()) return 0;
    Carve();
    int count = 0;
    // The const reference picks Detour's public getTile; the non-const overload is private.
    const dtNavMesh& mesh = *mesh_;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // Slots without a header hold no tile.
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

int NavMesh::tileCount() const {
    if (empty()) return 0;
    Carve();
    int count = 0;
    const dtNavMesh& mesh = *mesh_;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) ++count;
    }
    return count;
}

// Looks only in the tiles under the box, so only those need be carved: an agent standing while
// a door swings across the house rebuilds nothing.
std::optional<NavLocation> NavMesh::FindNearest(const Vector3& point,
                                                const Vector3& halfExtents) const {
    if (empty()) return std::nullopt;
    CarveAround(point, halfExtents);
    NavLocation found;
    query_->findNearestPoly(glm::value_ptr(point), glm::value_ptr(halfExtents), &filter_,
                            &found.poly, glm::value_ptr(found.position));
    // A zero reference means no polygon lies within the search box.
    if (!found.poly) return std::nullopt;
    return found;
}

NavRoute NavMesh::FindRoute(const NavLocation& start, const NavLocation& goal) const {
    NavRoute route;
    if (empty()) return route;
    Carve();
    dtPolyRef polys[kMaxRoutePolys];
    int count = 0;
    // Where the goal is in plain sight, walk the polygons under the line: the search's corridor
    // can bend around polygons that the line crosses.
    float hit = 0;
    float normal[3];
    query_->raycast(start.poly, glm::value_ptr(start.position), glm::value_ptr(goal.position),
                    &filter_, &hit, normal, polys, &count, kMaxRoutePolys);
    // A hit of FLT_MAX means the ray met no wall. The ray ignores height, so it can end under or
    // over a goal on another floor; the last polygon must therefore be the goal's own. Otherwise
    // the ray's polygons are thrown away and the search runs.
    if (hit != FLT_MAX || count == 0 || polys[count - 1] != goal.poly) {
        count = 0;
        query_->findPath(start.poly, goal.poly, glm::value_ptr(start.position),
                         glm::value_ptr(goal.position), &filter_, polys, &count, kMaxRoutePolys);
    }
    if (count == 0) return route;
    route.polys.assign(polys, polys + count);
    route.complete = polys[count - 1] == goal.poly;
    route.end = goal.position;
    if (!route.complete) {
        // The goal lies outside the last polygon reached, so the route ends at that polygon's
        // closest point to it.
        query_->closestPointOnPoly(polys[count - 1], glm::value_ptr(goal.position),
                                   glm::value_ptr(route.end), nullptr);
    }
    return route;
}

std::vector<Vector3> NavMesh::Corners(const Vector3& start, const Vector3& end,
                                      const std::vector<dtPolyRef>& polys) const {
    std::vector<Vector3> corners;
    if (empty() || polys.empty()) return corners;
    Carve();
    float points[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    int count = 0;
    query_->findStraightPath(glm::value_ptr(start), glm::value_ptr(end), polys.data(),
                             static_cast<int>(polys.size()), points, flags, nullptr, &count,
                             kMaxCorners);
    for (int i = 0; i < count; ++i) {
        // Detour returns the start as the first point, which callers do not want among the
        // corners.
        if (flags[i] & DT_STRAIGHTPATH_START) continue;
        corners.push_back({points[3 * i], points[3 * i + 1], points[3 * i + 2]});
    }
    return corners;
}

NavLocation NavMesh::MoveAlongSurface(const NavLocation& from, const Vector3& to) const {
    if (empty()) return from;
    Carve();
    NavLocation moved = from;
    dtPolyRef visited[kMaxVisited];
    int count = 0;
    query_->moveAlongSurface(from.poly, glm::value_ptr(from.position), glm::value_ptr(to), &filter_,
                             glm::value_ptr(moved.position), visited, &count, kMaxVisited);
    // The last polygon visited is the one the move ended in; with none reported, the starting
    // polygon stands.
    if (count > 0) moved.poly = visited[count - 1];
    float height = 0;
    // Detour's move does not settle the point on the surface, so its height is looked up
    // afterwards. If that fails, the height from the move is kept.
    if (dtStatusSucceed(
            query_->getPolyHeight(moved.poly, glm::value_ptr(moved.position), &height))) {
        moved.position.y = height;
    }
    return moved;
}

}  // namespace engine
