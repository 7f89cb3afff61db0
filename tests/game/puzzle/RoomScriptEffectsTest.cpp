/*
 * Checks how a room acts out its effect number: the bed and blinds, the TV static, the flashing
 * clocks, the hiding intruder and the mirror at lights out. Tests set RoomEffectNo in the
 * BuildRooms callback, before the first frame, then step the simulation and read back blend
 * shapes, materials, active flags and triggers. The intruder also depends on the clue chain and
 * the count of opened boxes, which BuildPair writes straight into the puzzle component while that
 * stays disabled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/core/TimeScript.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/world/LightScript.hpp"
#include "game/world/TriggerAreaScript.hpp"
#include "tests/game/puzzle/RoomFixture.hpp"

namespace rudire::test {
namespace {

// ---- Bed and blinds ------------------------------------------------------------------------

struct PoseRow {
    const char* name;
    int effect;
    float bed;
    float blinds;
};

class RoomPoses : public RoomFixture, public ::testing::WithParamInterface<PoseRow> {};

// Held every late step, whatever else poses them in between.
TEST_P(RoomPoses, TheEffectHoldsTheBedOrTheBlindsOpen) {
    const PoseRow row = GetParam();
    BuildRooms(1, [&](engine::Scene&) { rooms_[0]->RoomEffectNo = row.effect; });
    RoomScript& r = room();
    EXPECT_EQ(r.TheBed->GetBlendShapeWeight(0), row.bed);
    EXPECT_EQ(r.TheBlinds->GetBlendShapeWeight(0), row.blinds);
    // Both weights are zeroed by hand; the next step must bring the effect's pose back, which a
    // pose written once at set-up would not do.
    r.TheBed->SetBlendShapeWeight(0, 0);
    r.TheBlinds->SetBlendShapeWeight(0, 0);
    sim->Step();
    EXPECT_EQ(r.TheBed->GetBlendShapeWeight(0), row.bed);
    EXPECT_EQ(r.TheBlinds->GetBlendShapeWeight(0), row.blinds);
    // Only the static room touches the screen.
    EXPECT_FALSE(r.TVRend->sharedMaterial()->mainTexture);
}

// The last two rows show that an effect without a pose, or no effect at all, leaves both weights
// at 0.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomPoses,
                         ::testing::Values(PoseRow{"UnmadeBed", 0, 100, 0},
                                           PoseRow{"OpenBlinds", 1, 0, 100},
                                           PoseRow{"MissingChairs", 2, 0, 0},
                                           PoseRow{"Unassigned", -1, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- TV static -----------------------------------------------------------------------------

class TvStatic : public RoomFixture {};

TEST_F(TvStatic, ChangesToAnotherFrameOnEverySixteenthFrame) {
    BuildRooms(1, [this](engine::Scene&) { rooms_[0]->RoomEffectNo = 6; });
    const RoomScript& r = room();
    const auto& frames = rms().StaticTextures;
    engine::TexturePtr shown = r.TVRend->material()->mainTexture;
    int changes = 0;
    // Any 640 consecutive frames hold exactly 40 multiples of 16, so the final count does not
    // depend on which frame the loop starts at.
    for (int i = 0; i < 16 * 40; ++i) {
        sim->Step();
        // The counter has moved past the frame just stepped, so one is taken off to get the index
        // that frame ran under.
        const long frame = sim->engine.frameCount() - 1;
        const engine::TexturePtr now = r.TVRend->material()->mainTexture;
        if (frame % 16 != 0) {
            EXPECT_EQ(now, shown) << "frame " << frame;
            continue;
        }
        ++changes;
        // A picture must differ from the one before it, so a free random pick among the four,
        // which could repeat, would fail here.
        EXPECT_NE(now, shown) << "frame " << frame;
        ASSERT_GE(r.TVStaticIndexNo, 0);
        ASSERT_LT(r.TVStaticIndexNo, 4);
        EXPECT_EQ(now, frames[r.TVStaticIndexNo]);
        shown = now;
    }
    EXPECT_EQ(changes, 40);
    // The screen's own material changes, not the one it shares with the microwave door.
    const auto* door = r.TheMicrowave->transform().Find("Door");
    EXPECT_FALSE(
        door->gameObject().GetComponent<engine::Renderer>()->sharedMaterial()->mainTexture);
}

// ---- Flashing clocks -----------------------------------------------------------------------

class FlashingClocks : public RoomFixture {};

TEST_F(FlashingClocks, ShowForOneAndAHalfSecondsThenHideForOne) {
    BuildRooms(1, [this](engine::Scene&) {
        RoomScript& r = *rooms_[0];
        r.RoomEffectNo = 4;
        r.DigitalTime = digitalClock_;
        r.MicrowaveTime = microwaveClock_;
        // Both clocks start hidden, so the first check after StartSequence shows that the sequence
        // switches them on at once, without waiting for a frame.
        digitalClock_->gameObject().SetActive(false);
        microwaveClock_->gameObject().SetActive(false);
    });
    room().StartSequence("ClocksFlashing");
    // Besides giving the state of the digital clock, this checks on each call that the microwave
    // clock agrees with it.
    const auto shown = [this] {
        const bool digital = digitalClock_->gameObject().activeSelf();
        EXPECT_EQ(microwaveClock_->gameObject().activeSelf(), digital);
        return digital;
    };
    EXPECT_TRUE(shown());
    for (int i = 1; i <= 60 * 10; ++i) {
        sim->Step();
        // One cycle is 1.5 s shown plus 1 s hidden. At 3 s the phase is 0.5 and the clocks show;
        // at 4.5 s it is 2.0 and they are hidden.
        const float phase = std::fmod(static_cast<float>(i) * Sim::kFrame, 2.5f);
        // A frame either side of each switch is left to the wait's rounding.
        if (std::abs(phase - 1.5f) < 0.04f || phase < 0.04f || phase > 2.46f) continue;
        EXPECT_EQ(shown(), phase < 1.5f) << "at " << static_cast<float>(i) * Sim::kFrame << " s";
    }
}

// ---- Hiding intruder -----------------------------------------------------------------------

// Room 0 shows the broken mirror, room 1 the candle.
class HidingIntruder : public RoomFixture {
protected:
    // The chain is indexed by the number of boxes opened, and its entries are effect numbers.
    // Chain, count and observer are set after BuildRooms has run its frame, so the tests count
    // their steps from here.
    void BuildPair(std::vector<int> chain, int opened) {
        BuildRooms(2, [this](engine::Scene&) {
            rooms_[0]->RoomEffectNo = 5;
            rooms_[1]->RoomEffectNo = 3;
        });
        sim->engine.sequenceObserver = [this](const engine::Component&, std::string_view name,
                                              bool started) {
            if (started && name == "DaduzoHideWait") ++hideStarts;
        };
        rms().OrderedClueList = std::move(chain);
        rms().BoxesOpened = opened;
    }

    // Needs the intruder to be present; tests check ActiveHidingDaduzo before they call it.
    engine::Animator& animator() const {
        return *room().ActiveHidingDaduzo->GetComponent<engine::Animator>();
    }

    int hideStarts = 0;
};

// A chain with the broken mirror ninth, as every accepted chain has it.
const std::vector<int> kChain{0, 1, 2, 6, 4, 7, 3, 8, 9, 5, 10, 11};

struct TargetRow {
    const char* name;
    std::vector<int> chain;
    int opened;
    bool hides;
};

// With kChain and 9 boxes opened, entry 9 is effect 5, the broken mirror, so he hides; with 8
// opened, entry 8 is effect 9 and he does not.
class HidingTarget : public HidingIntruder, public ::testing::WithParamInterface<TargetRow> {};

TEST_P(HidingTarget, HidesOnlyWhileTheBrokenMirrorRoomIsTheTargetAfterLightsOut) {
    const TargetRow& row = GetParam();
    BuildPair(row.chain, row.opened);
    // He needs two frames to appear, so the third leaves one in which a second start would show up
    // in hideStarts.
    sim->Step(3);
    EXPECT_EQ(static_cast<bool>(room(0).ActiveHidingDaduzo), row.hides);
    EXPECT_EQ(room(0).CanSpawnDaduzo, !row.hides);
    EXPECT_EQ(hideStarts, row.hides ? 1 : 0);
    EXPECT_FALSE(room(1).ActiveHidingDaduzo);
    EXPECT_TRUE(room(1).CanSpawnDaduzo);
}

// The mirror at entry 7 with 7 opened still counts, but at entry 6 with 6 opened it does not,
// although it is the target there too. An empty chain and a count of 12, one past the last entry,
// must both be taken as no target.
INSTANTIATE_TEST_SUITE_P(
    Rooms, HidingTarget,
    ::testing::Values(
        TargetRow{"MirrorNinth", kChain, 9, true}, TargetRow{"BeforeTheMirror", kChain, 8, false},
        TargetRow{"MirrorSeventh", {0, 1, 2, 6, 4, 7, 3, 5, 8, 9, 10, 11}, 7, true},
        TargetRow{"MirrorBeforeLightsOut", {0, 1, 2, 6, 4, 7, 5, 3, 8, 9, 10, 11}, 6, false},
        TargetRow{"NoChainYet", {}, 9, false}, TargetRow{"PastTheChain", kChain, 12, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HidingIntruder, AppearsTwoFramesLaterInHisPlaceWithHisAnimationSet) {
    BuildPair(kChain, 9);
    sim->Step();
    // The flag drops a frame before the copy exists, which keeps the room from starting the
    // sequence again while the first one is still waiting.
    EXPECT_FALSE(room().CanSpawnDaduzo);
    EXPECT_FALSE(room().ActiveHidingDaduzo);
    sim->Step();
    ASSERT_TRUE(room().ActiveHidingDaduzo);
    const engine::GameObject& hiding = *room().ActiveHidingDaduzo;
    // He must be a copy: the template itself stays inactive, as the last check of this test
    // confirms.
    EXPECT_NE(&hiding, hidingTemplate_);
    EXPECT_TRUE(hiding.activeInHierarchy());
    // He is parented to the hiding area, so the position and the half turn below are in that
    // area's space, not the room's.
    EXPECT_EQ(hiding.transform().parent(), &room().DaduzoTAS->transform());
    const engine::Vector3 at = hiding.transform().localPosition;
    EXPECT_NEAR(at.x, 2.291f, 1e-5f);
    EXPECT_NEAR(at.y, 0, 1e-5f);
    EXPECT_NEAR(at.z, 1.211f, 1e-5f);
    EXPECT_NEAR(hiding.transform().localEulerAngles().y, 180, 1e-3f);
    // Compares the pointer, so it has to be the very override that was handed to the puzzle
    // component.
    EXPECT_EQ(animator().animationSet(), hidingOverride_);
    EXPECT_FALSE(hidingTemplate_->activeSelf());
}

TEST_F(HidingIntruder, HidesWhenRudireStepsInAndIsGoneAboutTwoSecondsLater) {
    BuildPair(kChain, 9);
    sim->RunSeconds(3);
    ASSERT_TRUE(room().ActiveHidingDaduzo);
    EXPECT_FALSE(animator().GetTrigger("Hide"));

    // Moved by hand instead of with PlaceRudire, so that the times below run from the frame in
    // which the area first reports her.
    rig_->transform().SetPosition(InRoom(0, kBeforeBathroom) + engine::Vector3{0, 1, 0});
    ASSERT_TRUE(sim->RunUntil([this] { return !room().DaduzoTAS->InArea.empty(); }, 10));
    // Counted from her entry, the trigger has to come between 0.05 and 0.15 s, and he has to
    // vanish between 2.05 and 2.15 s.
    sim->RunSeconds(0.05f);
    EXPECT_FALSE(animator().GetTrigger("Hide"));
    sim->RunSeconds(0.1f);
    // The animation set poses nothing and so never uses the trigger up, which is why it can still
    // be read here.
    EXPECT_TRUE(animator().GetTrigger("Hide"));
    sim->RunSeconds(1.9f);
    EXPECT_TRUE(room().ActiveHidingDaduzo);
    sim->RunSeconds(0.1f);
    EXPECT_FALSE(room().ActiveHidingDaduzo);

    // Once a night: the room is still the target, but he does not come back.
    sim->RunSeconds(3);
    EXPECT_FALSE(room().ActiveHidingDaduzo);
    EXPECT_EQ(hideStarts, 1);
}

// ---- Mirrors at lights out -----------------------------------------------------------------

struct MirrorRow {
    const char* name;
    int effect;
    bool darkens;
};

class MirrorOff : public RoomFixture, public ::testing::WithParamInterface<MirrorRow> {};

TEST_P(MirrorOff, DarkensEveryMirrorButTheBrokenOnes) {
    const MirrorRow row = GetParam();
    BuildRooms(1, [&](engine::Scene&) { rooms_[0]->RoomEffectNo = row.effect; });
    // The surface is reached from the camera as the second child of their common parent, so the
    // order of the mirror's children matters here.
    const engine::Renderer& surface = *room()
                                           .RenderTextureCamera->transform()
                                           .parent()
                                           ->GetChild(1)
                                           ->gameObject()
                                           .GetComponent<engine::Renderer>();
    // Taken before MirrorOff, since the call may swap it. Comparing pointers tells the shared dark
    // material from one that merely looks black.
    const engine::MaterialPtr live = surface.sharedMaterial();
    room().MirrorOff();
    EXPECT_EQ(surface.sharedMaterial(), row.darkens ? darkMirror_ : live);
}

INSTANTIATE_TEST_SUITE_P(Rooms, MirrorOff,
                         ::testing::Values(MirrorRow{"BrokenMirror", 5, false},
                                           MirrorRow{"Candle", 3, true},
                                           MirrorRow{"Unassigned", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class RoomMirror : public RoomFixture {};

TEST_F(RoomMirror, ARoomWithoutAMirrorCameraKeepsItsMirror) {
    BuildRooms(1, [this](engine::Scene&) {
        // Switched off before the first frame, so the room's set-up finds no camera and its
        // reference stays empty.
        rooms_[0]->transform().Find("Mirror")->Find("MirrorCamera")->gameObject().SetActive(false);
    });
    EXPECT_FALSE(room().RenderTextureCamera);
    // Found by name this time, as there is no camera to start from.
    const engine::Renderer& surface = *room()
                                           .transform()
                                           .Find("Mirror")
                                           ->Find("MirrorSurface")
                                           ->gameObject()
                                           .GetComponent<engine::Renderer>();
    const engine::MaterialPtr live = surface.sharedMaterial();
    PlaceRudire(0, kInBathroom);
    room().MirrorOff();
    EXPECT_EQ(surface.sharedMaterial(), live);
    // The missing camera must not hold up the rest: the bathroom light still answers to Rudire.
    EXPECT_TRUE(room().BathroomLight->LightActive);
}

}  // namespace
}  // namespace rudire::test
