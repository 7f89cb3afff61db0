/*
 * Checks the dialogue box frame by frame: typing, completing a line by a press, choosing the
 * panel, the blinking marker, answer choices, pausing and closing. Say hands the box a line, and
 * sim.Step then types it, beginning with an empty frame and adding one UTF-16 unit per frame. Many
 * tests depend on exact frame counts, so a change to the typing pace or the order of updates shows
 * up here first.
 */
#include <string>
#include <vector>

#include "engine/core/Input.hpp"
#include "tests/game/ui/UiFixture.hpp"

namespace rudire::test {
namespace {

using engine::FontStyle;
using engine::KeyCode;

// The UTF-8 bytes of U+FFFD, the replacement character.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

class DialogBoxTest : public UiFixture {};

// Says its lines the way the cutscenes do and counts the releases it accepted.
class Speaker final : public engine::Cloneable<Speaker> {
public:
    // To be filled before Talk is started, since the sequence walks this vector while it waits
    // between lines.
    std::vector<std::string> lines;
    int advanced = 0;

protected:
    // Any name other than Talk yields an empty sequence.
    engine::Sequence MakeSequence(std::string_view name) override {
        return name == "Talk" ? Talk() : engine::Sequence{};
    }

private:
    // Shows each line, then waits for a mouse release that arrives when the line is complete and
    // the game is not paused. A release during typing is ignored rather than remembered, so it
    // cannot advance the next line. After the last line it starts DialogOver, which closes the
    // box.
    engine::Sequence Talk() {
        DialogControl* dc = MainControl::MCtrl->DC.get();
        dc->DialogActive = true;
        for (const std::string& line : lines) {
            dc->nextLine = line;
            dc->StartNextLine();
            // Releases in the first quarter second are not looked at, so even a line that types
            // out at once stays up for that long.
            co_await engine::Seconds{0.25f};
            co_await engine::Until{[dc] {
                return engine::Input::GetMouseButtonUp(0) && !dc->Typing &&
                       !MainControl::MCtrl->GamePaused;
            }};
            ++advanced;
        }
        dc->StartSequence("DialogOver");
    }
};

struct TypingCase {
    std::string name;
    std::string line;
    // The text after each frame, from the frame the line starts in.
    std::vector<std::string> frames;
};

class DialogBoxTyping : public UiFixture, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(DialogBoxTyping, TypesOneUnitPerFrame) {
    ASSERT_FLOAT_EQ(sim.engine.fixedDeltaTime(), 0.02f);
    const TypingCase& c = GetParam();
    Say(c.line);
    for (size_t i = 0; i < c.frames.size(); ++i) {
        sim.Step();
        ASSERT_TRUE(dc->ActiveText);
        EXPECT_EQ(dc->ActiveText->text, c.frames[i]) << "frame " << i;
        // Typing drops in the same frame as the last unit appears: "Hi!" has four entries, and the
        // flag is true for the first three only.
        EXPECT_EQ(dc->Typing, i + 1 < c.frames.size()) << "frame " << i;
    }
    // Further frames must not add anything to a finished line.
    sim.Step(5);
    EXPECT_EQ(dc->ActiveText->text, c.frames.back());
}

// Units are counted in UTF-16, not bytes: "Grüß" is six bytes but four units, so it takes five
// frames with the empty one. The three bytes of an encoded surrogate, or the two of a cut-off
// sequence, give a single replacement in a single frame. The InvalidByte literal is split in two
// because "b" is a hex digit and would otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    DialogBox, DialogBoxTyping,
    ::testing::Values(
        TypingCase{"Empty", "", {""}}, TypingCase{"Ascii", "Hi!", {"", "H", "Hi", "Hi!"}},
        TypingCase{"TwoByte", "Grüß", {"", "G", "Gr", "Grü", "Grüß"}},
        TypingCase{"ThreeByte", "日本", {"", "日", "日本"}},
        TypingCase{"Markup", "<b>", {"", "<", "<b", "<b>"}},
        // An emoji is two units: its first half shows as a replacement for one frame.
        TypingCase{"SurrogatePair", "a😀b", {"", "a", std::string("a") + kReplacement, "a😀", "a😀b"}},
        TypingCase{
            "TwoPairs", "😀😀", {"", kReplacement, "😀", std::string("😀") + kReplacement, "😀😀"}},
        // Malformed UTF-8 types as replacements, so the text stays valid.
        TypingCase{"EncodedSurrogate", "a\xED\xA0\x80", {"", "a", std::string("a") + kReplacement}},
        TypingCase{"TruncatedSequence", "x\xE6\x97", {"", "x", std::string("x") + kReplacement}},
        TypingCase{
            "InvalidByte",
            "a\xFF"
            "b",
            {"", "a", std::string("a") + kReplacement, std::string("a") + kReplacement + "b"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(DialogBoxTest, StartClosesTheBoxAndEmptiesItASecondLater) {
    EXPECT_FALSE(dc->DialogActive);
    EXPECT_EQ(dc->DefaultDialogBoxIndexNo, 1);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    // The box hides all three answer buttons at its start and takes each one's text from the
    // button's first child.
    engine::Ref<engine::Button> buttons[] = {dc->DialogOption1, dc->DialogOption2,
                                             dc->DialogOption3};
    engine::Ref<engine::Text> texts[] = {dc->DialogOptionText1, dc->DialogOptionText2,
                                         dc->DialogOptionText3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(buttons[i]->gameObject().activeSelf());
        ASSERT_TRUE(texts[i]);
        EXPECT_EQ(&texts[i]->transform(), buttons[i]->transform().GetChild(0));
    }

    // Leftovers put in by hand, so that the delayed emptying has something to remove. They must
    // survive 0.9 seconds and be gone by 1.1.
    dc->NameTxt->text = "Stale";
    dc->PortraitIcon->sprite = rudire;
    dc->PortraitDialogTxt->text = "old";
    sim.RunSeconds(0.9f);
    EXPECT_EQ(dc->NameTxt->text, "Stale");
    sim.RunSeconds(0.2f);
    EXPECT_EQ(dc->NameTxt->text, "");
    EXPECT_EQ(dc->PortraitDialogTxt->text, "");
    EXPECT_FALSE(dc->PortraitIcon->sprite);
    EXPECT_TRUE(dc->NoIcon);
    EXPECT_TRUE(dc->NoIconDialogTxt->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(dc->PortraitDialogTxt->transform().parent()->gameObject().activeSelf());
}

// Typing is already true when Say returns, before any frame has run, so code that waits for the
// line to finish cannot slip past an empty one.
TEST_F(DialogBoxTest, EmptyLineIsTypingForOneFrameAndShowsNoMarker) {
    Say("");
    EXPECT_TRUE(dc->Typing);
    sim.Step();
    EXPECT_FALSE(dc->Typing);
    EXPECT_EQ(dc->ActiveText->text, "");
    // The marker flips on frames divisible by 30, so 90 frames include three chances for it to
    // appear wrongly.
    for (int i = 0; i < 90; ++i) {
        sim.Step();
        ASSERT_FALSE(dc->DialogAdvancePrompt->activeSelf()) << "frame " << i;
    }
}

// A press fills in the whole text but leaves Typing true for a few more frames. That delay is what
// makes the speaker refuse the release of the same click; without it, one click would complete the
// line and skip past it.
TEST_F(DialogBoxTest, PressCompletesTheLineAndItsReleaseDoesNotAdvance) {
    Speaker& speaker = sim.scene().CreateObject("Speaker").AddComponent<Speaker>();
    const std::string first = "A line long enough to still be typing";
    speaker.lines = {first, "Second"};
    speaker.StartSequence("Talk");
    // Twenty frames take the speaker past its quarter-second wait, so it is already listening for
    // a release, while only 19 of the 37 characters are typed.
    sim.Step(20);
    ASSERT_TRUE(dc->Typing);
    ASSERT_LT(dc->ActiveText->text.size(), first.size());

    Press();
    EXPECT_EQ(dc->ActiveText->text, first);
    Release();
    EXPECT_TRUE(dc->Typing);
    EXPECT_EQ(speaker.advanced, 0);

    int frames = 0;
    // Bounded at 20 so that a flag that sticks fails the test instead of hanging it.
    while (dc->Typing && frames < 20) {
        sim.Step();
        ++frames;
    }
    EXPECT_FALSE(dc->Typing);
    EXPECT_LE(frames, 6);
    sim.Step(5);
    EXPECT_EQ(speaker.advanced, 0);

    // A release without a press is enough, because the speaker looks only at releases.
    sim.ReleaseMouse0();
    sim.Step(2);
    EXPECT_EQ(speaker.advanced, 1);
    EXPECT_EQ(dc->nextLine, "Second");
}

class DialogBoxItalic : public UiFixture, public ::testing::WithParamInterface<bool> {};

// Italicized applies to one line and is cleared when that line completes, by typing or by a press.
// The font itself stays italic so that the line on screen does not change, and goes back to normal
// when the next line starts.
TEST_P(DialogBoxItalic, ItalicLineThenUprightLine) {
    const bool completeByPress = GetParam();
    Say("Narration in italics", nullptr, true);
    sim.Step();
    EXPECT_EQ(dc->NoIconDialogTxt->fontStyle, FontStyle::Italic);
    if (completeByPress) {
        sim.Step(2);
        Press();
        Release();
    }
    RunUntilTyped();
    EXPECT_FALSE(dc->Italicized);
    EXPECT_EQ(dc->NoIconDialogTxt->fontStyle, FontStyle::Italic);

    Say("Plain words");
    sim.Step();
    EXPECT_EQ(dc->ActiveText, dc->NoIconDialogTxt);
    EXPECT_EQ(dc->NoIconDialogTxt->fontStyle, FontStyle::Normal);
}

INSTANTIATE_TEST_SUITE_P(DialogBox, DialogBoxItalic, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("CompletedByPress") : std::string("Typed");
});

TEST_F(DialogBoxTest, DialogOverEmptiesTheBoxAfterOneSecond) {
    Say("Goodbye", rudire);
    // Past the close that the box's own start scheduled.
    sim.RunSeconds(1.1f);
    dc->StartSequence("DialogOver");
    EXPECT_FALSE(dc->DialogActive);
    // 58 frames are just under a second, so everything is still in place although DialogActive
    // fell at once. The 0.1 seconds that follow carry it past the mark.
    sim.Step(58);
    EXPECT_EQ(dc->NameTxt->text, "Rudire");
    EXPECT_EQ(dc->PortraitDialogTxt->text, "Goodbye");
    EXPECT_EQ(dc->PortraitIcon->sprite, rudire);
    sim.RunSeconds(0.1f);
    EXPECT_EQ(dc->NameTxt->text, "");
    EXPECT_EQ(dc->PortraitDialogTxt->text, "");
    EXPECT_EQ(dc->NoIconDialogTxt->text, "");
    EXPECT_FALSE(dc->PortraitIcon->sprite);
    EXPECT_FALSE(dc->DialogBoxMainAC->GetBool("Active"));
}

// The new line comes half a second into the delay, and the checks come two seconds after
// DialogOver. The pending close must therefore notice that the box is in use again and leave it
// alone.
TEST_F(DialogBoxTest, NewLineWithinASecondOfDialogOverKeepsNamePortraitAndText) {
    Say("Goodbye", rudire);
    RunUntilTyped();
    dc->StartSequence("DialogOver");
    sim.RunSeconds(0.5f);
    Say("Wait a moment", guy, false, "Stranger");
    sim.RunSeconds(1.5f);
    EXPECT_TRUE(dc->DialogActive);
    EXPECT_EQ(dc->NameTxt->text, "Stranger");
    EXPECT_EQ(dc->PortraitIcon->sprite, guy);
    EXPECT_EQ(dc->PortraitDialogTxt->text, "Wait a moment");
}

struct PortraitCase {
    std::string name;
    bool portraitAtStart;
    bool portraitAfter;
};

class DialogBoxPortrait : public UiFixture, public ::testing::WithParamInterface<PortraitCase> {};

TEST_P(DialogBoxPortrait, PortraitSetAfterStartNextLineDoesNotChangeThePanel) {
    const PortraitCase& c = GetParam();
    // The box is opened a frame ahead, because the frame in which it opens also chooses a panel
    // from the portrait. After that, only StartNextLine makes the choice.
    dc->DialogActive = true;
    sim.Step();
    Say("Which panel?", c.portraitAtStart ? rudire : nullptr);
    // Swapped after the line has started: the text must stay in the panel already chosen, even
    // though the portrait now suggests the other one.
    dc->PortraitIcon->sprite = c.portraitAfter ? rudire : nullptr;
    RunUntilTyped();
    const auto used = c.portraitAtStart ? dc->PortraitDialogTxt : dc->NoIconDialogTxt;
    const auto other = c.portraitAtStart ? dc->NoIconDialogTxt : dc->PortraitDialogTxt;
    EXPECT_EQ(dc->ActiveText, used);
    EXPECT_EQ(used->text, "Which panel?");
    EXPECT_EQ(other->text, "");
    EXPECT_TRUE(used->transform().parent()->gameObject().activeSelf());
    EXPECT_EQ(dc->NoIcon, !c.portraitAtStart);
}

INSTANTIATE_TEST_SUITE_P(DialogBox, DialogBoxPortrait,
                         ::testing::Values(PortraitCase{"NarrationThenPortrait", false, true},
                                           PortraitCase{"PortraitThenNone", true, false}),
                         [](const auto& info) { return info.param.name; });

// A marker needs a complete, non-empty line, no automatic dialogue and no open choice. Each case
// after the first breaks just one of these conditions.
struct MarkerCase {
    std::string name;
    std::string line;
    bool typedOut;
    bool autoDialog;
    bool choiceOpen;
    bool blinks;
};

class DialogBoxMarker : public UiFixture, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(DialogBoxMarker, BlinksOnlyForACompleteLineWithoutAutoDialogOrChoice) {
    const MarkerCase& c = GetParam();
    Say(c.line);
    sim.Step();
    if (c.typedOut) RunUntilTyped();
    dc->AutoDialog = c.autoDialog;
    if (c.choiceOpen) {
        dc->CurrentDialogOptions = {"Yes", "", ""};
        dc->DisplayDialogOptions();
    }
    std::vector<long> flips;
    bool shown = dc->DialogAdvancePrompt->activeSelf();
    for (int i = 0; i < 120; ++i) {
        // Taken before the step, so that a flip is recorded under the number of the frame that
        // starts here.
        const long frame = sim.engine.frameCount();
        sim.Step();
        if (dc->DialogAdvancePrompt->activeSelf() != shown) {
            shown = !shown;
            flips.push_back(frame);
        }
    }
    if (!c.blinks) {
        EXPECT_TRUE(flips.empty());
        EXPECT_FALSE(shown);
        return;
    }
    // Any 120 consecutive frames contain four multiples of 30, hence four flips, each 30 frames
    // after the last.
    ASSERT_EQ(flips.size(), 4u);
    for (size_t i = 0; i < flips.size(); ++i)
        EXPECT_EQ(flips[i] % 30, 0) << flips[i];
    for (size_t i = 1; i < flips.size(); ++i)
        EXPECT_EQ(flips[i] - flips[i - 1], 30);
}

// The 400 characters of StillTyping outlast the 120 frames watched, so that line is never complete
// during the test.
INSTANTIATE_TEST_SUITE_P(
    DialogBox, DialogBoxMarker,
    ::testing::Values(MarkerCase{"CompleteLine", "Done.", true, false, false, true},
                      MarkerCase{"EmptyLine", "", true, false, false, false},
                      MarkerCase{"AutoDialog", "Done.", true, true, false, false},
                      MarkerCase{"ChoiceOpen", "Done.", true, false, true, false},
                      MarkerCase{"StillTyping", std::string(400, 'x'), false, false, false, false}),
    [](const auto& info) { return info.param.name; });

// A line requested during a pause is held back: the old text stays and Typing remains false. The
// first frame after the pause starts the line with its usual empty text.
TEST_F(DialogBoxTest, LineStartedWhilePausedWaitsForThePauseToEnd) {
    Say("Old line");
    RunUntilTyped();
    hub->GamePaused = true;
    engine::Time::SetTimeScale(0);
    Say("New line");
    sim.Step(10);
    EXPECT_FALSE(dc->Typing);
    EXPECT_EQ(dc->ActiveText->text, "Old line");

    hub->GamePaused = false;
    engine::Time::SetTimeScale(1);
    sim.Step();
    EXPECT_TRUE(dc->Typing);
    EXPECT_EQ(dc->ActiveText->text, "");
    RunUntilTyped();
    EXPECT_EQ(dc->ActiveText->text, "New line");
}

TEST_F(DialogBoxTest, TypingHaltsWhilePausedAndPressesAreIgnored) {
    Say("Halting");
    // Three frames give "", "H" and "Ha".
    sim.Step(3);
    ASSERT_EQ(dc->ActiveText->text, "Ha");
    hub->GamePaused = true;
    engine::Time::SetTimeScale(0);
    sim.Step(10);
    // Outside a pause this press would have completed the line at once.
    Press();
    Release();
    EXPECT_EQ(dc->ActiveText->text, "Ha");
    EXPECT_TRUE(dc->Typing);

    hub->GamePaused = false;
    engine::Time::SetTimeScale(1);
    sim.Step();
    // Typing resumes where it stopped, with one unit in the first frame and no catching up for the
    // ten that were paused.
    EXPECT_EQ(dc->ActiveText->text, "Hal");
    RunUntilTyped();
    EXPECT_EQ(dc->ActiveText->text, "Halting");
}

// The new line clears the text within the call itself, then types from its own empty frame.
TEST_F(DialogBoxTest, NewLineWhileTypingStartsFromEmpty) {
    Say("First line, typing");
    sim.Step(5);
    ASSERT_EQ(dc->ActiveText->text, "Firs");
    Say("Next");
    EXPECT_EQ(dc->ActiveText->text, "");
    const std::vector<std::string> frames = {"", "N", "Ne", "Nex", "Next"};
    for (const std::string& expected : frames) {
        sim.Step();
        EXPECT_EQ(dc->ActiveText->text, expected);
    }
    // Had the first line's typing survived, its remaining letters would turn up in these 20
    // frames.
    sim.Step(20);
    EXPECT_EQ(dc->ActiveText->text, "Next");
    EXPECT_FALSE(dc->Typing);
}

TEST_F(DialogBoxTest, BoxAnimationFollowsDialogActive) {
    // A portrait and old text are set before opening, to show that the opening frame picks the
    // portrait panel and empties it.
    dc->PortraitIcon->sprite = rudire;
    dc->PortraitDialogTxt->text = "leftover";
    dc->DialogActive = true;
    sim.Step();
    EXPECT_TRUE(dc->DialogBoxMainAC->GetBool("Active"));
    EXPECT_FALSE(dc->NoIcon);
    EXPECT_EQ(dc->PortraitDialogTxt->text, "");
    EXPECT_TRUE(dc->PortraitDialogTxt->transform().parent()->gameObject().activeSelf());

    // Once open, the panel is no longer re-chosen every frame.
    dc->PortraitIcon->sprite = nullptr;
    sim.Step();
    EXPECT_FALSE(dc->NoIcon);

    dc->DialogActive = false;
    sim.Step();
    EXPECT_FALSE(dc->DialogBoxMainAC->GetBool("Active"));

    // With its object inactive the animator is left untouched: the flag set here stays true
    // although DialogActive is false.
    dc->DialogBoxMainAC->SetBool("Active", true);
    dc->DialogBoxMainAC->gameObject().SetActive(false);
    sim.Step();
    EXPECT_TRUE(dc->DialogBoxMainAC->GetBool("Active"));
}

TEST_F(DialogBoxTest, ChoiceShowsOnlyAnswersWithTextAndConfinesTheCursor) {
    dc->CurrentDialogOptions = {"Yes", "", "Maybe"};
    dc->DisplayDialogOptions();
    EXPECT_TRUE(dc->DialogChoiceActive);
    EXPECT_TRUE(dc->DialogOption1->gameObject().activeSelf());
    EXPECT_EQ(dc->DialogOptionText1->text, "Yes");
    EXPECT_FALSE(dc->DialogOption2->gameObject().activeSelf());
    EXPECT_EQ(dc->DialogOptionText2->text, "");
    EXPECT_TRUE(dc->DialogOption3->gameObject().activeSelf());
    EXPECT_EQ(dc->DialogOptionText3->text, "Maybe");

    sim.Step();
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Confined);
    // Locked again by hand to show that the box confines the cursor in every frame while a choice
    // is open, not just when it opens.
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    sim.Step();
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Confined);

    // Answers are numbered from 1 by button position, so the hidden second answer does not turn
    // the third into 2. The click records the number and ends the choice, while texts, buttons and
    // cursor wait for DialogOptionsReset.
    dc->DialogOption3->Click();
    EXPECT_EQ(dc->DialogButtonPressed, 3);
    EXPECT_FALSE(dc->DialogChoiceActive);

    dc->DialogOptionsReset();
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    // The options are emptied but keep their three entries, one for each button.
    EXPECT_EQ(dc->CurrentDialogOptions, std::vector<std::string>(3));
    EXPECT_FALSE(dc->DialogOption1->gameObject().activeSelf());
    EXPECT_FALSE(dc->DialogOption3->gameObject().activeSelf());
    EXPECT_EQ(dc->DialogOptionText1->text, "");
    EXPECT_EQ(dc->DialogOptionText3->text, "");
}

// One press does two things here: it completes the line and closes the choice behind it.
TEST_F(DialogBoxTest, PressWhileTypingClosesTheChoice) {
    dc->CurrentDialogOptions = {"Yes", "No", ""};
    dc->DisplayDialogOptions();
    Say("Typing over a choice");
    sim.Step(2);
    Press();
    EXPECT_FALSE(dc->DialogChoiceActive);
    EXPECT_EQ(dc->ActiveText->text, "Typing over a choice");
}

TEST_F(DialogBoxTest, ClearDialogStopsTypingAndShowsTheNoPortraitPanel) {
    Say("Interrupted line", rudire);
    // Four frames leave the line partly typed, so if typing went on after ClearDialog, the ten
    // frames that follow would bring text back.
    sim.Step(4);
    dc->ClearDialog();
    sim.Step(10);
    EXPECT_EQ(dc->PortraitDialogTxt->text, "");
    EXPECT_FALSE(dc->PortraitIcon->sprite);
    EXPECT_TRUE(dc->NoIcon);
    EXPECT_TRUE(dc->NoIconDialogTxt->transform().parent()->gameObject().activeSelf());
    // Typing is left as it was.
    EXPECT_TRUE(dc->Typing);
}

}  // namespace
}  // namespace rudire::test
