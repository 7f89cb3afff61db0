/*
 * Tests the building of single tiles and the cache that stores them. A builder takes the static
 * input and settings once; Build and Key then take a tile's coordinates and the current obstacles.
 * The tests hold the three parts to one contract: equal keys may share a tile, a rebuild equals a
 * first build, and the cache keeps finished results within a byte budget.
 */
#include "engine/nav/NavTileBuilder.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/nav/NavTileCache.hpp"
#include "tests/engine/nav/NavTestScenes.hpp"

namespace {

using engine::NavBox;
using engine::NavBuildInput;
using engine::NavTileBuilder;
using engine::NavTileResult;
using rudire::test::FloorBox;
using rudire::test::StandingBox;

TEST(NavTileBuilder, SaysWhetherATileWasBuiltOrHadNothingWalkable) {
    struct Case {
        const char* name;
        NavBuildInput input;
        NavTileResult result;
    };
    // A slab on its edge: its sides are too steep and its top too narrow for the agent.
    const NavBox slab{{0, 1, 0}, {0.05f, 1, 1}};
    const Case cases[] = {
        {"floor", {{FloorBox(4, 4)}, {}, {}}, NavTileResult::Built},
        {"upright slab", {{slab}, {}, {}}, NavTileResult::Empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NavTileBuilder builder(c.input, {});
        // The builder is not empty even for the slab, because it does hold geometry. That nothing
        // there is walkable shows only once the tile is built.
        ASSERT_FALSE(builder.empty());
        const engine::NavTileData tile = builder.Build(0, 0, {});
        EXPECT_EQ(tile.status.result, c.result);
        EXPECT_EQ(tile.data != nullptr, c.result == NavTileResult::Built);
        // An Empty tile is an ordinary result, not an error, so it carries no message either.
        EXPECT_TRUE(tile.status.message.empty());
    }
}

// The key is what the tile cache trusts: it must change with anything the tile sees, and only
// with that.
TEST(NavTileBuilder, KeyFollowsWhatTheTileSees) {
    engine::NavBuildSettings settings;
    settings.tileSize = 32;
    const NavTileBuilder builder({{FloorBox(20, 4)}, {}, {}}, settings);
    // The far obstacle has to be well clear of tile (0, 0) for the key checks to mean anything,
    // hence several tiles along x.
    ASSERT_GT(builder.tilesX(), 3);
    const NavBox nearCorner = StandingBox(-9.5f, -1.5f, 0.4f, 0.4f);
    const NavBox farEnd = StandingBox(9.5f, 1.5f, 0.4f, 0.4f);
    const std::string plain = builder.Key(0, 0, {});
    // An obstacle at the other end of the floor must not alter this key, or each moving box would
    // invalidate tiles it never touches.
    EXPECT_EQ(builder.Key(0, 0, {farEnd}), plain);
    EXPECT_NE(builder.Key(0, 0, {nearCorner}), plain);
    // The tile's own coordinates count too: with no obstacles at all, neighbouring tiles still
    // need separate keys.
    EXPECT_NE(builder.Key(1, 0, {}), plain);
    engine::NavBuildSettings wider = settings;
    wider.agentRadius = 0.5f;
    EXPECT_NE(NavTileBuilder({{FloorBox(20, 4)}, {}, {}}, wider).Key(0, 0, {}), plain);
}

// A tile that an obstacle sees keeps its heightfield for the next build; what that build gives
// must be, byte for byte, what a builder that never built the tile gives.
TEST(NavTileBuilder, ARebuildForAMovedObstacleIsAFreshBuild) {
    const NavBuildInput input{{FloorBox(4, 4), StandingBox(2, 2, 0.5f, 0.5f)}, {}, {}};
    const std::vector<NavBox> before{StandingBox(-1, 0, 0.6f, 0.1f)};
    const std::vector<NavBox> after{StandingBox(0, 1, 0.1f, 0.6f)};
    const NavTileBuilder reused(input, {});
    ASSERT_NE(reused.Build(0, 0, before).data, nullptr);
    // Moved, put back, then removed: each step would show traces of the previous obstacles if a
    // build left them in the kept heightfield.
    for (const std::vector<NavBox>& obstacles : {after, before, std::vector<NavBox>{}}) {
        const engine::NavTileData again = reused.Build(0, 0, obstacles);
        // A new builder each time has nothing kept from earlier builds, which makes it the
        // reference.
        const engine::NavTileData fresh = NavTileBuilder(input, {}).Build(0, 0, obstacles);
        ASSERT_NE(fresh.data, nullptr);
        // Must hold before memcmp, which reads fresh.size bytes from both buffers.
        ASSERT_EQ(again.size, fresh.size);
        EXPECT_EQ(std::memcmp(again.data.get(), fresh.data.get(), static_cast<size_t>(fresh.size)),
                  0);
    }
}

TEST(NavTileCache, KeepsBuiltAndEmptyTilesAndDropsTheOldestOverBudget) {
    const NavTileBuilder builder({{FloorBox(4, 4)}, {}, {}}, {});
    const engine::NavTileData built = builder.Build(0, 0, {});
    ASSERT_TRUE(built.data);
    engine::NavTileData empty;
    empty.status = engine::NavTileStatus::Empty();
    engine::NavTileData failed;
    failed.status = engine::NavTileStatus::Failed("planted");

    // Room for two copies of the tile and 16 bytes more, so a third copy goes over budget.
    engine::NavTileCache cache(2 * static_cast<size_t>(built.size) + 16);
    cache.Store("built", built);
    cache.Store("empty", empty);
    cache.Store("failed", failed);
    const auto copy = cache.Find("built");
    ASSERT_TRUE(copy && copy->data);
    ASSERT_EQ(copy->size, built.size);
    EXPECT_EQ(std::memcmp(copy->data.get(), built.data.get(), built.size), 0);
    // A stored empty tile is a hit without data, which is different from a miss. A failed one is
    // not kept, so looking it up finds nothing.
    ASSERT_TRUE(cache.Find("empty"));
    EXPECT_EQ(cache.Find("empty")->status.result, NavTileResult::Empty);
    EXPECT_FALSE(cache.Find("failed"));

    cache.Store("built again", built);
    // The third copy needs 3 x size against a budget of 2 x size + 16, so the oldest entry,
    // "built", has to go while the newest stays.
    cache.Store("once more", built);
    EXPECT_FALSE(cache.Find("built"));
    EXPECT_TRUE(cache.Find("once more"));
    EXPECT_LE(cache.bytes(), 2 * static_cast<size_t>(built.size) + 16);
}

}  // namespace
