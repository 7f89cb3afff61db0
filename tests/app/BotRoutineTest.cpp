/*
 * Drives small coroutines one Resume per simulated frame and compares what they logged with the
 * frame each step should fall in. The coroutines share a Steps log by reference, so it is declared
 * before the routine that uses it. Tally objects held as coroutine locals show when suspended
 * frames are destroyed.
 */
#include "app/BotRoutine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rudire::app {
namespace {

// Writes what each step did, with the frame it did it in, into one log.
struct Steps {
    int frame = 0;
    std::vector<std::string> log;

    void Say(const std::string& what) { log.push_back(std::to_string(frame) + " " + what); }
    void Frames(BotRoutine<>& routine, int count) {
        // The count rises after each Resume and carries over between calls, so a second call
        // continues the numbering.
        for (int i = 0; i < count; ++i, ++frame)
            routine.Resume();
    }
};

// Counts itself out when the frame holding it goes.
struct Tally {
    int* gone;
    ~Tally() { ++*gone; }
};

BotRoutine<bool> Wait(Steps& s, int frames) {
    s.Say("wait " + std::to_string(frames));
    // With zero frames this never suspends, so the caller gets its result within the same Resume.
    for (int i = 0; i < frames; ++i)
        co_await NextFrame{};
    s.Say("waited");
    co_return frames % 2 == 0;
}

BotRoutine<> Inner(Steps& s) {
    const bool even = co_await Wait(s, 2);
    s.Say(even ? "even" : "odd");
}

BotRoutine<> Outer(Steps& s) {
    s.Say("outer");
    co_await Inner(s);
    co_await NextFrame{};
    // Round 0 is even and repeats as round 1 in the same frame; round 1 waits one frame, is odd
    // and ends both loops.
    for (int round = 0;; ++round) {
        for (;;) {
            const bool even = co_await Wait(s, round);
            if (!even) break;
            s.Say("again");
            ++round;
        }
        if (round >= 1) break;
    }
    s.Say("done");
}

TEST(BotRoutine, AwaitedRoutinesStartAtOnceAndHandBackInTheFrameTheyEnd) {
    Steps s;
    BotRoutine<> outer = Outer(s);
    s.Frames(outer, 6);
    EXPECT_EQ(s.log,
              (std::vector<std::string>{"0 outer", "0 wait 2", "2 waited", "2 even", "3 wait 0",
                                        "3 waited", "3 again", "3 wait 1", "4 waited", "4 done"}));
    // Ended: later frames do nothing.
    s.Frames(outer, 2);
    EXPECT_EQ(s.log.size(), 10u);
}

BotRoutine<> GivesUp(Steps& s, int& gone) {
    const Tally tally{&gone};
    co_await NextFrame{};
    s.Say("halt");
    co_await Halt{};
    s.Say("never");
}

BotRoutine<> AwaitsOneThatGivesUp(Steps& s, int& gone) {
    const Tally tally{&gone};
    co_await GivesUp(s, gone);
    s.Say("never");
}

TEST(BotRoutine, AHaltedRoutineGoesNoFurtherAndIsFreedWithItsParent) {
    Steps s;
    // Outlives the block below, because both tallies write to it while the parent is being
    // destroyed.
    int gone = 0;
    {
        BotRoutine<> parent = AwaitsOneThatGivesUp(s, gone);
        s.Frames(parent, 5);
        EXPECT_EQ(s.log, std::vector<std::string>{"1 halt"});
        EXPECT_EQ(gone, 0);
    }
    EXPECT_EQ(gone, 2);
}

TEST(BotRoutine, ReplacingAWaitingRoutineFreesItAndStartsTheNewOneAtItsTop) {
    Steps s;
    int gone = 0;
    BotRoutine<> routine = AwaitsOneThatGivesUp(s, gone);
    // One frame leaves the inner routine suspended before its halt line, so the log is still empty
    // at the replacement.
    s.Frames(routine, 1);
    routine = Outer(s);
    EXPECT_EQ(gone, 2);
    s.Frames(routine, 1);
    EXPECT_EQ(s.log.front(), "1 outer");
}

}  // namespace
}  // namespace rudire::app
