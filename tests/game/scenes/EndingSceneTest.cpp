#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <glm/glm.hpp>

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/CutsceneLines.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/ClosetDoorScript.hpp"
#include "game/world/CutsceneCharacter.hpp"
#include "game/world/StageMarks.hpp"
#include "game/world/TrackPlayerScript.hpp"
#include "tests/game/scenes/NightFixture.hpp"

namespace rudire::test {
namespace {

using EndingScene = NightFixture;

// Before and after the last note the closet only gets her remark.
class ClosetClick : public EndingScene, public testing::WithParamInterface<int> {};

// The count has to match exactly: 10 and 12 each expect one ClosetLookNormal and no EndingScene,
// 11 the reverse. A condition of "eleven or more" would fail at 12.
TEST_P(ClosetClick, StartsTheEndingOnlyAtElevenOpenedBoxes) {
    const bool last = GetParam() == 11;
    ClickTheCloset(GetParam());
    EXPECT_EQ(Starts("EndingScene").size(), last ? 1u : 0u);
    EXPECT_EQ(Starts("ClosetLookNormal").size(), last ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(OpenedBoxes, ClosetClick, testing::Values(10, 11, 12));

// Between the two conversations the screen goes black, the house is lit behind it and the
// picture comes back, each fade as long as its speed makes it.
TEST_F(EndingScene, BlackOutBetweenTheConversations) {
    ClickTheCloset(11);
    ASSERT_TRUE(ClickUntilLine(Director().Lines->Ending.ExplainYourself));
    ASSERT_TRUE(ClickUntil([] { return !DC().DialogActive; }));
    const long closed = Frame() - 1;
    ASSERT_TRUE(RunUntil([] { return DC().ScreenIsOut; }, 60 * 5));
    const long black = Frame() - 1;
    // 0.75 s, then 56 physics steps at speed 5.
    EXPECT_NEAR(black - closed, 45 + 68, 1);
    Step();
    EXPECT_EQ(DC().FadeValue, 1) << "held fully black";
    ASSERT_TRUE(RunUntil([] { return !DC().FadeOut; }, 60 * 5));
    const long fadeIn = Frame() - 1;
    EXPECT_NEAR(fadeIn - black, 120, 1);
    for (const engine::Ref<engine::Light>& light : Hub().MainLights)
        EXPECT_TRUE(light->enabled());
    // 22 physics steps at the same speed.
    ASSERT_TRUE(RunUntil([] { return !DC().ScreenIsOut; }, 60 * 5));
    EXPECT_NEAR(Frame() - 1 - fadeIn, 27, 1);
}

TEST_F(EndingScene, ConversationSpeakersAmbianceAndTheRecordedCompletion) {
    ClickTheCloset(11);
    ASSERT_EQ(Starts("EndingScene").size(), 1u);
    const long begun = Starts("EndingScene").at(0);
    EXPECT_FALSE(Hub().PlayerControl);
    const EndingLines say = Director().Lines->Ending;
    const engine::SpritePtr rudirePortrait = DC().RudirePortrait;
    const engine::SpritePtr guyPortrait = DC().GuyPortraitNormal;
    said_.clear();

    // The camera sits on her eye point once she stands before the opened closet.
    EXPECT_EQ(Bank().AmbianceIndexNo, 0);
    ASSERT_TRUE(RunUntil([] { return Hub().Cutscene; }, 10));
    EXPECT_EQ(Bank().AmbianceIndexNo, -1);
    ASSERT_TRUE(RunUntil([] { return Director().TheCloset->Open; }, 60 * 3));
    Step(90);
    // Her pace stops her short of the spot, by about half a unit.
    EXPECT_LT(glm::distance(Rudire().transform().position(), house::kBeforeTheCloset), 0.6f);
    EXPECT_EQ(Hub().CutsceneCameraTarget->parent(), &Rudire().transform());
    EXPECT_LT(glm::distance(Hub().MainCam->transform().position(),
                            Hub().CutsceneCameraTarget->position()),
              1e-3f);

    // The intruder has come out of the closet up to her when he speaks.
    ASSERT_TRUE(RunUntil([] { return DC().Typing; }, 60 * 8));
    EXPECT_LT(glm::distance(Director().TheGuy->transform().position(), house::kOutOfTheCloset),
              0.5f);
    EXPECT_EQ(Bank().AmbianceIndexNo, -1);

    // Silent from the second step until the first line after the fade.
    long ambianceBack = -1;
    ASSERT_TRUE(ClickUntil([&] {
        if (Bank().AmbianceIndexNo != -1 && ambianceBack < 0) ambianceBack = Frame() - 1;
        return said_.size() == 11;
    }));
    EXPECT_EQ(ambianceBack, said_[10].startFrame);
    EXPECT_EQ(said_[10].line, say.Commune);

    ASSERT_TRUE(ClickUntil([&] { return Bank().AmbianceIndexNo == -1; }));
    const long silentAgain = Frame() - 1;
    EXPECT_FALSE(Hub().xGameComplete);
    ASSERT_TRUE(RunUntil([this] { return loads_ > 0; }, 60 * 20));
    Step();

    struct Expected {
        const std::string& line;
        const char* name;
    };
    const std::vector<Expected> expected{
        {say.CaughtYou, "???"},       {say.Dots, "???"},
        {say.WaitAMinute, "???"},     {say.NotTheMan, "???"},
        {say.What, "Rudire"},         {say.SupposedToBeHere, "???"},
        {say.Address, "???"},         {say.OtherNumber, "Rudire"},
        {say.WrongHouse, "???"},      {say.ExplainYourself, "Rudire"},
        {say.Commune, "???"},         {say.Tree, "???"},
        {say.Sacred, "???"},          {say.CutAnyway, "???"},
        {say.ReadyToFight, "???"},    {say.ElderHeldBack, "???"},
        {say.TrackedDown, "Daduzo"},  {say.OnlyToScare, "Daduzo"},
        {say.WrongAddress, "Daduzo"}, {say.Sorry, "Daduzo"},
        {say.MustFindHim, "Daduzo"},  {say.AreYouMad, "Rudire"},
        {say.Huh, "Daduzo"},          {say.NoBarging, "Rudire"},
        {say.GetHurt, "Rudire"},      {say.WhatAboutHim, "Daduzo"},
        {say.ForgetHim, "Rudire"},    {say.TooYoung, "Rudire"},
        {say.NotTheLaw, "Rudire"},    {say.RightWay, "Rudire"},
        {say.WrongWay, "Rudire"},     {say.Enough, "Rudire"},
        {say.LetMeSleep, "Rudire"},   {say.NeverAgain, "Rudire"},
        {say.Thanks, "Daduzo"}};
    ASSERT_EQ(said_.size(), expected.size());
    std::vector<engine::AudioPlay> beeps = Plays("Menuing");
    std::erase_if(beeps, [&](const auto& b) { return b.frame < begun; });
    for (size_t i = 0; i < said_.size(); ++i) {
        SCOPED_TRACE(said_[i].line);
        EXPECT_EQ(said_[i].line, expected[i].line);
        EXPECT_EQ(said_[i].name, expected[i].name);
        EXPECT_EQ(said_[i].portrait,
                  std::string(expected[i].name) == "Rudire" ? rudirePortrait : guyPortrait);
        EXPECT_FALSE(said_[i].italic);
        EXPECT_TRUE(said_[i].besidePortrait);
        EXPECT_EQ(BeepedAt(said_[i].startFrame), i != 0 && i != 10);
    }
    EXPECT_EQ(beeps.size(), said_.size() - 2 + 2);
    EXPECT_GT(silentAgain, said_.back().startFrame);

    // The reloaded night read the completion from the settings file, and its title shows it.
    EXPECT_TRUE(std::filesystem::exists(data_ / "GameData.dat"));
    EXPECT_TRUE(Hub().xGameComplete);
    EXPECT_TRUE(Hub().ShowTitle);
    ASSERT_TRUE(RunUntil([] { return DC().MainMenuOptions->activeInHierarchy(); }, 60 * 30));
    Step();
    EXPECT_TRUE(DC().CompleteStar->activeInHierarchy());
}

}  // namespace
}  // namespace rudire::test
