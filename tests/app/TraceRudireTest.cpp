/*
 * Taps LeftControl, moves the mouse, steps three frames and checks the last trace line against the
 * player's live pose. That line has to be the newest state, since the live values are read after
 * the final step.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/Trace.hpp"
#include "engine/core/Input.hpp"
#include "tests/app/JsonShape.hpp"
#include "tests/game/player/PlayerFixture.hpp"

namespace rudire::test {
namespace {

using engine::KeyCode;

class TraceRudire : public PlayerFixture {};

TEST_F(TraceRudire, StateFollowsHerPoseAndStance) {
    Build({1, 0, 2});
    StartPlay();
    std::ostringstream out;
    app::Trace trace(sim->engine, out);
    sim->Tap(KeyCode::LeftControl);
    sim->Axis("Mouse Y", -1);
    sim->Step(3);
    const auto lines = ParseJsonLines(out.str());
    ASSERT_FALSE(lines.empty());
    const Json& state = lines.back();
    ASSERT_EQ(state["type"].string, "state");
    const engine::Vector3 at = Position();
    ASSERT_EQ(state["pos"].array.size(), 3u);
    EXPECT_NEAR(state["pos"].array[0].number, at.x, 1e-4);
    EXPECT_NEAR(state["pos"].array[2].number, at.z, 1e-4);
    EXPECT_NEAR(state["yaw"].number, rudire().transform().eulerAngles().y, 1e-3);
    // A pitch still at zero could match an xValue that never moved, so this proves that the mouse
    // had an effect before the two are compared.
    EXPECT_NE(state["pitch"].number, 0);
    EXPECT_NEAR(state["pitch"].number, rudire().xValue, 1e-3);
    EXPECT_TRUE(state["Crouched"].boolean);
    EXPECT_FALSE(state["Running"].boolean);
}

}  // namespace
}  // namespace rudire::test
