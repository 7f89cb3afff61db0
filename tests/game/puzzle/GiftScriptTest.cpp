/*
 * Checks what happens from the click on a gift to the end of its opening, on a scene with one
 * first gift and eleven room gifts. Open takes control away and starts the gift's sequence, and
 * the tests then step to the frame before an expected event and one frame further, which fixes its
 * exact time. A right gift ends after 165 frames by raising the count and handing control back; a
 * wrong one branches off after the lid and starts the caught game over on a recording director.
 * The chain in GiftsInOrder together with BoxesOpened decides which gift is right, so a test sets
 * both before it opens anything.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/FadeScript.hpp"
#include "game/world/TrackPlayerScript.hpp"
#include "tests/game/core/HubFixture.hpp"

namespace rudire::test {
namespace {

// Also the length of the chain. With the first gift, which belongs to no room, there are 12 gifts
// and 12 notes at the start.
constexpr int kRooms = 11;
// The order the clue chain accepted, by room; deliberately not the rooms' own order.
constexpr std::array<int, kRooms> kOrder{3, 7, 0, 10, 5, 1, 8, 2, 9, 4, 6};
// Not 1, so a sound that left out the global volume would be noticed: opening gives 0.8 × 0.9 =
// 0.72 and the wrong answer 0.8 × 0.7 = 0.56.
constexpr float kVolume = 0.8f;
// Goes in front of the gift's own hint. The text is compared as a whole, so the closing blank line
// counts too.
constexpr const char* kHurry = "But hurry...\nFor at midnight I will come to find you.\n\n";

// Frames of 1/60 s from the opening: the bow's dissolve, the lid, and the end of each branch.
constexpr int kLidFrame = 60;
// 0.7 + 0.3 + 1.75 = 2.75 s, times 60 gives 165. The lid follows the first two waits, 1.0 s or 60
// frames. The wrong branch adds 0.15 s for its sound, 1.15 s or 69 frames, and 0.4 s more for the
// game over, 1.55 s or 93 frames.
constexpr int kRightEndFrame = 165;
constexpr int kWrongSoundFrame = 69;
constexpr int kCaughtFrame = 93;

// Stands in for the scene director: records each sequence started on it, with the game time.
class RecordingDirector : public engine::Cloneable<RecordingDirector, SceneControl> {
public:
    // The time is the engine's clock in seconds, which is compared with openedAt to get the delay
    // since the click.
    struct Run {
        std::string name;
        double time;
    };
    // In the order of starting, with repeats kept, so a sequence started twice shows up as two
    // entries.
    std::vector<Run> Runs;

protected:
    // Answers every name, so none of the director's own sequences run and an unexpected start is
    // recorded as well.
    engine::Sequence MakeSequence(std::string_view name) override {
        return Record(std::string(name));
    }

private:
    // The name is taken by value because a coroutine keeps its parameters in its own frame. A view
    // could refer to text that is gone by the time the body runs.
    engine::Sequence Record(std::string name) {
        Runs.push_back({std::move(name), engine::Engine::Current().time()});
        co_return;
    }
};

engine::AudioClipPtr Clip(std::string name) {
    // Only the name matters, since the tests find plays in the log by it.
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    return clip;
}

std::vector<engine::AudioPlay> PlaysOf(std::string_view clip) {
    // Returns copies in the order of playing, so a result stays valid when the log grows or is
    // cleared later.
    std::vector<engine::AudioPlay> out;
    for (const engine::AudioPlay& p : engine::AudioLog::plays())
        if (p.clip == clip) out.push_back(p);
    return out;
}

// The gift template's model: wrapping, the bow with its one blend shape, the lid and the note
// card, in that child order.
engine::SkinnedMeshRenderer& Bow(engine::GameObject& bow) {
    engine::MeshPtr mesh = engine::Mesh::Box({0.1f, 0.05f, 0.1f});
    // The only shape, hence index 0, which is the index whose weight the pull test reads.
    mesh->AddBlendShape("Pulled", [](const engine::MeshVertex&) {
        return engine::BlendShapeDelta{{0, 0.02f, 0}, {0, 0, 0}};
    });
    auto& renderer = bow.AddComponent<engine::SkinnedMeshRenderer>();
    renderer.SetSharedMesh(mesh);
    // The bow starts with this material; once the dissolve is through, its test expects the fade's
    // own NewMats[0] in its place.
    auto ribbon = std::make_shared<engine::Material>();
    ribbon->mainTexture = std::make_shared<engine::Texture>();
    renderer.SetSharedMaterial(ribbon);
    return renderer;
}

// The first gift and one gift per room, each with its floating note, the sound bank, the
// house's main lights (out, as after the lights-out event) and a stand-in director. The puzzle
// component stays off: the tests give it the accepted chain.
class GiftBox : public HubFixture {
protected:
    // Prepares everything in the order it is needed: objects first, then the hub's references and
    // the accepted chain, then play with one frame. It must be called before any other helper,
    // because the pointers below are null until then.
    void BuildHouse() {
        withSaveData = false;
        engine::AudioLog::Clear();
        Build([&](engine::Scene& s) {
            engine::GameObject& sound = s.CreateObject("TrackPlayer", &hub_->transform());
            bank = &sound.AddComponent<TrackPlayerScript>();
            bank->BoxOpen = Clip("BoxOpen");
            bank->WrongAnswer = Clip("WrongAnswer");
            rooms = &s.CreateObject("RoomsMain").AddComponent<RoomsMainScript>();
            rooms->SetEnabled(false);
            director = &s.CreateObject("Director").AddComponent<RecordingDirector>();
            // Switched off so that its regular updates stay out of the way. Sequences started on
            // it by name are recorded all the same.
            director->SetEnabled(false);
            for (int i = 0; i < 6; ++i) {
                auto& light =
                    s.CreateObject("MainLight" + std::to_string(i)).AddComponent<engine::Light>();
                // All six start dark, so a light that is on later must have been switched on by
                // the game.
                light.SetEnabled(false);
                lights.emplace_back(&light);
            }
            // Has to exist before the first MakeGift call, which hangs each note under it. The
            // notes are therefore not children of their gifts and have to be moved along by the
            // gift's script.
            canvas = &s.CreateObject("WSC");
            canvas->AddComponent<engine::Canvas>().renderMode =
                engine::Canvas::RenderMode::WorldSpace;
            first = &MakeGift(s, "InitialClue");
            for (int room = 0; room < kRooms; ++room) {
                GiftScript& gift = MakeGift(s, "Gift " + std::to_string(room));
                // Ties the gift to its room. The first gift is not given a number and keeps -1,
                // which the start test checks.
                gift.ActiveRoomNo = room;
                roomGifts.push_back(&gift);
            }
        });
        hub().SC = director;
        hub().RMS = rooms;
        hub().MainLights = lights;
        hub().GlobalSoundVol = kVolume;
        hub().TransparentRefA = std::make_shared<engine::Material>();
        hub().TransparentRefB = std::make_shared<engine::Material>();
        rooms->InitialClue = first;
        // Entry i is the gift that has to be opened when i boxes are done: entry 0 is room 3,
        // entry 1 room 7. With the rooms in plain order, a mix-up of room number and position
        // would go unnoticed.
        for (int room : kOrder)
            rooms->GiftsInOrder.emplace_back(roomGifts[room]);
        StartPlay();
        sim->Step();  // the gifts and the bank take their parts
    }

    GiftScript& MakeGift(engine::Scene& s, const std::string& name) {
        engine::GameObject& go = s.CreateObject(name);
        go.AddComponent<engine::Animator>();
        // The order is part of the contract: the gift takes child 1 as its bow and child 3 as its
        // note card, so a part added in between would shift both.
        for (const char* part : {"Wrapping", "Bow", "Lid", "NoteCard"})
            s.CreateObject(part, &go.transform());
        Bow(go.transform().GetChild(1)->gameObject());
        GiftScript& gift = go.AddComponent<GiftScript>();
        engine::GameObject& note = s.CreateObject("Note of " + name, &canvas->transform());
        gift.NoteTxt = &note.AddComponent<engine::Text>();
        // A different hint for each gift, so a text that ended up on the wrong note would be seen.
        gift.NoteTxt->text = "Hint in " + name;
        return gift;
    }

    // As the player controller does on a click, or the intro for the first gift.
    void Open(GiftScript& gift) {
        // Taken before the sequence starts, so that control found to be back later can only have
        // been returned by the opening.
        hub().PlayerControl = false;
        openedAt = sim->engine.time();
        gift.StartSequence("PresentOpenCoroutine");
    }

    // Opens the gift and waits out a right opening.
    void OpenThrough(GiftScript& gift) {
        Open(gift);
        // Fits the right branch only. A wrong gift would have started the game over long before
        // these 165 frames are up.
        sim->Step(kRightEndFrame);
    }

    // Valid only while BoxesOpened is below the length of the chain. After the eleventh room gift,
    // or with an empty chain, there is no such entry.
    GiftScript& NextInOrder() const { return *rooms->GiftsInOrder[rooms->BoxesOpened]; }

    // A note reference turns false once its object is destroyed, so this counts the notes that
    // still exist without touching the others.
    static int NotesLeft(const std::vector<GiftScript*>& gifts) {
        int left = 0;
        for (const GiftScript* gift : gifts)
            left += gift->NoteTxt ? 1 : 0;
        return left;
    }

    std::vector<GiftScript*> AllGifts() const {
        // The first gift comes first and the rooms follow in their own order, not in that of the
        // chain.
        std::vector<GiftScript*> all{first};
        all.insert(all.end(), roomGifts.begin(), roomGifts.end());
        return all;
    }

    int RunsOf(std::string_view name) const {
        int runs = 0;
        // Counts the starts of one sequence by exact name, while the size of Runs also includes
        // all the others.
        for (const RecordingDirector::Run& run : director->Runs)
            runs += run.name == name ? 1 : 0;
        return runs;
    }

    TrackPlayerScript* bank = nullptr;
    RoomsMainScript* rooms = nullptr;
    RecordingDirector* director = nullptr;
    std::vector<engine::Ref<engine::Light>> lights;
    engine::GameObject* canvas = nullptr;
    GiftScript* first = nullptr;
    std::vector<GiftScript*> roomGifts;
    // Game time of the latest Open; a second gift overwrites it.
    double openedAt = 0;
    engine::AudioRecording sounds;
};

TEST_F(GiftBox, StartTakesItsPartsAndGoesOnTheInteractableLayer) {
    // Nothing beyond BuildHouse is needed, since its final frame has already run the gifts'
    // starts.
    BuildHouse();
    for (const GiftScript* gift : AllGifts()) {
        SCOPED_TRACE(gift->gameObject().name);
        const engine::Transform& t = gift->transform();
        EXPECT_EQ(gift->AC.get(), gift->GetComponent<engine::Animator>());
        EXPECT_EQ(gift->BowString.get(),
                  t.GetChild(1)->GetComponent<engine::SkinnedMeshRenderer>());
        EXPECT_EQ(gift->NoteTransform.get(), t.GetChild(3));
        EXPECT_EQ(gift->NoteOffset, (engine::Vector3{0, 0.15f, 0.1f}));
        EXPECT_EQ(gift->gameObject().layer, 7);
        EXPECT_FALSE(gift->StringPull);
        EXPECT_EQ(gift->ActiveWeight, 0);
    }
    EXPECT_EQ(first->ActiveRoomNo, -1);
    EXPECT_EQ(first->RoomEffectID, -1);
    EXPECT_EQ(first->NextClueLocation, -1);
}

TEST_F(GiftBox, NoteFloatsTiltedBackAboveTheGiftFacingItsWay) {
    BuildHouse();
    engine::Transform& gift = first->transform();
    gift.SetPosition({1, 2, 3});
    // Yaw and roll together show that the offset turns with the whole rotation and not just with
    // the heading.
    gift.SetEulerAngles({0, 90, 10});
    // Scale stretches the box, not the note's offset.
    gift.localScale = {2, 2, 2};
    sim->Step();
    const engine::Transform& note = first->NoteTxt->transform();
    const engine::Quaternion turn = engine::Euler({0, 90, 10});
    // Built without the scale. Taking the offset through the gift's full transform would double it
    // to 0.3 and 0.2.
    const engine::Vector3 expected =
        engine::Vector3{1, 2, 3} + turn * engine::Vector3{0, 0.15f, 0.1f};
    EXPECT_NEAR(glm::distance(note.position(), expected), 0, 1e-5f);
    const engine::Quaternion facing = engine::Euler({-35.521f, 90, 10});
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped; 1 means equal facing.
    EXPECT_NEAR(std::abs(glm::dot(note.rotation(), facing)), 1, 1e-5f);

    // A second place, to show that the note is moved every frame and not just once at the start.
    gift.SetPosition({-4, 0, 0});
    sim->Step();
    EXPECT_NEAR(glm::distance(note.position(),
                              engine::Vector3{-4, 0, 0} + turn * engine::Vector3{0, 0.15f, 0.1f}),
                0, 1e-5f);
}

class GiftBoxBow : public GiftBox, public ::testing::WithParamInterface<float> {};

// The step counts frames, not seconds: at 60 frames a second the pull lasts about 2.4 s and at 30
// about 4.8 s, with the same weights on the same frames.
TEST_P(GiftBoxBow, PullsOpenIn143FramesWhateverTheFrameRate) {
    BuildHouse();
    Open(*first);
    ASSERT_TRUE(first->StringPull);
    // Still zero, because opening only sets the flag and the first increase comes with the next
    // frame.
    EXPECT_EQ(first->ActiveWeight, 0);
    const engine::SkinnedMeshRenderer& bow = *first->BowString;
    // 35 × 0.02 = 0.7 a late step.
    for (int frame = 1; frame <= 142; ++frame) {
        sim->engine.Step(GetParam());
        // The tolerance allows for the rounding that adds up over 142 float additions.
        ASSERT_NEAR(first->ActiveWeight, 0.7f * static_cast<float>(frame), 1e-3f)
            << "frame " << frame;
        ASSERT_EQ(bow.GetBlendShapeWeight(0), first->ActiveWeight);
    }
    EXPECT_LT(first->ActiveWeight, 100);
    // After 142 frames the weight is 99.4, and one more step would make it 100.1. The exact 100
    // below shows that it is held at the limit.
    sim->engine.Step(GetParam());
    EXPECT_EQ(first->ActiveWeight, 100);
    EXPECT_EQ(bow.GetBlendShapeWeight(0), 100);
}

INSTANTIATE_TEST_SUITE_P(GiftBox, GiftBoxBow, ::testing::Values(1.0f / 60, 1.0f / 30),
                         [](const auto& info) {
                             // Adding 0.5 rounds to the nearest whole number, so a quotient just
                             // below 60 does not become 59.
                             return std::to_string(static_cast<int>(1 / info.param + 0.5f)) + "fps";
                         });

TEST_F(GiftBox, BowDissolvesAfterPointSevenSeconds) {
    BuildHouse();
    Open(*first);
    engine::GameObject& bow = first->BowString->gameObject();
    // 0.7 s × 60 is 42 frames, so after 41 the fade must not be there yet and the next frame adds
    // it.
    sim->Step(41);
    EXPECT_EQ(bow.GetComponent<FadeScript>(), nullptr);
    sim->Step();
    FadeScript* fade = bow.GetComponent<FadeScript>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->CountdownTimer, 0);
    // Only the bow dissolves; the box has to stay visible.
    EXPECT_EQ(first->gameObject().GetComponent<FadeScript>(), nullptr);
    ASSERT_TRUE(sim->RunUntil([&] { return fade->FadeValue == 0; }, 60));
    EXPECT_EQ(first->BowString->material(), fade->NewMats[0]);
}

// The cutscene flag decides whether control returns at the end of the opening, and everything else
// has to be the same in both rows.
struct FirstGiftCase {
    const char* name;
    bool cutscene;
};

class GiftBoxFirst : public GiftBox, public ::testing::WithParamInterface<FirstGiftCase> {};

TEST_P(GiftBoxFirst, IsAlwaysRightKeepsItsNoteAndLeavesTheCountAlone) {
    BuildHouse();
    hub().Cutscene = GetParam().cutscene;
    const std::string text = first->NoteTxt->text;
    Open(*first);
    // Frame 59, the last one before the lid. The next step brings the trigger.
    sim->Step(kLidFrame - 1);
    EXPECT_FALSE(first->AC->GetTrigger("Opened"));
    sim->Step();
    EXPECT_TRUE(first->AC->GetTrigger("Opened"));
    // 165 - 60 - 1 = 104 frames lead to frame 164, where control is still withheld and the gift is
    // still on layer 7.
    sim->Step(kRightEndFrame - kLidFrame - 1);
    EXPECT_FALSE(hub().PlayerControl);
    EXPECT_EQ(first->gameObject().layer, 7);
    sim->Step();
    // Control comes back unless the intro still runs.
    EXPECT_EQ(hub().PlayerControl, !GetParam().cutscene);
    // Off layer 7 the gift no longer turns the dot red, which marks it as used.
    EXPECT_EQ(first->gameObject().layer, 1);
    EXPECT_EQ(rooms->BoxesOpened, 0);
    EXPECT_EQ(first->NoteTxt->text, text);
    EXPECT_EQ(NotesLeft(AllGifts()), kRooms + 1);
    EXPECT_TRUE(first->NoteTransform);
    EXPECT_TRUE(director->Runs.empty());
    EXPECT_TRUE(PlaysOf("WrongAnswer").empty());
}

INSTANTIATE_TEST_SUITE_P(GiftBox, GiftBoxFirst,
                         ::testing::Values(FirstGiftCase{"InPlay", false},
                                           FirstGiftCase{"InTheIntro", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class GiftBoxSound : public GiftBox, public ::testing::WithParamInterface<bool> {};

TEST_P(GiftBoxSound, BoxOpenPlaysAtOnceUnlessTheScreenIsOut) {
    BuildHouse();
    dc().ScreenIsOut = GetParam();
    Open(*first);
    // Read without any step after Open: the sequence runs up to its first wait inside
    // StartSequence, so the sound is already in the log.
    const std::vector<engine::AudioPlay> plays = PlaysOf("BoxOpen");
    if (GetParam()) {
        EXPECT_TRUE(plays.empty());
        return;
    }
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].volume, kVolume * 0.9f);
    // It comes from the bank's object, so it does not depend on the gift that was clicked.
    EXPECT_EQ(plays[0].source, "TrackPlayer");
    EXPECT_TRUE(plays[0].oneShot);
}

INSTANTIATE_TEST_SUITE_P(GiftBox, GiftBoxSound, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "ScreenOut" : "ScreenClear");
});

// The count picks the position in the chain at which the mistake is made. It may be at most 9,
// since the test takes the gift one place further on.
struct WrongCase {
    const char* name;
    int boxesOpened;
    // The chain has no entry at the count, as before a chain is accepted.
    bool noOrder;
};

class GiftBoxWrong : public GiftBox, public ::testing::WithParamInterface<WrongCase> {};

TEST_P(GiftBoxWrong, SaysSoAndStartsTheCaughtGameOver) {
    const WrongCase& c = GetParam();
    BuildHouse();
    rooms->BoxesOpened = c.boxesOpened;
    // The gift after the next one in the order.
    GiftScript& wrong = *roomGifts[kOrder[c.boxesOpened + 1]];
    // Cleared after the gift was picked. With nothing at the current count no gift can be right,
    // and the lookup has to treat that as a wrong one without reading past the end.
    if (c.noOrder) rooms->GiftsInOrder.clear();
    Open(wrong);
    // Written at once; on the first room gift it overwrites the hurry line too.
    EXPECT_EQ(wrong.NoteTxt->text, "Wrong one!!");

    // Frame 68. The lid has been up since frame 60, so right and wrong openings look alike until
    // the sound on the next frame.
    sim->Step(kWrongSoundFrame - 1);
    EXPECT_TRUE(wrong.AC->GetTrigger("Opened"));
    EXPECT_TRUE(PlaysOf("WrongAnswer").empty());
    sim->Step();
    const std::vector<engine::AudioPlay> plays = PlaysOf("WrongAnswer");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].volume, kVolume * 0.7f);
    EXPECT_EQ(plays[0].source, "TrackPlayer");

    // Whatever gave control back meanwhile, the caught game over takes it again.
    hub().PlayerControl = true;
    // 93 - 69 - 1 = 23 frames, up to the one before the game over.
    sim->Step(kCaughtFrame - kWrongSoundFrame - 1);
    EXPECT_TRUE(director->Runs.empty());
    sim->Step();
    ASSERT_EQ(director->Runs.size(), 1u);
    EXPECT_EQ(director->Runs[0].name, "CaughtGameOver");
    // 0.7 + 0.3 + 0.15 + 0.4 s after the click.
    EXPECT_NEAR(director->Runs[0].time - openedAt, 1.55, 0.5 / 60);
    EXPECT_EQ(director->IncorrectRoomNo, wrong.ActiveRoomNo);
    EXPECT_FALSE(hub().PlayerControl);

    // Far beyond the moment a right opening would have ended. The count, the layer and the notes
    // must be unchanged, and the game over must not start again, so the wrong branch ends for
    // good.
    sim->Step(kRightEndFrame);
    EXPECT_EQ(rooms->BoxesOpened, c.boxesOpened);
    EXPECT_EQ(wrong.gameObject().layer, 7);
    EXPECT_EQ(NotesLeft(AllGifts()), kRooms + 1);
    EXPECT_EQ(director->Runs.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(GiftBox, GiftBoxWrong,
                         ::testing::Values(WrongCase{"FirstRoomGift", 0, false},
                                           WrongCase{"FifthRoomGift", 4, false},
                                           WrongCase{"NoAcceptedChain", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GiftBox, RightFirstRoomGiftGainsTheHurryLineAndTakesTheFirstNoteAway) {
    BuildHouse();
    // The first gift is opened all the way beforehand, so its note is the one left over when the
    // room gift succeeds.
    OpenThrough(*first);
    GiftScript& gift = NextInOrder();
    // Copied before Open, which puts the hurry line in front of the same text.
    const std::string hint = gift.NoteTxt->text;
    Open(gift);
    EXPECT_EQ(gift.NoteTxt->text, kHurry + hint);
    sim->Step(kRightEndFrame - 1);
    EXPECT_FALSE(hub().PlayerControl);
    EXPECT_EQ(rooms->BoxesOpened, 0);
    // The old note lasts until the very end of the opening and goes in the same frame in which the
    // count rises.
    EXPECT_TRUE(first->NoteTxt);
    sim->Step();
    EXPECT_TRUE(hub().PlayerControl);
    EXPECT_EQ(rooms->BoxesOpened, 1);
    EXPECT_EQ(gift.gameObject().layer, 1);
    // Gone with the end of the frame, the first gift's note and card both.
    EXPECT_FALSE(first->NoteTxt);
    EXPECT_FALSE(first->NoteTransform);
    EXPECT_TRUE(gift.NoteTxt);
    EXPECT_TRUE(gift.NoteTransform);
    EXPECT_EQ(gift.NoteTxt->text, kHurry + hint);
    EXPECT_TRUE(director->Runs.empty());
    EXPECT_EQ(PlaysOf("BoxOpen").size(), 2u);
    EXPECT_TRUE(PlaysOf("WrongAnswer").empty());
}

TEST_F(GiftBox, WholeChainKeepsOnlyTheNewestNoteAndMeetsItsMilestones) {
    BuildHouse();
    OpenThrough(*first);
    // Starts with the first gift, so that it counts as the previous one when the first room gift
    // is done.
    std::vector<GiftScript*> opened{first};
    for (int count = 0; count < kRooms; ++count) {
        SCOPED_TRACE("room gift " + std::to_string(count + 1));
        // Looked up before the opening, because the count it depends on rises at the end of it.
        GiftScript& gift = NextInOrder();
        const std::string hint = gift.NoteTxt->text;
        Open(gift);
        // The eleventh gift has its own events at the lid, frame 60: a new text, the clock stopped
        // and one light on. Its hint is therefore checked a frame earlier, while it is still
        // unchanged.
        if (count == 10) {
            sim->Step(kLidFrame - 1);
            EXPECT_EQ(gift.NoteTxt->text, hint);
            EXPECT_TRUE(sim->scene().sequences().IsRunning(hub(), "TimeKeeper"));
            EXPECT_FALSE(lights[5]->enabled());
            sim->Step();
            EXPECT_EQ(gift.NoteTxt->text, "Open the closet.");
            EXPECT_FALSE(sim->scene().sequences().IsRunning(hub(), "TimeKeeper"));
            EXPECT_TRUE(lights[5]->enabled());
            // The remaining 105 frames bring this gift to the same frame 165 as the others.
            sim->Step(kRightEndFrame - kLidFrame);
        } else {
            sim->Step(kRightEndFrame);
            EXPECT_EQ(gift.NoteTxt->text, count == 0 ? kHurry + hint : hint);
        }
        EXPECT_EQ(rooms->BoxesOpened, count + 1);
        opened.push_back(&gift);
        // Of the opened gifts only this one keeps its note; the closed ones keep theirs.
        EXPECT_EQ(NotesLeft(opened), 1);
        // 12 notes exist at first and each success removes the previous one: 11 are left after the
        // first room gift and 1 after the last.
        EXPECT_EQ(NotesLeft(AllGifts()), kRooms - count);
        EXPECT_TRUE(gift.NoteTransform);
        EXPECT_FALSE(opened[opened.size() - 2]->NoteTransform);
        // The seventh gift starts the lights-out. The recorded sequence does nothing, so control
        // would stay away for good if the test did not return it below.
        if (count == 6) {
            // The lights-out event holds control until it ends; here it hands it back.
            EXPECT_FALSE(hub().PlayerControl);
            sim->RunSeconds(3);
            EXPECT_FALSE(hub().PlayerControl);
            hub().PlayerControl = true;
        }
        EXPECT_TRUE(hub().PlayerControl);
        // Checked on every round, so a second start by a later gift would be caught at that gift.
        EXPECT_EQ(RunsOf("LightsOut"), count >= 6 ? 1 : 0);
    }
    // Across the whole chain the director is used once. Neither the eleventh gift nor any right
    // answer starts anything else on it.
    ASSERT_EQ(director->Runs.size(), 1u);
    EXPECT_EQ(director->Runs[0].name, "LightsOut");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lights[i]->enabled(), i == 5) << "main light " << i;

    // The clock stays where it stopped, however long she plays on.
    const int minute = hub().Minute;
    sim->RunSeconds(13);
    EXPECT_EQ(hub().Minute, minute);
    EXPECT_EQ(rooms->BoxesOpened, 11);
    // One for the first gift and one for each of the eleven room gifts.
    EXPECT_EQ(PlaysOf("BoxOpen").size(), 12u);
    EXPECT_TRUE(PlaysOf("WrongAnswer").empty());
}

TEST_F(GiftBox, SeventhRoomGiftStartsTheLightsOutWhenItsLidIsUp) {
    BuildHouse();
    // Set before NextInOrder, which then returns entry 6, the gift of room 8. The six earlier
    // gifts stay closed, so the milestone depends on the count alone.
    rooms->BoxesOpened = 6;
    Open(NextInOrder());
    sim->Step(kRightEndFrame - 1);
    EXPECT_TRUE(director->Runs.empty());
    sim->Step();
    ASSERT_EQ(director->Runs.size(), 1u);
    EXPECT_EQ(director->Runs[0].name, "LightsOut");
    // 0.7 + 0.3 + 1.75 s after the click.
    EXPECT_NEAR(director->Runs[0].time - openedAt, 2.75, 0.5 / 60);
    // Here the opening does not hand control back as it does for other right gifts, although the
    // count has gone up; that is left to the lights-out sequence.
    EXPECT_FALSE(hub().PlayerControl);
    EXPECT_EQ(rooms->BoxesOpened, 7);
}

}  // namespace
}  // namespace rudire::test
