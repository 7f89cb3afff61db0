#pragma once
#include <memory>
#include <vector>

#include "engine/nav/NavMesh.hpp"

namespace engine {

// Detour tile data, allocated by Detour; the mesh takes it over when the tile is added.
struct NavTileData {
    struct Free {
        void operator()(unsigned char* data) const;
    };
    using Pointer = std::unique_ptr<unsigned char, Free>;
    Pointer data;
    int size = 0;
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
    // Empty data when nothing in the tile is walkable.
    NavTileData Build(int tx, int tz, const std::vector<NavBox>& obstacles) const;

private:
    struct Footprint {
        Vector2 min, max;
    };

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
};

}  // namespace engine
