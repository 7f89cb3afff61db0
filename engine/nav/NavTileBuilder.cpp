/*
 * Turns boxes and loose triangles into Detour tiles by way of Recast. The constructor flattens the
 * input into one triangle list with a walkable mark per triangle, measures the bounds, lays a tile
 * grid over them and bins triangles and solid boxes by tile. Build then reads just its own bin,
 * adds the obstacles passed to it and works on local data, so a tile can be rebuilt with other
 * obstacles without repeating the setup. Each tile is built with a border of extra cells, and
 * binning uses the same border so both agree on what a tile can see.
 */
#include "engine/nav/NavTileBuilder.hpp"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// Build gives this flag to walkable polygons; a Detour query filter has to include the bit to see
// them.
constexpr unsigned short kWalkFlag = 1;
// Recast's usual tuning, in cells: islands smaller than 8 x 8 cells go, regions smaller than
// 20 x 20 merge into their neighbours.
constexpr int kMinRegionArea = 8 * 8;
constexpr int kMergeRegionArea = 20 * 20;
constexpr float kMaxEdgeError = 1.3f;
// In world units, unlike the edge error: Build divides it by the cell size, so cells of 0.25 give
// 48 cells.
constexpr float kMaxEdgeLength = 12.0f;
constexpr float kDetailSampleCells = 6.0f;

// The free function is a template argument, so the pointers below carry no extra state and each
// early return in Build releases what was allocated so far.
template <class T, void (*FreeFn)(T*)>
struct RecastFree {
    void operator()(T* p) const { FreeFn(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield,
                    RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Corner i has bit 0 set for +x, bit 1 for +y, bit 2 for +z.
std::array<Vector3, 8> BoxCorners(const NavBox& b) {
    std::array<Vector3, 8> out;
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{(i & 1 ? 1 : -1) * b.halfExtents.x, (i & 2 ? 1 : -1) * b.halfExtents.y,
                            (i & 4 ? 1 : -1) * b.halfExtents.z};
        out[i] = b.center + b.rotation * local;
    }
    return out;
}

struct Extent {
    Vector3 min, max;
};

Extent BoxExtent(const NavBox& b) {
    const auto corners = BoxCorners(b);
    // Starting from a real corner keeps the origin out of the extent of a box that lies away from
    // it.
    Extent e{corners[0], corners[0]};
    for (const Vector3& c : corners) {
        e.min = glm::min(e.min, c);
        e.max = glm::max(e.max, c);
    }
    return e;
}

// Where the vertical line through (x, z) runs inside the box.
bool VerticalSpan(const NavBox& b, float x, float z, float& lo, float& hi) {
    // The conjugate is the inverse only for a unit quaternion, which is why AddBox normalizes the
    // rotation first.
    const Quaternion inverse = glm::conjugate(b.rotation);
    // The line starts at height 0 and runs along unit up, so the distances found below are world
    // heights. An upright box centred at y 1 with half height 0.5 has a.y = -1 and yields lo 0.5
    // and hi 1.5.
    const Vector3 a = inverse * (Vector3{x, 0, z} - b.center);
    const Vector3 d = inverse * vec3::up;
    lo = -std::numeric_limits<float>::max();
    hi = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        const float e = b.halfExtents[i];
        // The line runs parallel to this pair of faces: it either misses the box or is not limited
        // by them, and dividing by d would blow up.
        if (std::abs(d[i]) < 1e-6f) {
            if (std::abs(a[i]) > e) return false;
            continue;
        }
        float t1 = (-e - a[i]) / d[i];
        float t2 = (e - a[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
    }
    return lo <= hi;
}

// Positive when the path o, a, b turns counterclockwise, zero when the points are in line: (0,0),
// (1,0), (1,1) gives 1.
float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Outline of the box seen from above, as Recast's x, y, z vertex list.
std::vector<float> FootprintOutline(const NavBox& b) {
    std::vector<Vector2> points;
    for (const Vector3& c : BoxCorners(b))
        points.push_back({c.x, c.z});
    // Sorting by x, then y, lets the hull be built as a lower and an upper chain. The y of these
    // points is world z.
    std::sort(points.begin(), points.end(), [](const Vector2& p, const Vector2& q) {
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    std::vector<Vector2> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // Popping on zero as well drops duplicates and points in line, so the eight corners of an
        // upright box, which coincide in pairs, leave four.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The limit lower protects the finished lower chain, so the way back cannot pop its points.
    for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    // The second chain ends on the starting point, so that repeat is cut off.
    hull.resize(k > 1 ? k - 1 : k);
    std::vector<float> out;
    for (const Vector2& p : hull)
        out.insert(out.end(), {p.x, 0.0f, p.y});
    return out;
}

bool Overlaps(const Extent& e, const float* bmin, const float* bmax) {
    return e.max.x >= bmin[0] && e.min.x <= bmax[0] && e.max.z >= bmin[2] && e.min.z <= bmax[2];
}

}  // namespace

void NavTileData::Free::operator()(unsigned char* data) const {
    // Detour allocated the block with its own allocator, so it must go back through dtFree rather
    // than delete.
    dtFree(data);
}

NavTileBuilder::NavTileBuilder(const NavBuildInput& input, const NavBuildSettings& settings)
    : settings_(settings) {
    for (const NavBox& box : input.boxes)
        AddBox(box);
    const float minUp = std::cos(settings_.agentMaxSlope * kDegToRad);
    const int vertexCount = static_cast<int>(input.vertices.size());
    // An incomplete triple at the end of the index list is ignored, and a triangle with an index
    // out of range is skipped below.
    for (size_t i = 0; i + 2 < input.indices.size(); i += 3) {
        const int ia = input.indices[i], ib = input.indices[i + 1], ic = input.indices[i + 2];
        if (std::min({ia, ib, ic}) < 0 || std::max({ia, ib, ic}) >= vertexCount) continue;
        const Vector3 &a = input.vertices[ia], &b = input.vertices[ib], &c = input.vertices[ic];
        const Vector3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        // Taking the absolute value makes the winding of loose triangles irrelevant. A triangle
        // without area is kept but not walkable, and the length test avoids dividing by zero.
        AddTriangle(a, b, c, length > 0 && std::abs(n.y) / length >= minUp);
    }
    // Without triangles there is no first vertex to read, and the tile counts stay 0.
    if (empty()) return;
    boundsMin_ = boundsMax_ = {vertices_[0], vertices_[1], vertices_[2]};
    for (size_t i = 0; i < vertices_.size(); i += 3) {
        const Vector3 v{vertices_[i], vertices_[i + 1], vertices_[i + 2]};
        boundsMin_ = glm::min(boundsMin_, v);
        boundsMax_ = glm::max(boundsMax_, v);
    }
    const float tile = tileWorldSize();
    // Rounded up so the far edge is covered: 25 units with tiles of 10 need 3. The minimum of 1
    // keeps a tile for geometry with no extent on this axis.
    tilesX_ = std::max(1, static_cast<int>(std::ceil((boundsMax_.x - boundsMin_.x) / tile)));
    tilesZ_ = std::max(1, static_cast<int>(std::ceil((boundsMax_.z - boundsMin_.z) / tile)));
    BinIntoTiles();
}

void NavTileBuilder::AddBox(const NavBox& box) {
    NavBox b = box;
    b.rotation = glm::normalize(b.rotation);
    // A negative half extent would swap the two faces of an axis and make VerticalSpan reject
    // lines that hit the box.
    b.halfExtents = glm::abs(b.halfExtents);
    solids_.push_back(b);
    const auto corners = BoxCorners(b);
    const float minUp = std::cos(settings_.agentMaxSlope * kDegToRad);
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            const int j = (axis + 1) % 3, k = (axis + 2) % 3;
            auto corner = [&](int bj, int bk) {
                // The index follows the bit order of BoxCorners. For the top face, axis 1 and side
                // 1, j is 2 and k is 0, so the calls below walk corners 2, 6, 7 and 3.
                return corners[(side << axis) | (bj << j) | (bk << k)];
            };
            Vector3 normal{0, 0, 0};
            normal[axis] = side ? 1.0f : -1.0f;
            // Judged by the outward normal and not by winding, which is the same for both sides of
            // an axis. There is no absolute value here, so the underside of a level box is not
            // walkable.
            const bool walkable = (b.rotation * normal).y >= minUp;
            AddTriangle(corner(0, 0), corner(1, 0), corner(1, 1), walkable);
            AddTriangle(corner(0, 0), corner(1, 1), corner(0, 1), walkable);
        }
    }
}

void NavTileBuilder::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                                 bool walkable) {
    // Vertices are not shared: each triangle adds three of its own, and triangle t has its area at
    // triangleAreas_[t].
    const int first = static_cast<int>(vertices_.size() / 3);
    for (const Vector3& v : {a, b, c})
        vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    triangles_.insert(triangles_.end(), {first, first + 1, first + 2});
    triangleAreas_.push_back(walkable ? RC_WALKABLE_AREA : RC_NULL_AREA);
}

int NavTileBuilder::borderCells() const {
    // Erosion eats inward by the agent's radius, so a tile must see at least that far past its
    // edge. A radius of 0.5 with cells of 0.2 gives 3 + 3 = 6 cells.
    return static_cast<int>(std::ceil(settings_.agentRadius / settings_.cellSize)) + 3;
}

NavTileRange NavTileBuilder::TilesOverlapping(const Footprint& f) const {
    const float border = borderCells() * settings_.cellSize;
    const float tile = tileWorldSize();
    auto index = [&](float world, float origin) {
        return static_cast<int>(std::floor((world - origin) / tile));
    };
    // Widening by the border also picks neighbours that see the item only in their margin: with
    // tiles of 10 and a border of 1, x from 9.5 to 9.8 covers tiles 0 and 1. Footprint y is world
    // z.
    NavTileRange r{index(f.min.x - border, boundsMin_.x), index(f.min.y - border, boundsMin_.z),
                   index(f.max.x + border, boundsMin_.x), index(f.max.y + border, boundsMin_.z)};
    // Clamping can leave a minimum above its maximum when the footprint is off the grid; that is
    // an empty range, and loops over it do not run.
    r.minX = std::max(r.minX, 0);
    r.minZ = std::max(r.minZ, 0);
    r.maxX = std::min(r.maxX, tilesX_ - 1);
    r.maxZ = std::min(r.maxZ, tilesZ_ - 1);
    return r;
}

NavTileRange NavTileBuilder::TilesTouching(const NavBox& box) const {
    const Extent e = BoxExtent(box);
    return TilesOverlapping({{e.min.x, e.min.z}, {e.max.x, e.max.z}});
}

void NavTileBuilder::BinIntoTiles() {
    tileTriangles_.assign(static_cast<size_t>(tilesX_) * tilesZ_, {});
    tileSolids_.assign(tileTriangles_.size(), {});
    // An item goes into each tile it can affect. Bins are laid out row by row in z, and Build must
    // use the same index formula.
    auto bin = [&](const NavTileRange& r, std::vector<std::vector<int>>& bins, int item) {
        for (int z = r.minZ; z <= r.maxZ; ++z)
            for (int x = r.minX; x <= r.maxX; ++x)
                bins[z * tilesX_ + x].push_back(item);
    };
    for (size_t t = 0; t < triangleAreas_.size(); ++t) {
        Footprint f{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                    {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}};
        for (int corner = 0; corner < 3; ++corner) {
            const float* v = &vertices_[3 * triangles_[3 * t + corner]];
            f.min = glm::min(f.min, Vector2{v[0], v[2]});
            f.max = glm::max(f.max, Vector2{v[0], v[2]});
        }
        bin(TilesOverlapping(f), tileTriangles_, static_cast<int>(t));
    }
    for (size_t s = 0; s < solids_.size(); ++s) {
        bin(TilesTouching(solids_[s]), tileSolids_, static_cast<int>(s));
    }
}

NavTileData NavTileBuilder::Build(int tx, int tz, const std::vector<NavBox>& obstacles) const {
    const float cs = settings_.cellSize;
    const float ch = settings_.cellHeight;
    // Rounding favours clearance: height and radius go up, climb goes down. With cells 0.25 high,
    // a height of 1.8 becomes 8 cells and a climb of 0.4 becomes 1.
    const int walkableHeight = static_cast<int>(std::ceil(settings_.agentHeight / ch));
    const int walkableClimb = static_cast<int>(std::floor(settings_.agentMaxClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(settings_.agentRadius / cs));
    const int border = borderCells();
    const int size = settings_.tileSize + 2 * border;
    const float tile = tileWorldSize();
    // The field starts a border before the tile and ends a border after it. With tiles of 50 cells
    // of 0.2 and a border of 6, tile 1 spans 8.8 to 21.2 from the origin instead of 10 to 20.
    const float bmin[3] = {boundsMin_.x + tx * tile - border * cs, boundsMin_.y,
                           boundsMin_.z + tz * tile - border * cs};
    const float bmax[3] = {bmin[0] + size * cs, boundsMax_.y, bmin[2] + size * cs};
    const int bin = tz * tilesX_ + tx;
    rcContext ctx(false);

    Heightfield hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, size, size, bmin, bmax, cs, ch)) return {};
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    for (int t : tileTriangles_[bin]) {
        // Indices still refer to the full vertex list, so that list is passed whole to the
        // rasterizer.
        tris.insert(tris.end(), triangles_.begin() + 3 * t, triangles_.begin() + 3 * t + 3);
        areas.push_back(triangleAreas_[t]);
    }
    if (!rcRasterizeTriangles(&ctx, vertices_.data(), static_cast<int>(vertices_.size() / 3),
                              tris.data(), areas.data(), static_cast<int>(areas.size()), *hf,
                              walkableClimb)) {
        return {};
    }
    // Faces alone leave a box hollow; filling the columns inside keeps its floor out of the mesh.
    for (int s : tileSolids_[bin]) {
        const NavBox& box = solids_[s];
        const Extent e = BoxExtent(box);
        const int x0 = std::max(0, static_cast<int>(std::floor((e.min.x - bmin[0]) / cs)));
        const int x1 = std::min(size - 1, static_cast<int>(std::floor((e.max.x - bmin[0]) / cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((e.min.z - bmin[2]) / cs)));
        const int z1 = std::min(size - 1, static_cast<int>(std::floor((e.max.z - bmin[2]) / cs)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                float lo = 0, hi = 0;
                // A column is tested at its centre only, so a box that covers just the edge of a
                // cell adds nothing there.
                if (!VerticalSpan(box, bmin[0] + (x + 0.5f) * cs, bmin[2] + (z + 0.5f) * cs, lo,
                                  hi)) {
                    continue;
                }
                const int smin = std::clamp(static_cast<int>(std::floor((lo - bmin[1]) / ch)), 0,
                                            RC_SPAN_MAX_HEIGHT - 1);
                // At least one cell above smin, so a flat box still makes a valid span. With cells
                // 0.2 high and bmin at 0, heights 0.5 to 1.5 become 2 to 8.
                const int smax = std::clamp(static_cast<int>(std::ceil((hi - bmin[1]) / ch)),
                                            smin + 1, RC_SPAN_MAX_HEIGHT);
                // Recast merges this with the spans already there and keeps the higher area id
                // when their tops are within walkableClimb, so the null filling does not erase a
                // walkable top face.
                rcAddSpan(&ctx, *hf, x, z, static_cast<unsigned short>(smin),
                          static_cast<unsigned short>(smax), RC_NULL_AREA, walkableClimb);
            }
        }
    }
    // This filter can make spans walkable again, such as a low kerb, so it runs before the two
    // that only take walkability away; run later it would undo them.
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *hf);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *hf, *chf)) {
        return {};
    }
    // Later steps read the compact field only, so the larger one is freed early.
    hf.reset();
    // Marked before erosion, so agents keep their radius away from obstacles as from walls.
    // The outline grows by most of a cell so a thin obstacle still covers the cell centres.
    for (NavBox obstacle : obstacles) {
        // Grows the loop's own copy. With cells of 0.2, an obstacle 0.05 thick becomes 0.334,
        // wider than a cell.
        obstacle.halfExtents = glm::abs(obstacle.halfExtents) + Vector3{0.71f * cs};
        const Extent e = BoxExtent(obstacle);
        if (!Overlaps(e, bmin, bmax)) continue;
        const std::vector<float> outline = FootprintOutline(obstacle);
        // The range starts an agent's height below the box, so floor under a hanging obstacle is
        // closed too: with the grown bottom at 1.5 and a height of 2, floors from -0.5 up to the
        // box's top are blocked.
        rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3),
                             e.min.y - settings_.agentHeight, e.max.y, RC_NULL_AREA, *chf);
    }
    // Regions grow from the distance field, which must be measured on the eroded area. Cells in
    // the border get no walkable region, so polygons end at the tile's edge.
    if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, border, kMinRegionArea, kMergeRegionArea)) {
        return {};
    }
    ContourSet cset(rcAllocContourSet());
    if (!cset ||
        !rcBuildContours(&ctx, *chf, kMaxEdgeError, static_cast<int>(kMaxEdgeLength / cs), *cset) ||
        cset->nconts == 0) {
        // A tile with no contours is not told apart from a failed step: both return empty data.
        return {};
    }
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *pmesh) ||
        pmesh->npolys == 0) {
        return {};
    }
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, kDetailSampleCells * cs, ch, *dmesh)) {
        return {};
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Recast leaves the flags at zero, and Detour's default filter passes no polygon without
        // flags, so paths could not cross the tile otherwise.
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    // Zeroed first, so fields not set below, such as off-mesh connections, count as absent.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.agentMaxClimb;
    params.tileX = tx;
    // Detour's tile y is the grid's z.
    params.tileY = tz;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, so they are the tile's own edges; the
    // local bmin would shift the tile by the border.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    // Detour copies everything into one block, so the Recast meshes may be freed on return while
    // the caller owns the block.
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return {};
    return {NavTileData::Pointer(data), dataSize};
}

}  // namespace engine
