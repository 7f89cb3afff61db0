#pragma once
// The puzzle's fixture scene on top of the guest rooms': a world-space canvas with the clock and
// note templates, the first gift and the gift template, handed to the puzzle component, which
// starts only when the test asks.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Widgets.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "tests/game/puzzle/RoomFixture.hpp"

namespace rudire::test {

// The twelve hints by effect number, the closing one last.
extern const std::vector<std::string> kHints;
// The note markup around a hint, as the player's note carries it.
std::string HintMarkup(const std::string& hint);

class PuzzleFixture : public RoomFixture {
protected:
    struct SequenceStart {
        std::string obj;
        std::string comp;
        std::string name;
        long frame;
    };

    // The rooms have had their first frame; with `start` set the puzzle component starts in the
    // next one.
    void BuildPuzzle(uint32_t seed = 1, int roomCount = 11, bool start = true);
    // Steps until the success log has been written; false if not within maxFrames.
    bool RunToAcceptance(int maxFrames = 1000);
    // Frames from the puzzle's start to the one the success log was written in, once
    // RunToAcceptance returned true.
    long framesToAcceptance() const { return acceptedFrame_ - startFrame_; }
    long startFrame() const { return startFrame_; }
    int StartsOf(const std::string& name) const;

    engine::Vector3 SpotPosition(int roomIndex, int spot) const;

    GiftScript* firstGift_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
    engine::GameObject* present_ = nullptr;
    // Every sequence started by name since the rooms' first frame.
    std::vector<SequenceStart> starts_;

private:
    long startFrame_ = 0;
    long acceptedFrame_ = -1;
};

}  // namespace rudire::test
