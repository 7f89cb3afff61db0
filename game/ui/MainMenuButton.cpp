/*
 * Carries out what a title or pause menu button does, chosen by its number. OptionSelected hands
 * over to helpers that show and hide screens referenced by the shared DialogControl, reached
 * through the MainControl hub, so both must exist before a press. The controls and settings
 * screens serve both menus; Back looks at GamePaused to decide which menu to bring back.
 */
#include "game/ui/MainMenuButton.hpp"

#include <initializer_list>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "game/core/MainControl.hpp"
#include "game/core/SaveDataScript.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire {

namespace {

MainControl& Hub() {
    return *MainControl::MCtrl;
}

DialogControl& Box() {
    return *Hub().DC;
}

// Dereferences each pointer, so a screen passed here must be set.
void SetShown(std::initializer_list<engine::GameObject*> screens, bool shown) {
    for (engine::GameObject* screen : screens)
        screen->SetActive(shown);
}

void Beep() {
    Hub().TrackPlayer->PlayBeep(Hub().TrackPlayer->Menuing);
}

void SetMainMenuShown(bool shown) {
    SetShown({Box().MainMenuOptions.get(), Box().Vornel.get()}, shown);
}

void LeaveTitle() {
    SetShown({Box().TitleOBJ.get(), Box().MainMenuOptions.get()}, false);
}

void SetPauseButtonsShown(bool shown) {
    DialogControl& dc = Box();
    SetShown(
        {dc.PausedControlsButton.get(), dc.PausedSettingsButton.get(), dc.PausedExitButton.get()},
        shown);
}

// The controls or settings screen, which the back button leaves.
void OpenSubScreen(engine::GameObject& screen) {
    SetShown({&screen, Box().BackButton.get()}, true);
}

// The toggle shows the screen's real state; setting it must not toggle anything.
void ShowFullscreenState() {
    Box().FullscreenToggle->SetIsOnWithoutNotify(engine::Screen::fullScreen());
}

void ControlsFromTitle() {
    OpenSubScreen(*Box().ControlsOBJ);
    LeaveTitle();
    Beep();
}

void SettingsFromTitle() {
    ShowFullscreenState();
    OpenSubScreen(*Box().SettingsOBJ);
    LeaveTitle();
    Beep();
}

void ControlsFromPause() {
    OpenSubScreen(*Box().ControlsOBJ);
    SetPauseButtonsShown(false);
    Beep();
}

void SettingsFromPause() {
    OpenSubScreen(*Box().SettingsOBJ);
    SetPauseButtonsShown(false);
    ShowFullscreenState();
    Beep();
}

// From the pause it asks first; on the title, or once asked, it quits.
void Exit() {
    engine::GameObject& confirm = *Box().PausedExitConfirm;
    if (Hub().GamePaused && !confirm.activeInHierarchy()) {
        confirm.SetActive(true);
        SetPauseButtonsShown(false);
    } else if (engine::Application::isEditor()) {
        engine::Debug::Log("exit!");
    } else {
        engine::Application::Quit();
    }
}

void Play() {
    SetMainMenuShown(false);
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    LeaveTitle();
    Hub().ShowTitle = false;
    Hub().SC->StartSequence("IntroScene");
    Beep();
}

void Back() {
    // A scene without the settings component keeps its settings for this run only.
    if (Hub().SDS) Hub().SDS->DataSave();
    Beep();
    DialogControl& dc = Box();
    // Hides both sub-screens without asking which was open; hiding a hidden one changes nothing.
    SetShown({dc.ControlsOBJ.get(), dc.SettingsOBJ.get(), dc.BackButton.get()}, false);
    if (Hub().GamePaused) {
        SetPauseButtonsShown(true);
        // The exit question may be what is being left, since Exit hides the same three pause
        // buttons when it asks.
        dc.PausedExitConfirm->SetActive(false);
    } else {
        SetMainMenuShown(true);
        dc.TitleOBJ->SetActive(true);
    }
}

}  // namespace

void MainMenuButton::OptionSelected() {
    engine::Debug::Log("Is this thing on?");
    // The number is set per button, so renumbering a case breaks the button that carries it.
    // Numbers without a case, such as 1, 8 and 9, do nothing beyond the log line.
    switch (ButtonIndexNumber) {
        case 0:
            SetMainMenuShown(false);
            Beep();
            break;
        case 2:
            ControlsFromTitle();
            break;
        case 3:
            SettingsFromTitle();
            break;
        case 4:
            Exit();
            break;
        case 5:
            Play();
            break;
        case 6:
            SetMainMenuShown(true);
            Beep();
            break;
        case 7:
            Back();
            break;
        // The pause versions hide the three pause buttons and leave the title screens alone,
        // unlike cases 2 and 3.
        case 10:
            ControlsFromPause();
            break;
        case 11:
            SettingsFromPause();
            break;
        default:
            break;
    }
}

void MainMenuButton::Start() {
    // Only button 1 looks up its parts and records its label's starting colour; on the others
    // these fields keep their defaults.
    if (ButtonIndexNumber != 1) return;
    ThisButton = GetComponent<engine::Button>();
    ButtonText = GetComponentInChildren<engine::Text>();
    if (ButtonText) DisabledTextColor = ButtonText->color;
}

}  // namespace rudire
