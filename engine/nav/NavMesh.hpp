#pragma once
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class NavTileBuilder;
struct NavTileStatus;

// A solid box in world space. Its top is walkable where the slope allows; its sides block.
struct NavBox {
    Vector3 center{0, 0, 0};
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};
    Quaternion rotation{1, 0, 0, 0};
    friend bool operator==(const NavBox&, const NavBox&) = default;
};

// The static geometry a mesh is baked from, in world space. Triangles are two-sided: a
// triangle is walkable when its plane is within the slope limit.
struct NavBuildInput {
    std::vector<NavBox> boxes;
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};

struct NavBuildSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.3f;
    float agentMaxSlope = 45;
    float cellSize = 0.1f;
    float cellHeight = 0.02f;
    // Tile edge in cells; an obstacle change rebuilds only the tiles it touches.
    int tileSize = 48;
};

// A point on the mesh and the polygon it lies in.
struct NavLocation {
    dtPolyRef poly = 0;
    Vector3 position{0, 0, 0};
};

// Polygons from a start toward a goal. When the goal cannot be reached, the route ends at
// the reachable point nearest to it.
struct NavRoute {
    std::vector<dtPolyRef> polys;
    Vector3 end{0, 0, 0};
    bool complete = false;
};

// A tiled navigation mesh baked by Recast and queried with Detour. Obstacles are carved out
// by rebuilding the tiles they touch, lazily: a tile an obstacle changed is rebuilt when the
// mesh is next read, from the obstacles as they stood at the change.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // False when nothing in the input is walkable; the mesh is then empty.
    bool Bake(const NavBuildInput& input, const NavBuildSettings& settings);
    void Clear();
    void SetObstacles(const std::vector<NavBox>& obstacles);

    bool empty() const { return !mesh_; }
    // Rebuilds the tiles obstacles changed since; every query does it first, for the tiles it
    // reads.
    void Carve() const;
    void CarveAround(const Vector3& center, const Vector3& halfExtents) const;
    int polyCount() const;
    int tileCount() const;
    // Changes whenever tiles are rebuilt; polygon references from before are then stale.
    int version() const { return version_; }

    std::optional<NavLocation> FindNearest(const Vector3& point, const Vector3& halfExtents) const;
    NavRoute FindRoute(const NavLocation& start, const NavLocation& goal) const;
    // Corners of the straight path through the polygons, the end included, the start not.
    std::vector<Vector3> Corners(const Vector3& start, const Vector3& end,
                                 const std::vector<dtPolyRef>& polys) const;
    // Slides from the location toward the point without leaving the mesh, on its surface.
    NavLocation MoveAlongSurface(const NavLocation& from, const Vector3& to) const;

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };

    using Obstacles = std::shared_ptr<const std::vector<NavBox>>;
    struct TileJob {
        int index = 0;
        Obstacles obstacles;
    };

    bool CreateMesh();
    // Builds the tiles (from the cache where it can, the rest side by side) and swaps them in,
    // in order.
    void RebuildTiles(const std::vector<TileJob>& jobs) const;
    void Report(int index, const NavTileStatus& status) const;

    std::unique_ptr<NavTileBuilder> builder_;
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    dtQueryFilter filter_;
    // The carved set, and the set last given (the same unless moves too small to count).
    std::vector<NavBox> obstacles_;
    std::vector<NavBox> given_;
    // Per tile, the obstacles to rebuild it with; null where it is up to date.
    mutable std::vector<Obstacles> pending_;
    mutable bool anyPending_ = false;
    // Failed tiles already in the log.
    mutable std::set<int> reported_;
    int version_ = 0;
};

}  // namespace engine
