#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/Engine.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/CutsceneLines.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/CutsceneCharacter.hpp"
#include "game/world/DoorScript.hpp"
#include "game/world/StandPoint.hpp"
#include "game/world/TrackPlayerScript.hpp"
#include "tests/game/scenes/NightFixture.hpp"

namespace rudire::test {
namespace {

class CaughtGameOver : public NightFixture {
protected:
    // Opens a room gift that is not the next one and waits for the game over to start.
    void OpenAWrongGift() {
        // Drops the lines spoken so far, so that the narration check sees just those of the game
        // over.
        said_.clear();
        const RoomsMainScript& rms = Puzzle();
        // Two places past the opened count lies beyond the next gift in order. The at() call
        // throws if the chain has no such entry.
        wrong_ = rms.GiftsInOrder.at(static_cast<size_t>(rms.BoxesOpened) + 2).get();
        Open(*wrong_);
        ASSERT_TRUE(RunUntil([this] { return !Starts("CaughtGameOver").empty(); }, 60 * 5));
        // The director's room number is read after the game over has begun, because that is what
        // it describes.
        room_ = Puzzle().AllRooms.at(static_cast<size_t>(Director().IncorrectRoomNo)).get();
    }
    // The frame the intruder is sent at her.
    long RunUntilTheApproach() {
        // These are EXPECT checks because GoogleTest's fatal ones cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(RunUntil([this] { return !Plays(Bank().CaughtSound).empty(); }, 60 * 10));
        const engine::Vector3 stands = Director().TheGuy->GoToPosition;
        EXPECT_TRUE(RunUntil([&] { return Director().TheGuy->GoToPosition != stands; }, 60 * 10));
        // RunUntil stops after the step that met the condition, so the event belongs to the frame
        // before the current one.
        return Frame() - 1;
    }
    // The frame of the cut to black that ends the approach.
    long RunUntilTheCut() {
        // The screen also goes black before the face-to-face scene, so this may only be called
        // once the approach has begun.
        EXPECT_TRUE(RunUntil([] { return DC().FadeOut; }, 60 * 10));
        return Frame() - 1;
    }

    GiftScript* wrong_ = nullptr;
    RoomScript* room_ = nullptr;
};

TEST_F(CaughtGameOver, BeforeLightsOutFaceToFaceThenNarrationThenReload) {
    PlayIntro();
    const size_t doorSounds = Plays(Bank().DoorOpen).size();
    OpenAWrongGift();
    EXPECT_EQ(Director().IncorrectRoomNo, wrong_->ActiveRoomNo);
    EXPECT_EQ(Bank().AmbianceIndexNo, -1);
    EXPECT_EQ(DC().FadeSpeed, 7);
    ASSERT_TRUE(RunUntil([] { return DC().ScreenIsOut; }));
    Step();
    EXPECT_EQ(DC().FadeValue, 1) << "held fully black";
    // Both doors of the room are opened without a sound while the screen is black.
    EXPECT_TRUE(room_->MainDoor->DoorOpen && room_->MainDoor->SoundMute);
    EXPECT_TRUE(room_->BathroomDoor->DoorOpen && room_->BathroomDoor->SoundMute);
    ASSERT_TRUE(RunUntil([] { return Hub().Cutscene; }, 70));
    const long placed = Frame() - 1;
    CutsceneCharacter& guy = *Director().TheGuy;
    EXPECT_TRUE(guy.gameObject().activeInHierarchy());
    EXPECT_LT(
        glm::distance(Rudire().transform().position(), room_->RudirePoint->transform().position()),
        0.05f);
    EXPECT_LT(glm::distance(Hub().MainCam->transform().position(), guy.CameraLatch->position()),
              0.05f);
    EXPECT_EQ(Hub().CutsceneCameraTarget.get(), guy.CameraLatch.get());

    engine::GameObject& candle = *Rudire().HeldCandle;
    engine::Transform* hand = candle.transform().parent();
    const long approach = RunUntilTheApproach();
    const engine::Vector3 from = guy.transform().position();
    const long cut = RunUntilTheCut();
    // The room's stand points are out of his reach: he walks at her, a metre and more, and is
    // cut off as he comes within reach, before the failsafe; she only readied herself, the
    // candle stays put.
    EXPECT_GT(glm::distance(from, guy.GoToPosition), 1.8f + 1);
    EXPECT_GT(glm::distance(from, guy.transform().position()), 1.0f);
    EXPECT_LT(cut - approach, 21 + 299);
    EXPECT_LE(glm::distance(guy.transform().position(), guy.GoToPosition), 1.8f);
    EXPECT_TRUE(guy.StepMute);
    EXPECT_EQ(candle.transform().parent(), hand);
    EXPECT_FALSE(candle.GetComponent<engine::Rigidbody>());
    EXPECT_FALSE(candle.activeSelf());
    EXPECT_EQ(Plays(Bank().DoorOpen).size(), doorSounds);

    const auto caught = Plays(Bank().CaughtSound);
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_FLOAT_EQ(caught[0].volume, Hub().GlobalSoundVol);
    // The picture fades in a quarter second after they are placed and has cleared by the time
    // she turns to him, half a second later, when he is heard.
    EXPECT_NEAR(caught[0].frame - placed, 15 + 30, 1);

    const CaughtLines say = Director().Lines->Caught;
    ASSERT_TRUE(ClickUntil([this] { return loads_ > 0; }));
    Step();
    ExpectNarration({say.ClosesIn, say.Thud, say.Silence, say.Dots, say.Hospital, say.CarriedOn,
                     say.Cane, say.Doctor, say.Christmas},
                    {0});
    ASSERT_EQ(said_.size(), 9u);
    EXPECT_NEAR(said_[0].startFrame - cut, 150, 1);
    const auto cane = Plays(Bank().CaneHit);
    ASSERT_EQ(cane.size(), 1u);
    EXPECT_NEAR(cane[0].frame - said_[1].startFrame, 15, 1);
    EXPECT_FLOAT_EQ(cane[0].volume, Hub().GlobalSoundVol * 0.6f);
}

// The reload starts the night over on the title screen.
TEST_F(CaughtGameOver, ReloadsOneSecondAfterTheLastClickIntoANewTitle) {
    PlayIntro();
    OpenAWrongGift();
    ASSERT_TRUE(RunUntil([] { return DC().DialogActive; }, 60 * 20));
    const long begun = Starts("CaughtGameOver").at(0);
    ASSERT_TRUE(ClickUntil([&] {
        const auto closes = Starts("DialogOver");
        // Dialogs that closed before the game over began are ignored, so the intro's cannot end
        // the clicking too soon.
        return std::any_of(closes.begin(), closes.end(), [&](long f) { return f > begun; });
    }));
    const long closed = Frame() - 1;
    ASSERT_TRUE(RunUntil([this] { return loads_ > 0; }, 90));
    EXPECT_NEAR(Frame() - 1 - closed, 60, 1);
    Step();
    EXPECT_TRUE(Hub().ShowTitle);
    EXPECT_EQ(Puzzle().BoxesOpened, 0);
    EXPECT_FALSE(Director().TheGuy->gameObject().activeSelf());
}

TEST_F(CaughtGameOver, AfterLightsOutTheCandleFallsToTheFloor) {
    ReachLightsOut();
    OpenAWrongGift();
    engine::GameObject& candle = *Rudire().HeldCandle;
    const float floor = Rudire().transform().position().y;
    RunUntilTheApproach();
    // She lets go of the candle when she readies herself, about 21 frames into the approach, so 30
    // frames are enough.
    ASSERT_TRUE(RunUntil([&] { return candle.transform().parent() == nullptr; }, 30));
    auto* body = candle.GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->collisionDetectionMode, engine::CollisionDetectionMode::ContinuousDynamic);
    // The candle must start well above the floor, or the fall checked below would prove nothing.
    EXPECT_GT(candle.transform().position().y, floor + 0.5f);
    RunSeconds(2);
    EXPECT_LT(candle.transform().position().y, floor + 0.2f);
    // A lower bound as well, since a candle that fell through the floor would pass the check
    // above.
    EXPECT_GT(candle.transform().position().y, floor - 0.05f);
    EXPECT_LT(glm::length(body->velocity()), 0.1f);
}

// An intruder who cannot reach her is cut off 300 frames after she readies herself.
TEST_F(CaughtGameOver, ApproachFailsafeCutsAfterThreeHundredFrames) {
    PlayIntro();
    OpenAWrongGift();
    const long approach = RunUntilTheApproach();
    // Held back at the room's door, out of her reach.
    CutsceneCharacter& guy = *Director().TheGuy;
    // The agent is switched off before he is moved, so it cannot steer him back. At 4 units from
    // his goal he stays outside the 1.8 that counts as arrival.
    guy.NMA->SetEnabled(false);
    guy.transform().SetPosition(guy.GoToPosition + engine::Vector3{0, 0, 4});
    const long cut = RunUntilTheCut();
    // 21 frames until she is ready and 299 more make 320, with one frame of tolerance.
    EXPECT_NEAR(cut - approach, 21 + 299, 1);
    EXPECT_GT(glm::distance(guy.transform().position(), guy.GoToPosition), 1.8f);
    EXPECT_TRUE(guy.StepMute);
}

}  // namespace
}  // namespace rudire::test
