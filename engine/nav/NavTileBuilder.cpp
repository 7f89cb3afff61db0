/*
 * Turns boxes and triangles into Detour tiles by way of Recast. The constructor collects the
 * triangles, marks the walkable ones, measures the bounds and bins the geometry by tile; after
 * that it stays fixed. Build then takes one tile from grid to heightfield, obstacle marks,
 * erosion, regions, contours, polygons and packed data, and stops at the first stage that fails or
 * finds nothing walkable. The only shared state a build writes is its own entry in kept_, which
 * holds the compact heightfield from before the obstacles. Key gathers the inputs of the same
 * build, so a new input to a stage has to go into Key too.
 */
#include "engine/nav/NavTileBuilder.hpp"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// Outline gives this bit to walkable polygons; a Detour query filter passes only polygons that
// share a bit with its include flags.
constexpr unsigned short kWalkFlag = 1;
// Recast's usual tuning, in cells: islands smaller than 8 x 8 cells go, regions smaller than
// 20 x 20 merge into their neighbours.
constexpr int kMinRegionArea = 8 * 8;
constexpr int kMergeRegionArea = 20 * 20;
// In cells, how far a simplified contour may stray from the stepped outline of its region.
constexpr float kMaxEdgeError = 1.3f;
// In world units; Outline turns it into cells, so a cell size of 0.25 gives 48.
constexpr float kMaxEdgeLength = 12.0f;
constexpr float kDetailSampleCells = 6.0f;

// The free function is part of the type, so the pointers below carry no extra data and each early
// return in a build releases what Recast allocated.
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
        // Corner 5 is binary 101, so it lies at +x, -y, +z.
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
    Extent e{corners[0], corners[0]};
    for (const Vector3& c : corners) {
        e.min = glm::min(e.min, c);
        e.max = glm::max(e.max, c);
    }
    return e;
}

// Where the vertical line through (x, z) runs inside the box.
bool VerticalSpan(const NavBox& b, float x, float z, float& lo, float& hi) {
    // Works in the box's own space, where the box is three pairs of parallel planes. The conjugate
    // is the inverse only for a unit quaternion, which AddBox ensures. The line starts at world
    // height 0 and runs along unit up, so distances along it are world heights: an unrotated box
    // centred at y 2 with half height 1 gives lo 1 and hi 3.
    const Quaternion inverse = glm::conjugate(b.rotation);
    const Vector3 a = inverse * (Vector3{x, 0, z} - b.center);
    const Vector3 d = inverse * vec3::up;
    lo = -std::numeric_limits<float>::max();
    hi = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        const float e = b.halfExtents[i];
        // The line runs parallel to this pair of planes, so the division below would blow up. It
        // either misses the box altogether or is not limited by this axis.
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

// Twice the signed area of the triangle o, a, b: positive for a left turn, zero when the points
// are in line or coincide.
float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Outline of the box seen from above, as Recast's x, y, z vertex list.
std::vector<float> FootprintOutline(const NavBox& b) {
    std::vector<Vector2> points;
    for (const Vector3& c : BoxCorners(b))
        points.push_back({c.x, c.z});
    // The hull is built as a monotone chain, which needs the points ordered by x and then by y.
    std::sort(points.begin(), points.end(), [](const Vector2& p, const Vector2& q) {
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    // Each of the two passes pushes a point at most once, hence room for twice the points.
    std::vector<Vector2> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // Popping on zero as well drops repeated and collinear points: the eight corners of an
        // upright box fall on four places and leave four hull points.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The way back builds the other side of the hull. The limit of k + 1 keeps this pass from
    // popping the end point of the first.
    for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    // The last point pushed is the starting point again, so it is dropped.
    hull.resize(k > 1 ? k - 1 : k);
    std::vector<float> out;
    // The marking call reads only x and z from the outline and takes its height range separately.
    for (const Vector2& p : hull)
        out.insert(out.end(), {p.x, 0.0f, p.y});
    return out;
}

// The outline grows by most of a cell so a thin obstacle still covers the cell centres.
NavBox Grown(NavBox obstacle, float cellSize) {
    // Half the diagonal of a cell is about 0.707 of its side, so any point of the obstacle is
    // within 0.71 cells of the nearest cell centre. The absolute value comes first, or a negative
    // extent would shrink instead of growing.
    obstacle.halfExtents = glm::abs(obstacle.halfExtents) + Vector3{0.71f * cellSize};
    return obstacle;
}

// Compares x and z only, and boxes that just touch count as overlapping.
bool Overlaps(const Extent& e, const float* bmin, const float* bmax) {
    return e.max.x >= bmin[0] && e.min.x <= bmax[0] && e.max.z >= bmin[2] && e.min.z <= bmax[2];
}

}  // namespace

// The block comes from Detour's allocator, so it has to go back through Detour's own free.
void NavTileData::Free::operator()(unsigned char* data) const {
    dtFree(data);
}

NavTileBuilder::NavTileBuilder(const NavBuildInput& input, const NavBuildSettings& settings)
    : settings_(settings) {
    for (const NavBox& box : input.boxes)
        AddBox(box);
    // A face is walkable when its unit normal rises at least this far: a slope limit of 45 degrees
    // gives about 0.707.
    const float minUp = std::cos(settings_.agentMaxSlope * kDegToRad);
    const int vertexCount = static_cast<int>(input.vertices.size());
    for (size_t i = 0; i + 2 < input.indices.size(); i += 3) {
        const int ia = input.indices[i], ib = input.indices[i + 1], ic = input.indices[i + 2];
        // A triangle with an index outside the vertex list is left out; the rest still go in.
        if (std::min({ia, ib, ic}) < 0 || std::max({ia, ib, ic}) >= vertexCount) continue;
        const Vector3 &a = input.vertices[ia], &b = input.vertices[ib], &c = input.vertices[ic];
        const Vector3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        // The absolute value makes the winding of loose triangles irrelevant, unlike box faces,
        // whose undersides stay unwalkable. A triangle without area has no normal; the length test
        // comes first to avoid dividing by zero and makes it unwalkable.
        AddTriangle(a, b, c, length > 0 && std::abs(n.y) / length >= minUp);
    }
    // Without triangles the tile counts stay 0 and the bins are never sized, so Key and Build may
    // only be called when empty() is false.
    if (empty()) return;
    boundsMin_ = boundsMax_ = {vertices_[0], vertices_[1], vertices_[2]};
    for (size_t i = 0; i < vertices_.size(); i += 3) {
        const Vector3 v{vertices_[i], vertices_[i + 1], vertices_[i + 2]};
        boundsMin_ = glm::min(boundsMin_, v);
        boundsMax_ = glm::max(boundsMax_, v);
    }
    const float tile = tileWorldSize();
    // Rounded up so the last, partly filled tile is included: 25 units at 10 per tile make 3.
    // Geometry with no width still gets one tile.
    tilesX_ = std::max(1, static_cast<int>(std::ceil((boundsMax_.x - boundsMin_.x) / tile)));
    tilesZ_ = std::max(1, static_cast<int>(std::ceil((boundsMax_.z - boundsMin_.z) / tile)));
    BinIntoTiles();
}

void NavTileBuilder::AddBox(const NavBox& box) {
    NavBox b = box;
    // Later steps rely on a unit rotation and non-negative extents, so both are put right before
    // the box is stored or cut into faces.
    b.rotation = glm::normalize(b.rotation);
    b.halfExtents = glm::abs(b.halfExtents);
    solids_.push_back(b);
    const auto corners = BoxCorners(b);
    const float minUp = std::cos(settings_.agentMaxSlope * kDegToRad);
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            const int j = (axis + 1) % 3, k = (axis + 2) % 3;
            auto corner = [&](int bj, int bk) {
                // Builds the index BoxCorners uses, one bit per axis. For the top face axis is 1,
                // side 1, j 2 and k 0, so corner(1, 0) is 2 | 4 = 6, the corner at -x, +y, +z.
                return corners[(side << axis) | (bj << j) | (bk << k)];
            };
            Vector3 normal{0, 0, 0};
            normal[axis] = side ? 1.0f : -1.0f;
            // Walkability comes from the outward normal, not from the triangles' winding, which is
            // the same on both sides of an axis. A tilted box can have a walkable face on any
            // axis.
            const bool walkable = (b.rotation * normal).y >= minUp;
            AddTriangle(corner(0, 0), corner(1, 0), corner(1, 1), walkable);
            AddTriangle(corner(0, 0), corner(1, 1), corner(0, 1), walkable);
        }
    }
}

void NavTileBuilder::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                                 bool walkable) {
    // Vertices are not shared between triangles; triangle t has its indices at 3 * t in triangles_
    // and its area at t in triangleAreas_.
    const int first = static_cast<int>(vertices_.size() / 3);
    for (const Vector3& v : {a, b, c})
        vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    triangles_.insert(triangles_.end(), {first, first + 1, first + 2});
    triangleAreas_.push_back(walkable ? RC_WALKABLE_AREA : RC_NULL_AREA);
}

int NavTileBuilder::borderCells() const {
    // The erosion radius in cells plus three to spare, so what happens near a seam is worked out
    // with the neighbour's geometry in view. A radius of 0.5 with cells of 0.2 gives 3 + 3 = 6.
    return static_cast<int>(std::ceil(settings_.agentRadius / settings_.cellSize)) + 3;
}

NavTileRange NavTileBuilder::TilesOverlapping(const Footprint& f) const {
    // A tile's grid reaches one border past its edges, so the footprint is widened by as much.
    // With tiles of 10 and a border of 1, a footprint from 9.5 to 10.2 lands in tiles 0 and 1.
    const float border = borderCells() * settings_.cellSize;
    const float tile = tileWorldSize();
    auto index = [&](float world, float origin) {
        // A plain cast would round -0.5 up to 0 and put things outside the grid into the first
        // tile; floor gives -1.
        return static_cast<int>(std::floor((world - origin) / tile));
    };
    NavTileRange r{index(f.min.x - border, boundsMin_.x), index(f.min.y - border, boundsMin_.z),
                   index(f.max.x + border, boundsMin_.x), index(f.max.y + border, boundsMin_.z)};
    // For a footprint wholly off the grid the clamping leaves a minimum above its maximum, which
    // loops over the range treat as no tiles.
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
    // Tiles are stored row by row, at z * tilesX_ + x. kept_ gets its full size here and is not
    // resized later, so builds of different tiles can fill their own entries side by side.
    tileTriangles_.assign(static_cast<size_t>(tilesX_) * tilesZ_, {});
    tileSolids_.assign(tileTriangles_.size(), {});
    kept_.assign(tileTriangles_.size(), nullptr);
    auto bin = [&](const NavTileRange& r, std::vector<std::vector<int>>& bins, int item) {
        for (int z = r.minZ; z <= r.maxZ; ++z)
            for (int x = r.minX; x <= r.maxX; ++x)
                bins[z * tilesX_ + x].push_back(item);
    };
    for (size_t t = 0; t < triangleAreas_.size(); ++t) {
        // Starts inside out, so the first corner sets both limits.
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

// One tile's grid: the tile with its border, and the agent's sizes in cells.
struct NavTileBuilder::Grid {
    // Key copies this struct byte for byte. It holds only ints and floats of one size, with no
    // gaps; padding or a pointer could make equal grids give different keys.
    int tx = 0, tz = 0;
    int size = 0;
    int border = 0;
    float bmin[3]{};
    float bmax[3]{};
    int walkableHeight = 0;
    int walkableClimb = 0;
    int walkableRadius = 0;
};

NavTileBuilder::Grid NavTileBuilder::GridFor(int tx, int tz) const {
    const float cs = settings_.cellSize;
    Grid g;
    g.tx = tx;
    g.tz = tz;
    g.border = borderCells();
    // The border lies on both sides: 64 cells with a border of 6 make a grid of 76.
    g.size = settings_.tileSize + 2 * g.border;
    const float tile = tileWorldSize();
    g.bmin[0] = boundsMin_.x + tx * tile - g.border * cs;
    // The floor of the whole bake and not of this tile, so heights count from the same level in
    // neighbouring tiles.
    g.bmin[1] = boundsMin_.y;
    g.bmin[2] = boundsMin_.z + tz * tile - g.border * cs;
    g.bmax[0] = g.bmin[0] + g.size * cs;
    g.bmax[1] = boundsMax_.y;
    g.bmax[2] = g.bmin[2] + g.size * cs;
    // Height and radius round up and climb rounds down, so rounding never credits the agent with
    // fitting or stepping more than it can. With cells 0.25 high, a height of 1.8 takes 8 cells
    // and a climb of 0.4 only 1.
    g.walkableHeight = static_cast<int>(std::ceil(settings_.agentHeight / settings_.cellHeight));
    g.walkableClimb = static_cast<int>(std::floor(settings_.agentMaxClimb / settings_.cellHeight));
    g.walkableRadius = static_cast<int>(std::ceil(settings_.agentRadius / cs));
    return g;
}

NavTileStatus NavTileBuilder::Rasterize(const Grid& g, rcContext& ctx, rcHeightfield& hf) const {
    const float cs = settings_.cellSize;
    const float ch = settings_.cellHeight;
    if (!rcCreateHeightfield(&ctx, hf, g.size, g.size, g.bmin, g.bmax, cs, ch)) {
        return NavTileStatus::Failed("no memory for the heightfield");
    }
    const int bin = g.tz * tilesX_ + g.tx;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // Only this tile's indices are gathered; they point into the full vertex list, which is passed
    // whole.
    for (int t : tileTriangles_[bin]) {
        tris.insert(tris.end(), triangles_.begin() + 3 * t, triangles_.begin() + 3 * t + 3);
        areas.push_back(triangleAreas_[t]);
    }
    if (!rcRasterizeTriangles(&ctx, vertices_.data(), static_cast<int>(vertices_.size() / 3),
                              tris.data(), areas.data(), static_cast<int>(areas.size()), hf,
                              g.walkableClimb)) {
        return NavTileStatus::Failed("rasterising the triangles failed");
    }
    // Faces alone leave a box hollow; filling the columns inside keeps its floor out of the mesh.
    for (int s : tileSolids_[bin]) {
        const NavBox& box = solids_[s];
        const Extent e = BoxExtent(box);
        const int x0 = std::max(0, static_cast<int>(std::floor((e.min.x - g.bmin[0]) / cs)));
        const int x1 =
            std::min(g.size - 1, static_cast<int>(std::floor((e.max.x - g.bmin[0]) / cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((e.min.z - g.bmin[2]) / cs)));
        const int z1 =
            std::min(g.size - 1, static_cast<int>(std::floor((e.max.z - g.bmin[2]) / cs)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                float lo = 0, hi = 0;
                // Each column is tested at its centre, so a box that covers only a corner of a
                // cell adds no fill there.
                if (!VerticalSpan(box, g.bmin[0] + (x + 0.5f) * cs, g.bmin[2] + (z + 0.5f) * cs, lo,
                                  hi)) {
                    continue;
                }
                // Heights become whole cells within Recast's span range, and the top is kept at
                // least one above the bottom so a flat box still fills something. With cells 0.25
                // high and the floor at 0, a span from 1.0 to 1.1 fills cells 4 to 5.
                const int smin = std::clamp(static_cast<int>(std::floor((lo - g.bmin[1]) / ch)), 0,
                                            RC_SPAN_MAX_HEIGHT - 1);
                const int smax = std::clamp(static_cast<int>(std::ceil((hi - g.bmin[1]) / ch)),
                                            smin + 1, RC_SPAN_MAX_HEIGHT);
                // The fill is unwalkable, yet a walkable top face survives it: when spans merge
                // with tops no further apart than the climb, Recast keeps the larger area id, and
                // RC_WALKABLE_AREA is the larger.
                if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin),
                               static_cast<unsigned short>(smax), RC_NULL_AREA, g.walkableClimb)) {
                    return NavTileStatus::Failed("filling a solid box failed");
                }
            }
        }
    }
    return {};
}

NavTileStatus NavTileBuilder::Compact(const Grid& g, rcContext& ctx, rcHeightfield& hf,
                                      rcCompactHeightfield& chf) const {
    // This filter can turn spans walkable, such as kerbs low enough to step on, so it runs before
    // the two that take walkability away; run last, it could bring back what they removed.
    rcFilterLowHangingWalkableObstacles(&ctx, g.walkableClimb, hf);
    rcFilterLedgeSpans(&ctx, g.walkableHeight, g.walkableClimb, hf);
    rcFilterWalkableLowHeightSpans(&ctx, g.walkableHeight, hf);
    if (!rcBuildCompactHeightfield(&ctx, g.walkableHeight, g.walkableClimb, hf, chf)) {
        return NavTileStatus::Failed("compacting the heightfield failed");
    }
    return {};
}

// Later stages change a compact heightfield in place, so this one is const and a build gets a copy
// of it.
struct NavTileBuilder::Kept {
    CompactHeightfield chf;
};

namespace {

template <class T>
T* CopyArray(const T* from, int count) {
    if (!from) return nullptr;
    // Recast's allocator is needed because rcFreeCompactHeightfield releases the arrays.
    auto* to = static_cast<T*>(rcAlloc(sizeof(T) * static_cast<size_t>(count), RC_ALLOC_PERM));
    if (to) std::memcpy(to, from, sizeof(T) * static_cast<size_t>(count));
    return to;
}

// False when memory ran out; what was copied is freed with `to`.
bool CopyCompact(const rcCompactHeightfield& from, rcCompactHeightfield& to) {
    to.width = from.width;
    to.height = from.height;
    to.spanCount = from.spanCount;
    to.walkableHeight = from.walkableHeight;
    to.walkableClimb = from.walkableClimb;
    to.borderSize = from.borderSize;
    to.maxDistance = from.maxDistance;
    to.maxRegions = from.maxRegions;
    rcVcopy(to.bmin, from.bmin);
    rcVcopy(to.bmax, from.bmax);
    to.cs = from.cs;
    to.ch = from.ch;
    to.cells = CopyArray(from.cells, from.width * from.height);
    to.spans = CopyArray(from.spans, from.spanCount);
    to.dist = CopyArray(from.dist, from.spanCount);
    to.areas = CopyArray(from.areas, from.spanCount);
    // A null copy is a failure only if the source had the array. Here dist is still null, as the
    // distance field is built after the copy is taken.
    return (to.cells || !from.cells) && (to.spans || !from.spans) && (to.dist || !from.dist) &&
           (to.areas || !from.areas);
}

}  // namespace

NavTileStatus NavTileBuilder::Compacted(const Grid& g, rcContext& ctx, int tx, int tz, bool keep,
                                        rcCompactHeightfield& chf) const {
    // A reference into kept_, written below although the method is const. No lock guards it, so
    // one tile must not be built on two threads at once.
    std::shared_ptr<const Kept>& kept = kept_[static_cast<size_t>(tz * tilesX_ + tx)];
    if (kept) {
        if (!CopyCompact(*kept->chf, chf)) return NavTileStatus::Failed("no memory for a copy");
        return {};
    }
    Heightfield hf(rcAllocHeightfield());
    if (!hf) return NavTileStatus::Failed("no memory for the heightfield");
    if (NavTileStatus status = Rasterize(g, ctx, *hf); !status.ok()) return status;
    if (NavTileStatus status = Compact(g, ctx, *hf, chf); !status.ok()) return status;
    // Tiles that no obstacle reaches skip the copy and its memory.
    if (!keep) return {};
    auto copy = std::make_shared<Kept>();
    copy->chf.reset(rcAllocCompactHeightfield());
    // Failing to keep a copy does not fail the build, since chf is already complete. The entry is
    // set only from a full copy; otherwise the next build rasterises again.
    if (copy->chf && CopyCompact(chf, *copy->chf)) kept = std::move(copy);
    return {};
}

bool NavTileBuilder::SeesAny(const Grid& g, const std::vector<NavBox>& obstacles) const {
    return std::any_of(obstacles.begin(), obstacles.end(), [&](const NavBox& obstacle) {
        // Key and MarkObstacles use this same test. If they differed, an obstacle could change the
        // tile without changing its key.
        return Overlaps(BoxExtent(Grown(obstacle, settings_.cellSize)), g.bmin, g.bmax);
    });
}

// Marked before erosion, so agents keep their radius away from obstacles as from walls.
void NavTileBuilder::MarkObstacles(const Grid& g, rcContext& ctx, rcCompactHeightfield& chf,
                                   const std::vector<NavBox>& obstacles) const {
    for (const NavBox& seen : obstacles) {
        const NavBox obstacle = Grown(seen, settings_.cellSize);
        const Extent e = BoxExtent(obstacle);
        if (!Overlaps(e, g.bmin, g.bmax)) continue;
        const std::vector<float> outline = FootprintOutline(obstacle);
        // The range starts an agent's height below the box, so floor without headroom under it is
        // blocked too. For an agent of 1.8, an underside at 1.5 marks from -0.3 and takes in a
        // floor at 0; an underside at 2.5 marks from 0.7 and leaves that floor open.
        rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3),
                             e.min.y - settings_.agentHeight, e.max.y, RC_NULL_AREA, chf);
    }
}

NavTileStatus NavTileBuilder::Partition(const Grid& g, rcContext& ctx,
                                        rcCompactHeightfield& chf) const {
    // Erosion changes which cells are walkable, and the distance field is measured from that, so
    // it has to come first. The regions in turn grow from the distance field.
    if (!rcErodeWalkableArea(&ctx, g.walkableRadius, chf)) {
        return NavTileStatus::Failed("eroding by the agent's radius failed");
    }
    if (!rcBuildDistanceField(&ctx, chf)) {
        return NavTileStatus::Failed("building the distance field failed");
    }
    // Passing the border keeps its cells out of the tile's regions, so the polygons end at the
    // tile's edge and not at the grid's.
    if (!rcBuildRegions(&ctx, chf, g.border, kMinRegionArea, kMergeRegionArea)) {
        return NavTileStatus::Failed("building the regions failed");
    }
    return {};
}

NavTileStatus NavTileBuilder::Outline(rcContext& ctx, rcCompactHeightfield& chf, rcContourSet& cset,
                                      rcPolyMesh& pmesh) const {
    const int maxEdge = static_cast<int>(kMaxEdgeLength / settings_.cellSize);
    if (!rcBuildContours(&ctx, chf, kMaxEdgeError, maxEdge, cset)) {
        return NavTileStatus::Failed("tracing the contours failed");
    }
    // There may be no walkable cells at all, or only islands below the minimum region size;
    // neither is an error.
    if (cset.nconts == 0) return NavTileStatus::Empty();
    if (!rcBuildPolyMesh(&ctx, cset, DT_VERTS_PER_POLYGON, pmesh)) {
        return NavTileStatus::Failed("building the polygons failed");
    }
    if (pmesh.npolys == 0) return NavTileStatus::Empty();
    for (int i = 0; i < pmesh.npolys; ++i) {
        pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }
    return {};
}

NavTileStatus NavTileBuilder::Detail(rcContext& ctx, const rcPolyMesh& pmesh,
                                     const rcCompactHeightfield& chf,
                                     rcPolyMeshDetail& dmesh) const {
    // Samples heights every six cells, so the surface within a polygon follows the ground to about
    // one cell height.
    if (!rcBuildPolyMeshDetail(&ctx, pmesh, chf, kDetailSampleCells * settings_.cellSize,
                               settings_.cellHeight, dmesh)) {
        return NavTileStatus::Failed("building the detail mesh failed");
    }
    return {};
}

NavTileStatus NavTileBuilder::Pack(const Grid& g, const rcPolyMesh& pmesh,
                                   const rcPolyMeshDetail& dmesh, NavTileData& out) const {
    // The parameters only borrow the meshes' arrays. Detour copies them into one block, so both
    // meshes can be freed once this returns.
    dtNavMeshCreateParams params{};
    params.verts = pmesh.verts;
    params.vertCount = pmesh.nverts;
    params.polys = pmesh.polys;
    params.polyAreas = pmesh.areas;
    params.polyFlags = pmesh.flags;
    params.polyCount = pmesh.npolys;
    params.nvp = pmesh.nvp;
    params.detailMeshes = dmesh.meshes;
    params.detailVerts = dmesh.verts;
    params.detailVertsCount = dmesh.nverts;
    params.detailTris = dmesh.tris;
    params.detailTriCount = dmesh.ntris;
    // World units here, not the cell counts in Grid.
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.agentMaxClimb;
    params.tileX = g.tx;
    // Detour calls the second tile axis y; it is z in this grid.
    params.tileY = g.tz;
    params.tileLayer = 0;
    // The polygon mesh's bounds already have the border taken off, while those in g still include
    // it.
    rcVcopy(params.bmin, pmesh.bmin);
    rcVcopy(params.bmax, pmesh.bmax);
    params.cs = settings_.cellSize;
    params.ch = settings_.cellHeight;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        return NavTileStatus::Failed("packing the tile for Detour failed");
    }
    out.data.reset(data);
    out.size = dataSize;
    return {};
}

namespace {

template <class T>
void Append(std::string& key, const T& value) {
    // Copies the value as it lies in memory, so it suits only types that hold all their data
    // inline; a string or vector would add a pointer instead of its contents.
    key.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

}  // namespace

std::string NavTileBuilder::Key(int tx, int tz, const std::vector<NavBox>& obstacles) const {
    const Grid g = GridFor(tx, tz);
    std::string key;
    Append(key, settings_);
    Append(key, g);
    const int bin = tz * tilesX_ + tx;
    for (int t : tileTriangles_[bin]) {
        for (int corner = 0; corner < 3; ++corner) {
            // Positions go in, not indices, so the key does not depend on where the triangles sit
            // in the full list.
            const float* v = &vertices_[3 * triangles_[3 * t + corner]];
            key.append(reinterpret_cast<const char*>(v), 3 * sizeof(float));
        }
        Append(key, triangleAreas_[t]);
    }
    for (int s : tileSolids_[bin])
        Append(key, solids_[s]);
    // Only the obstacles the tile sees, so a door across the house leaves this key alone.
    for (const NavBox& obstacle : obstacles)
        if (Overlaps(BoxExtent(Grown(obstacle, settings_.cellSize)), g.bmin, g.bmax))
            Append(key, obstacle);
    return key;
}

NavTileData NavTileBuilder::Build(int tx, int tz, const std::vector<NavBox>& obstacles) const {
    const Grid g = GridFor(tx, tz);
    rcContext ctx(false);
    NavTileData tile;
    // Stores the stage's status and tells Build whether to stop. Empty stops it too, since ok()
    // holds only for Built.
    auto failed = [&tile](NavTileStatus status) {
        tile.status = std::move(status);
        return !tile.status.ok();
    };
    auto noMemory = [&tile](const char* what) {
        tile.status = NavTileStatus::Failed(std::string("no memory for the ") + what);
        return std::move(tile);
    };

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf) return noMemory("compact heightfield");
    if (failed(Compacted(g, ctx, tx, tz, SeesAny(g, obstacles), *chf))) return tile;
    // Has to follow Compacted, so the kept heightfield stays free of obstacles and can serve again
    // when they move.
    MarkObstacles(g, ctx, *chf, obstacles);
    if (failed(Partition(g, ctx, *chf))) return tile;
    ContourSet cset(rcAllocContourSet());
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!cset || !pmesh) return noMemory("contours");
    if (failed(Outline(ctx, *chf, *cset, *pmesh))) return tile;
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh) return noMemory("detail mesh");
    if (failed(Detail(ctx, *pmesh, *chf, *dmesh))) return tile;
    // Pack fills in data and size itself and only the status comes back, so a failure here leaves
    // data null.
    tile.status = Pack(g, *pmesh, *dmesh, tile);
    return tile;
}

}  // namespace engine
