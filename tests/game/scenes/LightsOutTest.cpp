/*
 * Opens the seventh gift and checks the event in which the house goes dark. One test steps through
 * it frame by frame and compares sounds, candles and the return of control on a single time line;
 * the other waits for its end and inspects the lights and mirrors. The frame numbers are those of
 * the frame just played, so they can be compared directly with the sequence starts and the audio
 * log.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Renderer.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/world/ACandle.hpp"
#include "game/world/LightScript.hpp"
#include "game/world/TrackPlayerScript.hpp"
#include "tests/game/scenes/NightFixture.hpp"

namespace rudire::test {
namespace {

// The RoomEffectNo whose mirror keeps its own material when the others are darkened.
constexpr int kBrokenMirror = 5;

// Reaches the glass from its camera: the second child of the camera's parent carries the renderer.
// This depends on the order of the children in the scene. The shared material is returned so that
// it can be compared by identity with DarkMirrorMat.
engine::MaterialPtr MirrorSurface(const engine::Camera& mirror) {
    return mirror.transform()
        .parent()
        ->GetChild(1)
        ->GetComponent<engine::Renderer>()
        ->sharedMaterial();
}

class LightsOut : public NightFixture {
protected:
    // Frame by frame from the start of the event until control comes back.
    void WatchTheLightsGoOut() {
        OpenTheSeventhGift();
        start_ = Starts("LightsOut").at(0);
        EXPECT_FALSE(Hub().PlayerControl);
        EXPECT_EQ(Bank().AmbianceIndexNo, -1);
        EXPECT_EQ(Rudire().xValueCutsceneValue, 0);
        // Gives up 300 frames after the start, so an event that never ends fails the timing check
        // instead of hanging the test.
        while (!Hub().PlayerControl && Frame() - start_ < 300) {
            Step();
            // Overwritten for as long as a candle is found, which leaves the last frame that still
            // had one. The hidden candle in her hand is tracked the same way.
            if (engine::FindObjectOfType<ACandle>()) candleUntil_ = Frame() - 1;
            if (!Rudire().HeldCandle->activeSelf()) heldHiddenUntil_ = Frame() - 1;
        }
        back_ = Frame() - 1;
    }
    long start_ = 0;
    long back_ = 0;
    long candleUntil_ = -1;
    long heldHiddenUntil_ = -1;
};

TEST_F(LightsOut, ControlBackAfterOneAndThreeQuarterSecondsWithTheCandleInHand) {
    WatchTheLightsGoOut();
    // 45 frames to the first sound, 12 to the second and 48 to the pickup make 105, which is 1.75
    // seconds at 60 frames a second.
    EXPECT_NEAR(back_ - start_, 105, 1);
    EXPECT_EQ(Puzzle().BoxesOpened, 7);
    EXPECT_TRUE(Hub().LightsOut);
    EXPECT_EQ(Bank().AmbianceIndexNo, 1);

    const float v = Hub().GlobalSoundVol;
    const auto off2 = Plays(Bank().LightsOut2);
    const auto off1 = Plays(Bank().LightsOut1);
    const auto pickup = Plays(Bank().NewPickup);
    ASSERT_EQ(off2.size(), 1u);
    ASSERT_EQ(off1.size(), 1u);
    ASSERT_EQ(pickup.size(), 1u);
    EXPECT_NEAR(off2[0].frame - start_, 45, 1);
    EXPECT_NEAR(off1[0].frame - off2[0].frame, 12, 1);
    EXPECT_NEAR(pickup[0].frame - off1[0].frame, 48, 1);
    EXPECT_FLOAT_EQ(off2[0].volume, v * 0.9f);
    EXPECT_FLOAT_EQ(off1[0].volume, v * 0.6f);
    EXPECT_FLOAT_EQ(pickup[0].volume, v * 0.75f);
    EXPECT_EQ(pickup[0].frame, back_);

    // The room's candle goes with the lights; hers is lit only as control returns.
    EXPECT_EQ(candleUntil_, off2[0].frame - 1);
    EXPECT_FALSE(engine::FindObjectOfType<ACandle>());
    EXPECT_EQ(heldHiddenUntil_, pickup[0].frame - 1);
    EXPECT_TRUE(Rudire().HeldCandle->activeInHierarchy());
}

TEST_F(LightsOut, EveryLightOffAndEveryMirrorDarkButTheBrokenOnes) {
    ReachLightsOut();
    const MainControl& hub = Hub();
    for (const auto& light : hub.MainLights)
        EXPECT_FALSE(light->enabled());
    int live = 0;
    for (const auto& room : Puzzle().AllRooms) {
        EXPECT_FALSE(room->RoomLight->thisLight->enabled()) << room->RoomIndexNo;
        EXPECT_FALSE(room->BathroomLight->thisLight->enabled()) << room->RoomIndexNo;
        // Rooms without a mirror camera have no glass to look at.
        if (!room->RenderTextureCamera) continue;
        const bool dark = MirrorSurface(*room->RenderTextureCamera) == hub.DarkMirrorMat;
        EXPECT_EQ(dark, room->RoomEffectNo != kBrokenMirror) << room->RoomIndexNo;
        live += !dark;
    }
    // Without this count the comparison above would also pass if no room had a broken mirror at
    // all.
    EXPECT_EQ(live, 1);
    EXPECT_EQ(MirrorSurface(*hub.RudireMirrorRCamera), hub.DarkMirrorMat);
    EXPECT_FALSE(hub.RudireMirrorRCamera->enabled());
    // The rooms stay dark as she walks on.
    RunSeconds(3);
    for (const auto& room : Puzzle().AllRooms)
        EXPECT_FALSE(room->RoomLight->thisLight->enabled()) << room->RoomIndexNo;
}

}  // namespace
}  // namespace rudire::test
