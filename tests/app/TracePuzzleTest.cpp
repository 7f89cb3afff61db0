/*
 * Plays the puzzle with a trace attached until the clue chain is accepted, then compares the
 * puzzle line in the parsed output with the live values in rms(). The trace is created before
 * RunToAcceptance because it writes lines as things happen, so a later one would miss the
 * acceptance.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/Trace.hpp"
#include "tests/app/JsonShape.hpp"
#include "tests/game/puzzle/PuzzleFixture.hpp"

namespace rudire::test {
namespace {

class TracePuzzle : public PuzzleFixture {};

std::vector<int> Ints(const Json& list) {
    std::vector<int> out;
    for (const Json& entry : list.array)
        out.push_back(static_cast<int>(entry.number));
    return out;
}

TEST_F(TracePuzzle, OneLineWhenTheClueChainIsAccepted) {
    BuildPuzzle(11);
    std::ostringstream out;
    app::Trace trace(sim->engine, out);
    ASSERT_TRUE(RunToAcceptance());
    // These extra frames give a repeated puzzle line the chance to appear, so the count of one
    // below covers them too.
    sim->Step(3);

    std::vector<Json> puzzles;
    const auto lines = ParseJsonLines(out.str());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i]["type"].string != "puzzle") continue;
        puzzles.push_back(lines[i]);
        // Right after the log line that reports it.
        ASSERT_GT(i, 0u);
        // The assertion before this keeps i - 1 from wrapping around.
        EXPECT_EQ(lines[i - 1]["msg"].string,
                  "TOTAL CALCULATIONS: " + std::to_string(rms().CalculationsAttempts));
    }
    ASSERT_EQ(puzzles.size(), 1u);
    const Json& puzzle = puzzles[0];
    EXPECT_EQ(puzzle["f"].number, startFrame() + framesToAcceptance());
    EXPECT_EQ(Ints(puzzle["effects"]), rms().RoomObjectAssignments);
    EXPECT_EQ(Ints(puzzle["order"]), rms().OrderedClueList);
    EXPECT_EQ(puzzle["attempts"].number, rms().CalculationsAttempts);
    EXPECT_GT(rms().CalculationsAttempts, 0);
}

}  // namespace
}  // namespace rudire::test
