/*
 * Checks what a room's effect number does to the room: which props show, where its gift stands,
 * and which notes and clock displays exist. StartNight builds a seeded night and runs it until the
 * clue chain is settled, and the Expect helpers then compare a room with its own RoomEffectNo.
 * Since the effects are dealt out by seed, the tests derive what they expect from that number
 * instead of from the room's index. Most of them repeat this over several seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "game/core/TimeScript.hpp"
#include "game/world/ABox.hpp"
#include "game/world/ACandle.hpp"
#include "tests/game/puzzle/PuzzleFixture.hpp"

namespace rudire::test {
namespace {

// Per effect, the gift spots its gift may stand on.
const std::vector<std::vector<int>> kSpots{
    {0, 1, 2}, {2}, {0, 1, 2, 3}, {0}, {0, 1, 2, 3}, {4}, {1}, {0, 1, 2, 3}, {0, 1}, {0, 1}, {0, 1},
};

constexpr int kSeeds = 8;

// Reads the object's own active flag, so the result does not depend on whether its parents are
// active.
bool Shown(const engine::Transform& t) {
    return t.gameObject().activeSelf();
}

bool OnCanvas(const engine::GameObject& go, const engine::Canvas& canvas) {
    return go.transform().parent() == &canvas.transform() && go.activeSelf();
}

class RoomsMainEffects : public PuzzleFixture {
protected:
    // Builds a night with the seed and runs it until one frame after the clue chain is final.
    void StartNight(uint32_t seed, int roomCount = 11) {
        BuildPuzzle(seed, roomCount);
        ASSERT_TRUE(RunToAcceptance());
        sim->Step();
    }

    // Chairs and microwave are there by default and vanish for effects 2 and 7, while the other
    // props stay hidden until their effect is dealt. Effects 0, 1 and 4 change none of them:
    // chairs and microwave show and the rest is hidden.
    void ExpectProps(const RoomScript& r) const {
        const int e = r.RoomEffectNo;
        EXPECT_EQ(Shown(*r.TheChairs), e != 2);
        EXPECT_EQ(Shown(*r.TheCandle), e == 3);
        EXPECT_EQ(Shown(*r.TheBrokenGlass), e == 5);
        // The television's effect is read from its first child, not from the set itself.
        EXPECT_EQ(Shown(*r.TheTV->transform().GetChild(0)), e == 6);
        EXPECT_EQ(r.TheMicrowave->activeSelf(), e != 7);
        ASSERT_TRUE(r.TheBox);
        // The lookup must find inactive objects too, because the box is switched off for every
        // effect but 8.
        EXPECT_EQ(r.TheBox.get(), &r.GetComponentInChildren<ABox>(true)->gameObject());
        EXPECT_EQ(r.TheBox->activeSelf(), e == 8);
        EXPECT_EQ(Shown(*r.TheOranges), e == 9);
        EXPECT_EQ(Shown(*r.TheBread), e == 10);
    }

    void ExpectGift(int index) const {
        const RoomScript& r = room(index);
        const int e = r.RoomEffectNo;
        // Fatal, since everything below reads through these two references.
        ASSERT_TRUE(r.ActiveGift && r.ActiveGS);
        EXPECT_EQ(r.ActiveGift->name, "GIFT BOX " + std::to_string(e));
        EXPECT_EQ(r.ActiveGS.get(), r.ActiveGift->GetComponent<GiftScript>());
        EXPECT_TRUE(r.ActiveGift->activeSelf());
        // Without a parent the gift stands on its own in the scene, and its position can be
        // compared directly with the spot's.
        EXPECT_EQ(r.ActiveGift->transform().parent(), nullptr);
        EXPECT_EQ(r.ActiveGS->ActiveRoomNo, index);
        EXPECT_EQ(r.ActiveGS->RoomEffectID, e);
        const engine::Vector3 at = r.ActiveGift->transform().position();
        const auto& spots = kSpots[e];
        // The position must equal one of the allowed spots exactly. Effect 5 may only use spot 4,
        // for example, while effect 2 may use any of spots 0 to 3.
        EXPECT_TRUE(std::any_of(spots.begin(), spots.end(),
                                [&](int spot) { return at == SpotPosition(index, spot); }))
            << "effect " << e;
        ASSERT_TRUE(r.ActiveGS->NoteTxt);
        // The note must be an object of its own; writing into the shared template would give the
        // rooms one common text.
        EXPECT_NE(r.ActiveGS->NoteTxt.get(), hub().NoteTxtTemplate.get());
        EXPECT_TRUE(OnCanvas(r.ActiveGS->NoteTxt->gameObject(), *canvas_));
    }

    void ExpectDisplays(const RoomScript& r) const {
        ASSERT_TRUE(r.DigitalDisplayTxt);
        EXPECT_TRUE(OnCanvas(*r.DigitalDisplayTxt, *canvas_));
        EXPECT_EQ(r.DigitalDisplayTxt->layer, 0);
        // Effect 7 takes the microwave away, so that room has no microwave display either.
        EXPECT_EQ(r.MicrowaveDisplayTxt.get() != nullptr, r.RoomEffectNo != 7);
        // With no display there is nothing left to check, and the lines below would read through
        // an empty reference.
        if (!r.MicrowaveDisplayTxt) return;
        EXPECT_TRUE(OnCanvas(*r.MicrowaveDisplayTxt, *canvas_));
        EXPECT_EQ(r.MicrowaveDisplayTxt->layer, 1);
    }
};

TEST_F(RoomsMainEffects, StartRegistersTheComponentAndWritesTheHintsByEffectNumber) {
    BuildPuzzle();
    // The component registers itself during the first step, so the hub has to be empty until then.
    EXPECT_FALSE(hub().RMS);
    sim->Step();
    EXPECT_EQ(hub().RMS.get(), rms_);
    EXPECT_EQ(rms().NoteDescriptions, kHints);
}

TEST_F(RoomsMainEffects, EveryRoomGetsADifferentEffectInTheOrderOfAssignment) {
    std::vector<int> firstRoomEffects;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartNight(seed);
        // A copy, because the sort below would otherwise destroy the order that ties entry k to
        // room k. The first entry is also saved before the sort, after which it would be 0 for
        // every seed.
        std::vector<int> effects = rms().RoomObjectAssignments;
        ASSERT_EQ(effects.size(), 11u);
        for (int k = 0; k < 11; ++k)
            EXPECT_EQ(room(k).RoomEffectNo, effects[k]);
        firstRoomEffects.push_back(effects[0]);
        std::sort(effects.begin(), effects.end());
        std::vector<int> all(11);
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(effects, all);
    }
    // The seed decides: not every night gives the first room the same effect.
    EXPECT_FALSE(std::all_of(firstRoomEffects.begin(), firstRoomEffects.end(),
                             [&](int e) { return e == firstRoomEffects[0]; }));
}

TEST_F(RoomsMainEffects, PropsGiftsNotesAndDisplaysFollowTheEffect) {
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartNight(seed);
        for (int k = 0; k < 11; ++k) {
            SCOPED_TRACE("room " + std::to_string(k));
            ExpectProps(room(k));
            ExpectGift(k);
            ExpectDisplays(room(k));
        }
        // Eleven digital and ten microwave displays, eleven room notes and the first gift's.
        EXPECT_EQ(canvas_->transform().childCount(), 11 + 10 + 11 + 1);
    }
}

TEST_F(RoomsMainEffects, OnlyTheLitCandleIsMarked) {
    StartNight(3);
    const auto marks = sim->scene().FindObjectsOfType<ACandle>(true);
    ASSERT_EQ(marks.size(), 1u);
    // Entry k of the assignments is the effect of room k, so the place of effect 3 in the list is
    // the index of the room with the lit candle.
    const auto lit =
        std::find(rms().RoomObjectAssignments.begin(), rms().RoomObjectAssignments.end(), 3) -
        rms().RoomObjectAssignments.begin();
    EXPECT_EQ(&marks[0]->transform(), room(static_cast<int>(lit)).TheCandle.get());
}

TEST_F(RoomsMainEffects, OnlyTheFlashingClocksRoomStopsFollowingTheClock) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartNight(seed);
        sim->Step(3);
        for (int k = 0; k < 11; ++k) {
            const RoomScript& r = room(k);
            auto* digital = r.DigitalDisplayTxt->GetComponent<TimeScript>();
            const std::string& digitalText = digital->DisplayTxt->text;
            // Effect 4 stops the clocks. In the other rooms both time references stay empty and
            // the digital display keeps running with the night's time.
            if (r.RoomEffectNo != 4) {
                EXPECT_FALSE(r.DigitalTime);
                EXPECT_FALSE(r.MicrowaveTime);
                EXPECT_TRUE(digital->Active);
                EXPECT_EQ(digitalText, "11:00 PM");
                continue;
            }
            // This room has effect 4, not 7, so its microwave display exists.
            auto* microwave = r.MicrowaveDisplayTxt->GetComponent<TimeScript>();
            EXPECT_EQ(r.DigitalTime.get(), digital);
            EXPECT_EQ(r.MicrowaveTime.get(), microwave);
            EXPECT_FALSE(digital->Active);
            EXPECT_FALSE(microwave->Active);
            EXPECT_EQ(digitalText, "12:00 PM");
            EXPECT_EQ(microwave->DisplayTxt->text, "12:00");
            // One start in the whole night, together with the object name below, ties the flashing
            // to this very room.
            const auto flashing = std::count_if(starts_.begin(), starts_.end(), [&](const auto& s) {
                return s.comp == "RoomScript" && s.name == "ClocksFlashing";
            });
            EXPECT_EQ(flashing, 1);
            EXPECT_EQ(std::find_if(starts_.begin(), starts_.end(),
                                   [](const auto& s) { return s.name == "ClocksFlashing"; })
                          ->obj,
                      r.gameObject().name);
        }
    }
}

TEST_F(RoomsMainEffects, ARoomPastTheEleventhIsLeftAlone) {
    // With twelve rooms there is one more than there are effects. The extra room keeps effect -1
    // and gets no gift, displays or box.
    StartNight(5, 12);
    const RoomScript& extra = room(11);
    EXPECT_EQ(extra.RoomEffectNo, -1);
    EXPECT_FALSE(extra.ActiveGift);
    EXPECT_FALSE(extra.ActiveGS);
    EXPECT_FALSE(extra.DigitalDisplayTxt);
    EXPECT_FALSE(extra.MicrowaveDisplayTxt);
    EXPECT_FALSE(extra.TheBox);
    EXPECT_EQ(rms().RoomObjectAssignments.size(), 11u);
}

}  // namespace
}  // namespace rudire::test
