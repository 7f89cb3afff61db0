/*
 * Runs the dialogue box, its three answer buttons, the screen fade and a few menu widgets. A
 * caller sets nextLine and calls StartNextLine; NextLineIEVer waits out a pause, picks the layout
 * and starts DisplayNextLine, which types the line into ActiveText. A click while Typing is set
 * starts TypeFaster, which stops the typing and shows the whole line. Update reads the shared
 * flags Typing, DialogActive and DialogChoiceActive to animate and layer the box, blink the prompt
 * and release the cursor. FixedUpdate eases the fade and derives ScreenIsOut from it.
 */
#include "game/ui/DialogControl.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/Animator.hpp"
#include "game/core/MainControl.hpp"
#include "game/scenes/SceneControl.hpp"

namespace rudire {

namespace {

// Each letter waits this share of a physics step, so a line types one unit per rendered frame.
constexpr float kLetterWaitSteps = 0.4f;
// Keeps Typing set after a press so the release of that same press cannot advance the line.
constexpr float kTypeFasterHold = 0.1f;
// Seconds the text stays after DialogActive drops; raising the flag again within that time cancels
// the clearing.
constexpr float kCloseDelay = 1.0f;
// Short of 1 because the fade closes in on its target by shares of the distance and may take very
// long to reach it.
constexpr float kScreenOutAt = 0.997f;
constexpr float kScreenClearAt = 0.1f;
constexpr float kSkipPromptShowRate = 2.0f;
constexpr float kSkipPromptHideRate = 5.0f;
// The prompt flips on frame numbers divisible by this, so every half second at 60 frames per
// second.
constexpr long kBlinkFrames = 30;

MainControl& Hub() {
    return *MainControl::MCtrl;
}

// Lines are stored as UTF-8; the typing steps through them one UTF-16 unit at a time.
constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}
bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Reads one code point at i and moves past it; a malformed sequence reads as U+FFFD.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
    // Needs i below text.size(). The cast keeps bytes from 0x80 up positive where char is signed.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t c = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, so they are left to the replacement branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call reads it as a new lead: C3 41 gives
        // U+FFFD and then 'A'.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return kReplacement;
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    // Smallest code point that needs each length, indexed by the count of continuation bytes. E0
    // 80 80 decodes to 0, below 0x800, and is refused as overlong.
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra] || c > 0x10FFFF || IsSurrogate(c)) return kReplacement;
    return c;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = DecodeUtf8(text, i);
        if (c < 0x10000) {
            units += static_cast<char16_t>(c);
        } else {
            // For U+1F600 the offset is 0xF600: its upper bits, 0x3D, give D83D and its low ten,
            // 0x200, give DE00.
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return units;
}

// Expects a code point up to 0x10FFFF that is no surrogate; nothing here checks it. U+00E9 takes
// the two-byte branch: 0xC0 | 0x03 and 0x80 | 0x29 give C3 A9.
void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Appends letter i. Half a pair has no UTF-8 form, so it shows as U+FFFD until its second half
// arrives and the two join into the real character.
void AppendLetter(std::string& text, const std::u16string& letters, size_t i) {
    const char16_t unit = letters[i];
    // ActiveTextCheck and others empty the text too, so the placeholder must be seen at the end
    // before its three bytes are cut.
    if (IsLowSurrogate(unit) && i > 0 && IsHighSurrogate(letters[i - 1]) &&
        text.ends_with(kReplacementUtf8)) {
        text.resize(text.size() - kReplacementUtf8.size());
        // For D83D DE00, 0x3D << 10 is 0xF400; adding 0x200 and 0x10000 gives U+1F600.
        AppendUtf8(text, 0x10000 + ((char32_t(letters[i - 1]) - 0xD800) << 10) + (unit - 0xDC00));
        return;
    }
    AppendUtf8(text, IsSurrogate(unit) ? kReplacement : unit);
}

// Refers to the component's own fields, so assigning slot.text in Start fills DialogOptionText1 to
// 3 even through a copied slot.
struct OptionSlot {
    engine::Ref<engine::Button>& button;
    engine::Ref<engine::Text>& text;
};

std::array<OptionSlot, 3> OptionSlots(DialogControl& dc) {
    return {{{dc.DialogOption1, dc.DialogOptionText1},
             {dc.DialogOption2, dc.DialogOptionText2},
             {dc.DialogOption3, dc.DialogOptionText3}}};
}

}  // namespace

// Set nextLine first. DisplayNextLine copies it when it begins, while TypeFaster reads the field
// again, so changing it mid-line changes what a click shows.
void DialogControl::StartNextLine() {
    StartSequence("NextLineIEVer");
}

// Picks the layout by whether a portrait sprite is set, so PortraitIcon must be set beforehand. It
// also empties both texts, so a call in mid-line wipes the letters typed so far.
void DialogControl::ActiveTextCheck() {
    const bool no = !PortraitIcon->sprite;
    PortraitDialogTxt->transform().parent()->gameObject().SetActive(!no);
    NoIconDialogTxt->transform().parent()->gameObject().SetActive(no);
    PortraitDialogTxt->text.clear();
    NoIconDialogTxt->text.clear();
    NoIcon = no;
}

void DialogControl::ClearDialog() {
    // Stopped first, or the sequence would go on adding letters to the emptied text.
    StopSequence("DisplayNextLine");
    PortraitDialogTxt->text.clear();
    NoIconDialogTxt->text.clear();
    if (ActiveText) ActiveText->text.clear();
    // With the sprite gone, the check below falls back to the layout without a portrait.
    PortraitIcon->sprite = nullptr;
    ActiveTextCheck();
}

void DialogControl::DialogOptionsReset() {
    // Empty entries are skipped by DisplayDialogOptions, so a slot left unfilled keeps its button
    // hidden.
    CurrentDialogOptions = std::vector<std::string>(3);
    for (OptionSlot slot : OptionSlots(*this)) {
        slot.text->text.clear();
        slot.button->gameObject().SetActive(false);
    }
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
}

// Shows buttons but hides none, so call DialogOptionsReset before filling in a new set, or buttons
// of the previous set stay up.
void DialogControl::DisplayDialogOptions() {
    DialogChoiceActive = true;
    const auto slots = OptionSlots(*this);
    const size_t count = std::min(slots.size(), CurrentDialogOptions.size());
    for (size_t i = 0; i < count; ++i) {
        if (CurrentDialogOptions[i].empty()) continue;
        slots[i].button->gameObject().SetActive(true);
        slots[i].text->text = CurrentDialogOptions[i];
    }
}

// Jumps to full opacity. FadeOut has to be set as well, or FixedUpdate would ease the screen back
// to clear.
void DialogControl::ScreenOut() {
    FadeValue = 1;
    FadeOut = true;
}

// Matches buttons to quality levels by index, so QSButtons must follow the order of the level
// names. A button beyond the last name keeps its label.
void DialogControl::QBRepaint() {
    const size_t level = static_cast<size_t>(engine::QualitySettings::GetQualityLevel());
    for (size_t i = 0; i < QSButtons.size(); ++i) {
        engine::Button& button = *QSButtons[i];
        // The settings screen is usually hidden when this runs at start.
        auto* label = button.GetComponentInChildren<engine::Text>(true);
        if (label && i < SettingNames.size()) label->text = SettingNames[i];
        if (auto* image = button.GetComponent<engine::Image>())
            image->color = i == level ? ActiveGreen : DefaultOptionColor;
    }
}

// Does nothing while the settings screen is hidden. The mode is read once, before the switch, so
// the hub, the toggle and the screen all receive the same opposite value.
void DialogControl::ToggleFullscreen() {
    if (!SettingsOBJ || !SettingsOBJ->activeSelf()) return;
    const bool f = engine::Screen::fullScreen();
    Hub().FullscreenOn = !f;
    FullscreenToggle->SetIsOnWithoutNotify(!f);
    engine::Screen::SetFullScreen(!f);
}

void DialogControl::Start() {
    // Empties the box one second after the start, unless a line opens it first.
    StartSequence("DialogOver");
    DialogChoiceActive = false;
    // Must come before the reset, which writes to these labels.
    for (OptionSlot slot : OptionSlots(*this))
        slot.text = slot.button->GetComponentInChildren<engine::Text>(true);
    DialogOptionsReset();
    if (SettingsOBJ) {
        SettingNames = engine::QualitySettings::names();
        QBRepaint();
    }
    // Remembered so that LayerDialogBox can put the box back after moving it among its siblings.
    DefaultDialogBoxIndexNo = DialogBoxMainAC->transform().GetSiblingIndex();
}

void DialogControl::Update() {
    EaseSkipPrompt();
    LayerDialogBox();
    SkipTyping();
    BlinkAdvancePrompt();
    ScreenMiddleDot->SetEnabled(Hub().PlayerControl);
    AnimateDialogBox();
    // Repeated per frame, so a lock set elsewhere does not last while answers are on screen.
    if (DialogChoiceActive) engine::Cursor::SetLockState(engine::CursorLockMode::Confined);
    CompleteStar->SetActive(MainMenuOptions->activeInHierarchy() && Hub().xGameComplete);
}

void DialogControl::FixedUpdate() {
    const float target = FadeOut ? 1.0f : 0.0f;
    // The clamp keeps a long step or a high FadeSpeed from overshooting. With FadeSpeed 1 and a
    // 0.02 s step, 0.5 becomes 0.51 on the way out.
    FadeValue += (target - FadeValue) * engine::Clamp01(engine::Time::deltaTime() * FadeSpeed);
    const float r = ScreenFadeImage->color.r;
    // Red stands in for all three channels, so the result is a shade of grey.
    ScreenFadeImage->color = {r, r, r, FadeValue};
    // Between the thresholds the flag keeps its value: it turns on at 0.997 and, coming back,
    // holds until 0.1.
    if (FadeValue >= kScreenOutAt) ScreenIsOut = true;
    if (FadeValue <= kScreenClearAt) ScreenIsOut = false;
}

// StartSequence finds sequences by these names, so a new one needs an entry here; an unknown name
// gives an empty sequence.
engine::Sequence DialogControl::MakeSequence(std::string_view name) {
    if (name == "NextLineIEVer") return NextLineIEVer();
    if (name == "DisplayNextLine") return DisplayNextLine();
    if (name == "TypeFaster") return TypeFaster();
    if (name == "DialogOver") return DialogOver();
    return {};
}

engine::Sequence DialogControl::NextLineIEVer() {
    while (Hub().GamePaused)
        co_await engine::EndOfFrame{};
    ActiveTextCheck();
    // Two typings at once would mix their letters in the same text.
    if (gameObject().scene().sequences().IsRunning(*this, "DisplayNextLine"))
        StopSequence("DisplayNextLine");
    StartSequence("DisplayNextLine");
}

engine::Sequence DialogControl::DisplayNextLine() {
    // Set before the first wait, so a click counts as a skip and the advance prompt hides from the
    // start.
    Typing = true;
    const std::u16string LetterSalad = ToUtf16(nextLine);
    co_await engine::EndOfFrame{};
    SetUpActiveText();
    for (size_t i = 0; i < LetterSalad.size(); ++i) {
        // With a 0.02 s physics step this is 0.008 s, less than a frame at 60 per second.
        co_await engine::Seconds{kLetterWaitSteps * engine::Time::fixedDeltaTime()};
        AppendLetter(ActiveText->text, LetterSalad, i);
    }
    Typing = false;
    // Italics last for one line; the next has to ask for them again.
    Italicized = false;
}

engine::Sequence DialogControl::TypeFaster() {
    // The stopped sequence no longer reaches its own ending, so this one lowers Typing and
    // Italicized in its place.
    StopSequence("DisplayNextLine");
    // A press in the frame a line starts, before the typing has chosen its text, finds none.
    if (ActiveText) ActiveText->text = nextLine;
    co_await engine::Seconds{kTypeFasterHold};
    Typing = false;
    Italicized = false;
}

engine::Sequence DialogControl::DialogOver() {
    // Lowered before the wait, so the box starts to close while its text is still there.
    DialogActive = false;
    co_await engine::Seconds{kCloseDelay};
    // A new line opened the box meanwhile.
    if (DialogActive) co_return;
    ClearDialog();
    NoIconDialogTxt->text.clear();
    PortraitDialogTxt->text.clear();
    PortraitIcon->sprite = nullptr;
    NameTxt->text.clear();
}

// Relies on NoIcon from the latest ActiveTextCheck, which must therefore run before the line is
// typed.
void DialogControl::SetUpActiveText() {
    PortraitDialogTxt->text.clear();
    NoIconDialogTxt->text.clear();
    ActiveText = NoIcon ? NoIconDialogTxt : PortraitDialogTxt;
    ActiveText->fontStyle = Italicized ? engine::FontStyle::Italic : engine::FontStyle::Normal;
}

// Eased by the configured physics step, not the frame time, so it also moves during the pause.
void DialogControl::EaseSkipPrompt() {
    const bool show = Hub().SC && Hub().SC->ShowSkipPrompt;
    const engine::Color target{1, 1, 1, show ? 1.0f : 0.0f};
    // At a 0.02 s step the prompt covers 4% of the remaining distance per frame when appearing and
    // 10% when hiding.
    const float rate = show ? kSkipPromptShowRate : kSkipPromptHideRate;
    xToSkipTxt->color =
        engine::Lerp(xToSkipTxt->color, target, rate * engine::Time::fixedDeltaTime());
}

// Under the pause menu while paused; over the black screen while a line is up, so it stays
// readable during a black-out.
void DialogControl::LayerDialogBox() {
    engine::Transform& box = DialogBoxMainAC->transform();
    if (Hub().GamePaused) box.SetAsFirstSibling();
    if (ScreenIsOut && DialogActive) {
        box.SetAsLastSibling();
    } else if (Hub().PlayerControl) {
        // When neither condition holds, the box stays where it was last put.
        box.SetSiblingIndex(DefaultDialogBoxIndexNo);
    }
}

void DialogControl::SkipTyping() {
    // Once the line is complete, a click is left to the sequence that wrote it, such as
    // ClosetLookNormal.
    if (!engine::Input::GetButtonDown("KeyCode.Mouse0") || !Typing || Hub().GamePaused) return;
    StartSequence("TypeFaster");
    DialogChoiceActive = false;
}

void DialogControl::BlinkAdvancePrompt() {
    const bool hidden =
        AutoDialog || Typing || DialogChoiceActive || !ActiveText || ActiveText->text.empty();
    if (hidden) {
        DialogAdvancePrompt->SetActive(false);
    } else if (engine::Time::frameCount() % kBlinkFrames == 0) {
        DialogAdvancePrompt->SetActive(!DialogAdvancePrompt->activeSelf());
    }
}

void DialogControl::AnimateDialogBox() {
    if (DialogActive) {
        // The animator's flag is still false on the first frame of an opening, so the layout is
        // chosen once and later frames do not wipe the text.
        if (!DialogBoxMainAC->GetBool("Active")) ActiveTextCheck();
        DialogBoxMainAC->SetBool("Active", true);
    } else if (DialogBoxMainAC->gameObject().activeInHierarchy()) {
        DialogBoxMainAC->SetBool("Active", false);
    }
}

}  // namespace rudire
