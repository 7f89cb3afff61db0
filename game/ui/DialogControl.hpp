/*
 * Declares the component that other scripts drive through public fields: they set the speaker, the
 * portrait and nextLine, raise DialogActive and call StartNextLine. The sequences behind it are
 * private and are reached by name through MakeSequence. The menu and answer buttons use the same
 * object, for its screen references and to report a choice.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Widgets.hpp"

namespace engine {
class Animator;
}

namespace rudire {

// The dialogue box with its typing effect and portrait, the screen fade and HUD, and the menu
// widgets of the title and pause screens.
class DialogControl final : public engine::Cloneable<DialogControl> {
public:
    bool ShowTitle = false;
    bool DialogActive = false;
    // Raised when a line starts, lowered after its last letter or a moment after a click completes
    // it. Code waiting for a click to move on has to test it.
    bool Typing = false;
    std::string nextLine;
    // Applies to one line; both ways of finishing the typing reset it.
    bool Italicized = false;
    // A result of ActiveTextCheck, which overwrites it, not a setting.
    bool NoIcon = false;
    engine::Ref<engine::Animator> DialogBoxMainAC;
    engine::SpritePtr RudirePortrait;
    engine::SpritePtr GuyPortraitDark;
    engine::SpritePtr GuyPortraitNormal;
    engine::Ref<engine::Text> PortraitDialogTxt;
    engine::Ref<engine::Image> PortraitIcon;
    engine::Ref<engine::Text> NameTxt;
    engine::Ref<engine::Text> NoIconDialogTxt;
    // Whichever of the two dialogue texts the current line uses; null until a first line has begun
    // typing.
    engine::Ref<engine::Text> ActiveText;
    bool DialogChoiceActive = false;
    std::vector<std::string> CurrentDialogOptions = std::vector<std::string>(3);
    engine::Ref<engine::Button> DialogOption1;
    engine::Ref<engine::Text> DialogOptionText1;
    engine::Ref<engine::Button> DialogOption2;
    engine::Ref<engine::Text> DialogOptionText2;
    engine::Ref<engine::Button> DialogOption3;
    engine::Ref<engine::Text> DialogOptionText3;
    // The number of the last answer clicked. DialogOptionsReset leaves it as it is.
    int DialogButtonPressed = -1;
    engine::Ref<engine::Image> ScreenFadeImage;
    bool FadeOut = false;
    // Follows FadeValue rather than FadeOut, so it changes some time after a fade begins.
    bool ScreenIsOut = false;
    float FadeValue = 0;
    float FadeSpeed = 1;
    bool FadeToBlack = true;
    engine::Ref<engine::Image> ScreenMiddleDot;

private:
    // Filled in Start only if there is a settings screen; while empty, QBRepaint leaves the labels
    // alone.
    std::vector<std::string> SettingNames;

public:
    // In the order of the quality levels, since the index is compared with the current level.
    std::vector<engine::Ref<engine::Button>> QSButtons;
    engine::Color DefaultOptionColor = engine::Color::White();
    engine::Color ActiveGreen{0.3f, 0.85f, 0.35f, 1};
    engine::Ref<engine::GameObject> DialogAdvancePrompt;
    bool AutoDialog = false;
    int DefaultDialogBoxIndexNo = 0;
    engine::Ref<engine::Toggle> FullscreenToggle;
    engine::Ref<engine::Text> xToSkipTxt;
    engine::Ref<engine::GameObject> TitleOBJ;
    engine::Ref<engine::GameObject> MainMenuOptions;
    engine::Ref<engine::GameObject> Vornel;
    engine::Ref<engine::GameObject> ControlsOBJ;
    engine::Ref<engine::GameObject> SettingsOBJ;
    engine::Ref<engine::GameObject> BackButton;
    engine::Ref<engine::GameObject> PausedOptionsMain;
    engine::Ref<engine::GameObject> PausedControlsButton;
    engine::Ref<engine::GameObject> PausedSettingsButton;
    engine::Ref<engine::GameObject> PausedExitButton;
    engine::Ref<engine::GameObject> PausedExitConfirm;
    engine::Ref<engine::GameObject> CompleteStar;

    void StartNextLine();
    void ActiveTextCheck();
    void ClearDialog();
    void DialogOptionsReset();
    void DisplayDialogOptions();
    void ScreenOut();
    void QBRepaint();
    void ToggleFullscreen();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

protected:
    engine::Sequence MakeSequence(std::string_view name) override;

private:
    engine::Sequence NextLineIEVer();
    engine::Sequence DisplayNextLine();
    engine::Sequence TypeFaster();
    engine::Sequence DialogOver();

    void SetUpActiveText();
    void EaseSkipPrompt();
    void LayerDialogBox();
    void SkipTyping();
    void BlinkAdvancePrompt();
    void AnimateDialogBox();
};

}  // namespace rudire
