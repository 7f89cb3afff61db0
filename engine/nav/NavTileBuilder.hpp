#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.hpp"

struct rcContext;
struct rcHeightfield;
struct rcCompactHeightfield;
struct rcContourSet;
struct rcPolyMesh;
struct rcPolyMeshDetail;

namespace engine {

// How a tile's build went. Empty is no fault: nothing in the tile is walkable.
enum class NavTileResult { Built, Empty, Failed };

struct NavTileStatus {
    NavTileResult result = NavTileResult::Built;
    // For a failure, the stage that failed and why.
    std::string message;

    bool ok() const { return result == NavTileResult::Built; }
    static NavTileStatus Empty() { return {NavTileResult::Empty, {}}; }
    static NavTileStatus Failed(std::string why) { return {NavTileResult::Failed, std::move(why)}; }
};

// Detour tile data, allocated by Detour; the mesh takes it over when the tile is added.
struct NavTileData {
    struct Free {
        void operator()(unsigned char* data) const;
    };
    using Pointer = std::unique_ptr<unsigned char, Free>;
    Pointer data;
    int size = 0;
    NavTileStatus status;
};

struct NavTileRange {
    int minX = 0, minZ = 0, maxX = -1, maxZ = -1;
};

// Runs the Recast pipeline for one tile of the baked geometry at a time.
class NavTileBuilder {
public:
    NavTileBuilder(const NavBuildInput& input, const NavBuildSettings& settings);

    bool empty() const { return triangleAreas_.empty(); }
    int tilesX() const { return tilesX_; }
    int tilesZ() const { return tilesZ_; }
    const Vector3& origin() const { return boundsMin_; }
    float tileWorldSize() const { return settings_.tileSize * settings_.cellSize; }

    // Tiles whose build can see the box, the agent's clearance around it included.
    NavTileRange TilesTouching(const NavBox& box) const;
    // Everything the tile's build reads, as bytes: equal keys build equal tiles.
    std::string Key(int tx, int tz, const std::vector<NavBox>& obstacles) const;
    // No data when nothing in the tile is walkable or a stage failed; the status says which.
    NavTileData Build(int tx, int tz, const std::vector<NavBox>& obstacles) const;

private:
    struct Footprint {
        Vector2 min, max;
    };
    struct Grid;

    // The stages of a tile's build, in order.
    Grid GridFor(int tx, int tz) const;
    NavTileStatus Rasterize(const Grid& g, rcContext& ctx, rcHeightfield& hf) const;
    NavTileStatus Compact(const Grid& g, rcContext& ctx, rcHeightfield& hf,
                          rcCompactHeightfield& chf) const;
    void MarkObstacles(const Grid& g, rcContext& ctx, rcCompactHeightfield& chf,
                       const std::vector<NavBox>& obstacles) const;
    NavTileStatus Partition(const Grid& g, rcContext& ctx, rcCompactHeightfield& chf) const;
    NavTileStatus Outline(rcContext& ctx, rcCompactHeightfield& chf, rcContourSet& cset,
                          rcPolyMesh& pmesh) const;
    NavTileStatus Detail(rcContext& ctx, const rcPolyMesh& pmesh, const rcCompactHeightfield& chf,
                         rcPolyMeshDetail& dmesh) const;
    NavTileStatus Pack(const Grid& g, const rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh,
                       NavTileData& out) const;
    // Rasterize and Compact, or a copy of what they gave this tile before.
    NavTileStatus Compacted(const Grid& g, rcContext& ctx, int tx, int tz, bool keep,
                            rcCompactHeightfield& chf) const;
    bool SeesAny(const Grid& g, const std::vector<NavBox>& obstacles) const;

    void AddBox(const NavBox& box);
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, bool walkable);
    void BinIntoTiles();
    NavTileRange TilesOverlapping(const Footprint& f) const;
    int borderCells() const;

    NavBuildSettings settings_;
    std::vector<float> vertices_;
    std::vector<int> triangles_;
    std::vector<unsigned char> triangleAreas_;
    std::vector<NavBox> solids_;
    Vector3 boundsMin_{0, 0, 0};
    Vector3 boundsMax_{0, 0, 0};
    int tilesX_ = 0;
    int tilesZ_ = 0;
    std::vector<std::vector<int>> tileTriangles_;
    std::vector<std::vector<int>> tileSolids_;
    // Per tile, the heightfield before any obstacle is marked, kept for the tiles obstacles
    // see: only the scene's geometry changes it, so a door's swing rebuilds only the later
    // stages. Builds on other threads each touch their own tile's entry.
    struct Kept;
    mutable std::vector<std::shared_ptr<const Kept>> kept_;
};

}  // namespace engine
