/*
 * Checks the search that links eleven rooms into a chain of clues, where the first gift's note
 * names a room effect and the gift in that room names the next. One fixture builds whole nights
 * from seeds, lets the search run until an attempt is accepted, and compares the order list, the
 * gifts, the notes and the recorded starts with one another. The other writes a chain by hand and
 * calls SetClueList once, so the outcome depends on that chain alone. Both work on the puzzle that
 * BuildPuzzle sets up, so that call has to come before the other helpers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "tests/game/puzzle/PuzzleFixture.hpp"

namespace rudire::test {
namespace {

// Table rows print as their names.
using test::PrintTo;

constexpr const char* kFirstNoteHead = "Find the clue, then open your gift!\n\n";
constexpr int kSeeds = 24;

// A missing value gives -1, which also passes a check such as "less than 6". ExpectOrderShape
// therefore relies on its comparison with 0 to 10 to report a room that is absent.
int PositionOf(const std::vector<int>& list, int value) {
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// One value per room effect. The 11 that closes OrderedClueList is left out because it marks the
// end and is no room.
std::vector<int> ZeroToTen() {
    std::vector<int> all(11);
    std::iota(all.begin(), all.end(), 0);
    return all;
}

class RoomsMainClue : public PuzzleFixture {
protected:
    // Rooms are looked up by effect, not by index, because the clue lists hold effect numbers. The
    // result is a reference and cannot stand for "not found", so an unknown effect throws and
    // GoogleTest reports the exception as a failure.
    const RoomScript& RoomWithEffect(int effect) const {
        for (const RoomScript* r : rooms_)
            if (r->RoomEffectNo == effect) return *r;
        throw std::logic_error("no room with effect " + std::to_string(effect));
    }

    int CountObjectsNamed(const std::string& name) {
        const auto& objects = sim->engine.scene().objects();
        return static_cast<int>(std::count_if(objects.begin(), objects.end(),
                                              [&](const auto& go) { return go->name == name; }));
    }

    // The finished order has eleven distinct effects and then the end marker 11. Effect 3 sits at
    // index 6 and effect 5 at index 9, while 1 and 4 come somewhere before index 6, and so before
    // effect 3.
    void ExpectOrderShape() const {
        const std::vector<int>& order = rms().OrderedClueList;
        // Fatal, because the fixed indexes below would read past the end of a shorter list.
        ASSERT_EQ(order.size(), 12u);
        EXPECT_EQ(order[11], 11);
        std::vector<int> rooms(order.begin(), order.end() - 1);
        std::sort(rooms.begin(), rooms.end());
        EXPECT_EQ(rooms, ZeroToTen());
        EXPECT_EQ(order[6], 3);
        EXPECT_EQ(order[9], 5);
        EXPECT_LT(PositionOf(order, 1), 6);
        EXPECT_LT(PositionOf(order, 4), 6);
        // For 3 and 5 this already follows from their fixed places; for 4 and 8 it is a rule of
        // its own.
        for (int barred : {3, 4, 5, 8})
            EXPECT_NE(order[0], barred);
    }

    // Ties three views of the chain together: the effect at position k, the room that carries it,
    // and the gift stored at position k. Each gift but the last must also point to the effect at k
    // + 1 and show that effect's hint.
    void ExpectGiftsFollowTheOrder() const {
        const std::vector<int>& order = rms().OrderedClueList;
        ASSERT_EQ(rms().GiftsInOrder.size(), 11u);
        for (int k = 0; k < 11; ++k) {
            SCOPED_TRACE("entry " + std::to_string(k));
            const GiftScript& gift = *rms().GiftsInOrder[k];
            const RoomScript& r = RoomWithEffect(order[k]);
            EXPECT_EQ(&gift, r.ActiveGS.get());
            EXPECT_EQ(rooms_.at(gift.ActiveRoomNo), &r);
            // The last gift has no successor to check: order[11] is the end marker, and a note
            // there may lead back to a room already visited.
            if (k == 10) continue;
            EXPECT_EQ(gift.NextClueLocation, order[k + 1]);
            EXPECT_EQ(gift.NoteTxt->text, HintMarkup(kHints[order[k + 1]]));
            EXPECT_TRUE(gift.NoteTxt->gameObject().activeSelf());
        }
    }

    // The first gift stands outside the rooms, so its note is checked apart. Its text is the fixed
    // heading followed by the hint for the first effect in the order.
    void ExpectFirstNote() {
        const int first = rms().OrderedClueList[0];
        EXPECT_EQ(firstGift_->NextClueLocation, first);
        EXPECT_TRUE(firstGift_->gameObject().activeSelf());
        ASSERT_TRUE(firstGift_->NoteTxt);
        EXPECT_EQ(firstGift_->NoteTxt->text, kFirstNoteHead + HintMarkup(kHints[first]));
        EXPECT_EQ(firstGift_->NoteTxt->gameObject().name, "Spawned Note 0");
        EXPECT_EQ(firstGift_->NoteTxt->transform().parent(), &canvas_->transform());
        EXPECT_TRUE(firstGift_->NoteTxt->gameObject().activeSelf());
        // A rejected attempt marks its first note for destruction, so exactly one such object
        // shows that no note of a rejected attempt is left in the scene.
        EXPECT_EQ(CountObjectsNamed("Spawned Note 0"), 1);
    }

    // The accepted attempt wrote the first hint and one per room it did not hold back.
    void ExpectTheLastAttemptsNotes() const {
        const std::vector<int>& raw = rms().ClueListRaw;
        std::vector<int> sorted = raw;
        std::sort(sorted.begin(), sorted.end());
        // Sorting a copy keeps the raw order, which the loop below needs to match entry k with
        // note number k.
        EXPECT_EQ(sorted, ZeroToTen());
        ASSERT_FALSE(raw.empty());
        EXPECT_EQ(raw[0], rms().OrderedClueList[0]);
        // Entry 0 belongs to the first gift, so room notes count from 1. With eleven entries this
        // looks for ten numbered notes among eleven rooms, which leaves one room whose note no
        // entry claims.
        for (size_t k = 1; k < raw.size(); ++k) {
            const std::string name = "Spawned Note + " + std::to_string(k);
            EXPECT_TRUE(std::any_of(rooms_.begin(), rooms_.end(), [&](const RoomScript* r) {
                return r->ActiveGS->NoteTxt->gameObject().name == name &&
                       r->ActiveGS->NextClueLocation == raw[k];
            })) << name;
        }
        // Every note shows the hint its gift holds, a leftover from an earlier attempt too.
        for (const RoomScript* r : rooms_) {
            const GiftScript& gift = *r->ActiveGS;
            // A negative location means no hint was ever written to the gift. It has to be caught
            // before it is used as an index into kHints.
            const std::string expected =
                gift.NextClueLocation < 0 ? "" : HintMarkup(kHints[gift.NextClueLocation]);
            EXPECT_EQ(gift.NoteTxt->text, expected);
        }
    }

    // A rejected attempt starts the next at once; every 60th rejection waits for the frame's
    // end, which in the first frame comes after the puzzle's start.
    void ExpectTheSearchPace() const {
        // With 180 rejections there are 181 attempts: 120 in the start frame, 60 in the next and
        // the last one in the frame after. That is 180 / 60 - 1 = 2 frames to acceptance. Below
        // 120 rejections the result is 0, and std::max keeps it from going negative below 60.
        const int rejected = rms().CalculationsAttempts;
        EXPECT_EQ(StartsOf("FailsafeThatProbablyDoesNotWork"), rejected);
        EXPECT_EQ(StartsOf("SetClueOrder"), rejected + 1);
        EXPECT_EQ(framesToAcceptance(), std::max(0, rejected / 60 - 1));
        // Groups the attempts by frame, so that a burst in one frame shows up even when the total
        // number is right.
        std::map<long, int> perFrame;
        for (const auto& s : starts_)
            if (s.name == "SetClueOrder") ++perFrame[s.frame];
        for (const auto& [frame, attempts] : perFrame)
            EXPECT_LE(attempts, frame == startFrame() ? 120 : 60) << "frame " << frame;
    }
};

TEST_F(RoomsMainClue, EveryAcceptedChainVisitsAllRoomsWithTheFixedPlaces) {
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        BuildPuzzle(seed);
        ASSERT_TRUE(RunToAcceptance());
        sim->Step();
        ExpectOrderShape();
        ExpectGiftsFollowTheOrder();
        ExpectFirstNote();
        ExpectTheLastAttemptsNotes();
    }
}

TEST_F(RoomsMainClue, TheSearchCountsItsRejectionsAndPacesThemOverFrames) {
    // Kept across the seeds for the check after the loop, since a single seed may be accepted too
    // early to say anything about pacing.
    std::vector<int> attempts;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        BuildPuzzle(seed);
        ASSERT_TRUE(RunToAcceptance());
        ExpectTheSearchPace();
        const std::string total =
            "TOTAL CALCULATIONS: " + std::to_string(rms().CalculationsAttempts);
        EXPECT_EQ(sim->CountLogged(total), 1);
        for (const char* failure :
             {"FAILSAFE ZERO ACTIVATED", "FAILSAFE B ACTIVATED", "CRITICAL ERROR IN 1ST PART"})
            EXPECT_FALSE(sim->Logged(failure)) << failure;
        attempts.push_back(rms().CalculationsAttempts);
        // Final once accepted: nothing searches on.
        const std::vector<int> order = rms().OrderedClueList;
        const int starts = StartsOf("SetClueOrder");
        sim->Step(120);
        EXPECT_EQ(StartsOf("SetClueOrder"), starts);
        EXPECT_EQ(rms().OrderedClueList, order);
    }
    // Long enough searches to cross several frame ends.
    EXPECT_GT(*std::max_element(attempts.begin(), attempts.end()), 180);
}

// Starting the count at 999990 reaches the failsafe range without a million real attempts. The
// first report comes with the rejection that makes the count 999999, so a total of 1000010 would
// give 12 reports.
TEST_F(RoomsMainClue, PastTheLastCountEveryRejectionAlsoReportsFailsafeB) {
    BuildPuzzle(7);
    rms().CalculationsAttempts = 999990;
    ASSERT_TRUE(RunToAcceptance());
    const int total = rms().CalculationsAttempts;
    // Needs at least 14 rejections from this seed, and so at least 6 reports. An early acceptance
    // would leave too little to count.
    ASSERT_GT(total, 999998 + 5);
    EXPECT_EQ(sim->CountLogged("FAILSAFE B ACTIVATED"), total - 999998);
    EXPECT_TRUE(sim->Logged("TOTAL CALCULATIONS: " + std::to_string(total)));
    ExpectOrderShape();
}

// A hand-made chain of notes, walked as the search walks each attempt's.
struct WalkCase {
    const char* name;
    // The effects in the order the notes lead; the last room's note names `last`.
    std::vector<int> chain;
    // Either -1 for a note that names nothing, or an effect already in the chain, which must end
    // the walk just the same.
    int last;
    // The rooms the walk should collect, without the end marker 11, which the test appends itself.
    std::vector<int> expected;
    bool accepted;
};

class RoomsMainWalk : public RoomsMainClue, public ::testing::WithParamInterface<WalkCase> {
protected:
    // Rooms get effects out of index order, each with a gift whose note names nothing.
    void SetUpRooms() {
        BuildPuzzle(1, 11, false);
        for (int k = 0; k < 11; ++k) {
            // 4 and 11 share no factor, so the eleven rooms get each effect from 0 to 10 once: 0,
            // 4, 8, 1, 5 and so on. As effect and index mostly differ, a walk that confused the
            // two would fail.
            room(k).RoomEffectNo = (4 * k) % 11;
            engine::GameObject& gift = sim->scene().CreateObject("Gift " + std::to_string(k));
            room(k).ActiveGS = &gift.AddComponent<GiftScript>();
        }
        // The walk needs a first note in place, because a rejection marks that note's object for
        // destruction.
        engine::GameObject& note = sim->scene().CreateObject("Spawned Note 0");
        firstGift_->NoteTxt = &note.AddComponent<engine::Text>();
    }

    // Turns the list into links: the first gift names chain[0], and each room's gift names the
    // next entry. For {0, 1, 2} with last 1 the links run 0 to 1, 1 to 2 and 2 back to 1. An empty
    // chain leaves the first gift at -1.
    void WriteChain(const std::vector<int>& chain, int last) {
        firstGift_->NextClueLocation = chain.empty() ? -1 : chain[0];
        for (size_t i = 0; i < chain.size(); ++i) {
            const int next = i + 1 < chain.size() ? chain[i + 1] : last;
            RoomWithEffect(chain[i]).ActiveGS->NextClueLocation = next;
        }
    }
};

TEST_P(RoomsMainWalk, FollowsTheNotesAndAcceptsOnlyTheFixedPlaces) {
    const WalkCase& c = GetParam();
    SetUpRooms();
    WriteChain(c.chain, c.last);
    // One short of a frame-end wait, so a rejection does not search on inside this call.
    rms().CalculationsAttempts = c.accepted ? 0 : 59;
    // A rejection raises the count from 59 to 60, which puts off the next attempt. From 0 it would
    // start at once and could overwrite the lists checked below.
    rms().SetClueList();

    std::vector<int> expected = c.expected;
    // The end marker is expected after a rejected walk too, so an empty chain gives just {11}.
    // GiftsInOrder has no entry for it.
    expected.push_back(11);
    EXPECT_EQ(rms().OrderedClueList, expected);
    ASSERT_EQ(rms().GiftsInOrder.size(), c.expected.size());
    for (size_t k = 0; k < c.expected.size(); ++k)
        EXPECT_EQ(rms().GiftsInOrder[k].get(), RoomWithEffect(c.expected[k]).ActiveGS.get());
    if (c.accepted) {
        EXPECT_EQ(sim->logs, std::vector<std::string>{"TOTAL CALCULATIONS: 0"});
        EXPECT_EQ(rms().CalculationsAttempts, 0);
        EXPECT_FALSE(firstGift_->NoteTxt->gameObject().IsDestroyPending());
        EXPECT_EQ(StartsOf("FailsafeThatProbablyDoesNotWork"), 0);
    } else {
        EXPECT_TRUE(sim->logs.empty());
        EXPECT_EQ(rms().CalculationsAttempts, 60);
        EXPECT_TRUE(firstGift_->NoteTxt->gameObject().IsDestroyPending());
        EXPECT_EQ(StartsOf("FailsafeThatProbablyDoesNotWork"), 1);
        // The 60th rejection waits for the frame's end before the next attempt.
        EXPECT_EQ(StartsOf("SetClueOrder"), 0);
    }
}

// The first two cases keep every rule, and the second shows that a last note leading back to a
// visited room does no harm. The next four each break one place: effect 3 at index 5, effect 5 at
// index 8, then effect 4 and effect 1 at index 7, behind effect 3. TenRoomsOnly has all fixed
// places right and fails on its length alone. The last three end early on a visited room, on the
// room itself and on a first note that names nothing.
INSTANTIATE_TEST_SUITE_P(
    RoomsMain, RoomsMainWalk,
    ::testing::Values(WalkCase{"Accepted",
                               {0, 1, 2, 4, 6, 7, 3, 8, 9, 5, 10},
                               -1,
                               {0, 1, 2, 4, 6, 7, 3, 8, 9, 5, 10},
                               true},
                      WalkCase{"AcceptedLastNoteLoopsBack",
                               {2, 4, 1, 0, 6, 7, 3, 8, 10, 5, 9},
                               2,
                               {2, 4, 1, 0, 6, 7, 3, 8, 10, 5, 9},
                               true},
                      WalkCase{"CandleSixth",
                               {0, 1, 2, 4, 6, 3, 7, 8, 9, 5, 10},
                               -1,
                               {0, 1, 2, 4, 6, 3, 7, 8, 9, 5, 10},
                               false},
                      WalkCase{"MirrorNinth",
                               {0, 1, 2, 4, 6, 7, 3, 8, 5, 9, 10},
                               -1,
                               {0, 1, 2, 4, 6, 7, 3, 8, 5, 9, 10},
                               false},
                      WalkCase{"ClocksAfterCandle",
                               {0, 1, 2, 6, 7, 10, 3, 4, 8, 5, 9},
                               -1,
                               {0, 1, 2, 6, 7, 10, 3, 4, 8, 5, 9},
                               false},
                      WalkCase{"BlindsAfterCandle",
                               {0, 4, 2, 6, 7, 10, 3, 1, 8, 5, 9},
                               -1,
                               {0, 4, 2, 6, 7, 10, 3, 1, 8, 5, 9},
                               false},
                      WalkCase{"TenRoomsOnly",
                               {0, 1, 2, 4, 6, 7, 3, 8, 9, 5},
                               -1,
                               {0, 1, 2, 4, 6, 7, 3, 8, 9, 5},
                               false},
                      WalkCase{"StopsAtATakenEffect", {0, 1, 2}, 1, {0, 1, 2}, false},
                      WalkCase{"NoteNamesItsOwnRoom", {0}, 0, {0}, false},
                      WalkCase{"FirstNoteUnwritten", {}, -1, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rudire::test
