/*
 * Bakes a tiled Detour mesh, re-carves it as obstacles change, and answers position and route
 * queries on it. Bake creates the builder, the mesh and the query object, then fills the grid
 * through RebuildTile; SetObstacles later uses the same builder to redo only the touched tiles.
 * Both raise version_, which tells holders of polygon references to look them up again. Queries on
 * an empty mesh return an empty result or the input location.
 */
#include "engine/nav/NavMesh.hpp"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cfloat>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/nav/NavTileBuilder.hpp"

namespace engine {

namespace {

// Capacity of the stack buffer in FindRoute; a longer route is cut here and so comes back
// incomplete.
constexpr int kMaxRoutePolys = 512;
constexpr int kMaxCorners = 256;
constexpr int kMaxVisited = 32;
constexpr int kMaxQueryNodes = 2048;
// A 32-bit polygon reference keeps at least 10 bits for Detour's salt; tiles and polygons
// share the other 22.
constexpr int kTileAndPolyBits = 22;
// Leaves 22 - 14 = 8 bits for polygons, or 256 per tile at the largest grid.
constexpr int kMaxTileBits = 14;

// Smallest number of bits that can number count items: 1 needs 0, 5 needs 3, 8 needs 3.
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

// Defined here, where NavTileBuilder is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

// Starts from Clear, so a failed bake leaves no earlier mesh behind. Obstacles set beforehand are
// carved in, because RebuildTile reads obstacles_.
bool NavMesh::Bake(const NavBuildInput& input, const NavBuildSettings& settings) {
    Clear();
    builder_ = std::make_unique<NavTileBuilder>(input, settings);
    if (builder_->empty() || !CreateMesh()) {
        Clear();
        return false;
    }
    for (int z = 0; z < builder_->tilesZ(); ++z)
        for (int x = 0; x < builder_->tilesX(); ++x)
            RebuildTile(x, z);
    if (polyCount() == 0) {
        Clear();
        return false;
    }
    ++version_;
    return true;
}

void NavMesh::Clear() {
    // The query object points into the mesh, so it goes first. The obstacles_ list is kept for the
    // next bake.
    query_.reset();
    mesh_.reset();
    builder_.reset();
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
    params.maxTiles = 1 << tileBits;
    // Tiles and polygons share one bit budget: 100 tiles take 7 bits, giving 128 tile slots and
    // 2^15 = 32768 polygons per tile.
    params.maxPolys = 1 << (kTileAndPolyBits - tileBits);
    mesh_.reset(dtAllocNavMesh());
    if (!mesh_ || dtStatusFailed(mesh_->init(&params))) return false;
    query_.reset(dtAllocNavMeshQuery());
    return query_ && dtStatusSucceed(query_->init(mesh_.get(), kMaxQueryNodes));
}

void NavMesh::RebuildTile(int tx, int tz) {
    // Detour refuses a second tile at an occupied grid place, so the old one must go first.
    if (dtTileRef ref = mesh_->getTileRefAt(tx, tz, 0)) mesh_->removeTile(ref, nullptr, nullptr);
    NavTileData tile = builder_->Build(tx, tz, obstacles_);
    // Nothing walkable came out for this tile; its place stays empty.
    if (!tile.data) return;
    if (dtStatusSucceed(
            mesh_->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        // With DT_TILE_FREE_DATA, a successful addTile hands the buffer to Detour, which frees it
        // with the tile. Releasing it here avoids a double free; on failure the buffer is still
        // owned by tile.
        tile.data.release();
    }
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

// Compares the new set with the carved one in both directions. A box that moved is listed twice,
// at its old place so that the ground there is filled in again, and at its new place so that it is
// cut out.
void NavMesh::SetObstacles(const std::vector<NavBox>& obstacles) {
    std::vector<NavBox> changed;
    auto missingFrom = [](const std::vector<NavBox>& list, const NavBox& box) {
        return std::none_of(list.begin(), list.end(),
                            [&box](const NavBox& other) { return SameObstacle(box, other); });
    };
    for (const NavBox& box : obstacles_)
        if (missingFrom(obstacles, box)) changed.push_back(box);
    for (const NavBox& box : obstacles)
        if (missingFrom(obstacles_, box)) changed.push_back(box);
    // The carved set stays as it was until something moved for real, so creeping moves add up.
    if (changed.empty()) return;
    // Stored before the rebuild, which carves from obstacles_, and also when there is no mesh yet,
    // for a later Bake.
    obstacles_ = obstacles;
    if (empty()) return;
    // One flag per tile, so a tile touched by several boxes is rebuilt once.
    std::vector<bool> dirty(static_cast<size_t>(builder_->tilesX()) * builder_->tilesZ());
    for (const NavBox& box : changed) {
        const NavTileRange r = builder_->TilesTouching(box);
        for (int z = r.minZ; z <= r.maxZ; ++z)
            for (int x = r.minX; x <= r.maxX; ++x)
                dirty[z * builder_->tilesX() + x] = true;
    }
    for (size_t i = 0; i < dirty.size(); ++i) {
        if (dirty[i])
            RebuildTile(static_cast<int>(i) % builder_->tilesX(),
                        static_cast<int>(i) / builder_->tilesX());
    }
    ++version_;
}

int NavMesh::polyCount() const {
    if (empty()) return 0;
    int count = 0;
    const dtNavMesh& mesh = *mesh_;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // Slots run to the power of two reserved in CreateMesh, so unused ones have no header.
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

int NavMesh::tileCount() const {
    if (empty()) return 0;
    int count = 0;
    const dtNavMesh& mesh = *mesh_;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) ++count;
    }
    return count;
}

std::optional<NavLocation> NavMesh::FindNearest(const Vector3& point,
                                                const Vector3& halfExtents) const {
    if (empty()) return std::nullopt;
    NavLocation found;
    query_->findNearestPoly(glm::value_ptr(point), glm::value_ptr(halfExtents), &filter_,
                            &found.poly, glm::value_ptr(found.position));
    // Detour reports success even when the box holds no polygon, so the reference is what tells.
    if (!found.poly) return std::nullopt;
    return found;
}

NavRoute NavMesh::FindRoute(const NavLocation& start, const NavLocation& goal) const {
    NavRoute route;
    if (empty()) return route;
    dtPolyRef polys[kMaxRoutePolys];
    int count = 0;
    // Where the goal is in plain sight, walk the polygons under the line: the search's corridor
    // can bend around polygons that the line crosses.
    float hit = 0;
    float normal[3];
    query_->raycast(start.poly, glm::value_ptr(start.position), glm::value_ptr(goal.position),
                    &filter_, &hit, normal, polys, &count, kMaxRoutePolys);
    // FLT_MAX means the ray met no wall. The last polygon must also be the goal's, since the ray
    // is followed in the horizontal plane and could end on another floor. As hit starts at 0, a
    // failed raycast falls through to the search too.
    if (hit != FLT_MAX || count == 0 || polys[count - 1] != goal.poly) {
        count = 0;
        query_->findPath(start.poly, goal.poly, glm::value_ptr(start.position),
                         glm::value_ptr(goal.position), &filter_, polys, &count, kMaxRoutePolys);
    }
    if (count == 0) return route;
    route.polys.assign(polys, polys + count);
    // For an unreachable goal, findPath returns a partial corridor toward the polygon nearest to
    // it, and the end is then pulled onto that last polygon.
    route.complete = polys[count - 1] == goal.poly;
    route.end = goal.position;
    if (!route.complete) {
        query_->closestPointOnPoly(polys[count - 1], glm::value_ptr(goal.position),
                                   glm::value_ptr(route.end), nullptr);
    }
    return route;
}

std::vector<Vector3> NavMesh::Corners(const Vector3& start, const Vector3& end,
                                      const std::vector<dtPolyRef>& polys) const {
    std::vector<Vector3> corners;
    if (empty() || polys.empty()) return corners;
    float points[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    int count = 0;
    query_->findStraightPath(glm::value_ptr(start), glm::value_ptr(end), polys.data(),
                             static_cast<int>(polys.size()), points, flags, nullptr, &count,
                             kMaxCorners);
    for (int i = 0; i < count; ++i) {
        // The caller already stands at the start; keeping it would add a corner of zero length.
        if (flags[i] & DT_STRAIGHTPATH_START) continue;
        corners.push_back({points[3 * i], points[3 * i + 1], points[3 * i + 2]});
    }
    return corners;
}

NavLocation NavMesh::MoveAlongSurface(const NavLocation& from, const Vector3& to) const {
    if (empty()) return from;
    NavLocation moved = from;
    dtPolyRef visited[kMaxVisited];
    int count = 0;
    query_->moveAlongSurface(from.poly, glm::value_ptr(from.position), glm::value_ptr(to), &filter_,
                             glm::value_ptr(moved.position), visited, &count, kMaxVisited);
    // The last polygon visited is the one the move ended in. With none reported, the old reference
    // stays.
    if (count > 0) moved.poly = visited[count - 1];
    float height = 0;
    // Sliding does not follow the height of the surface, so y is looked up afterwards; if that
    // fails, the y from the slide stays.
    if (dtStatusSucceed(
            query_->getPolyHeight(moved.poly, glm::value_ptr(moved.position), &height))) {
        moved.position.y = height;
    }
    return moved;
}

}  // namespace engine
