/*
 * Builds the title, the main menu, the controls and settings screens and the pause menu as
 * children of one canvas, at fixed coordinates. BuildTitleMenus calls the builders in turn; they
 * store pointers to the widgets in the DialogControl, which shows and hides them later. Menu
 * presses run through a MainMenuButton carrying an action number, while sliders, quality buttons
 * and the fullscreen toggle have their own bindings. The DialogControl must already hold its
 * portrait and skip prompt, since the builders read both.
 */
#include "content/TitleMenus.hpp"

#include <string>
#include <utility>

#include "content/CanvasParts.hpp"
#include "content/Portraits.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/TouchButton.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/ui/MainMenuButton.hpp"
#include "game/ui/MouseSensitivitySlider.hpp"
#include "game/ui/QualityButton.hpp"

namespace rudire::content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Rect;

// The indices that choose what a menu button does.
enum MenuAction {
    // These numbers go into MainMenuButton::ButtonIndexNumber, so they must match what that class
    // expects. The gaps are part of the numbering: don't close them up.
    kControlsFromTitle = 2,
    kSettingsFromTitle = 3,
    kExit = 4,
    kPlay = 5,
    kBack = 7,
    // Apart from 2 and 3, so that a press tells which menu the same two screens were opened from.
    kControlsFromPause = 10,
    kSettingsFromPause = 11,
};

constexpr Color kSliderTrack{0.35f, 0.35f, 0.35f, 0.9f};
// Under a screen's text, so that it reads over the bright hallway.
constexpr Color kPanel{0.06f, 0.05f, 0.05f, 0.8f};
// A quality button that is not the current level, lighter than the panel under it.
constexpr Color kOptionColor{0.3f, 0.3f, 0.32f, 0.95f};
// Rudire's portrait beside the title's menu, clear of every screen that shows with it.
constexpr Rect kPortrait{1020, 470, 200, 200};

// Adds a labelled button whose press calls OptionSelected on its own MainMenuButton. The index is
// stored before the binding, so no press can arrive without it. The button is returned because the
// pause menu keeps its game object.
engine::Button& MenuButton(GameObject& parent, std::string name, Rect rect, std::string label,
                           int action) {
    engine::Button& button = AddButton(parent, std::move(name), rect, std::move(label));
    auto& menu = button.gameObject().AddComponent<MainMenuButton>();
    menu.ButtonIndexNumber = action;
    Bind(button.onClick, menu, &MainMenuButton::OptionSelected);
    return button;
}

// One slider of the settings screen: its object's name, the text beside it, the id that its
// component gets and the range of its value.
struct SettingRow {
    const char* name;
    const char* label;
    int sliderId;
    float min;
    float max;
};

// One component class serves all three rows, and the id is what tells them apart. Look speed
// starts at 0.2, so the slider can't bring it down to 0; the volumes use the same 0 to 1 that
// AudioSource::SetVolume clamps to.
constexpr SettingRow kSettingRows[] = {
    {"MouseSensitivitySlider", "Look speed", 0, 0.2f, 6},
    {"SoundVolumeSlider", "Sound volume", 1, 0, 1},
    {"AmbianceVolumeSlider", "Ambiance volume", 2, 0, 1},
};

// The label is the slider's child, so it names the slider, but it takes no presses: only the
// track does.
void AddSettingSlider(GameObject& settings, const SettingRow& row, float y) {
    // The 4 centres a 24 high track in its 32 high row: at y 200 the label spans 200 to 232 and
    // the track 204 to 228.
    engine::Image& track = AddImage(settings, row.name, {620, y + 4, 320, 24}, kSliderTrack);
    AddText(track.gameObject(), "Label", {340, y, 260, 32}, row.label).raycastTarget = false;
    auto& slider = track.gameObject().AddComponent<engine::Slider>();
    slider.minValue = row.min;
    slider.maxValue = row.max;
    auto& binding = track.gameObject().AddComponent<MouseSensitivitySlider>();
    // Set before the binding below, so that EditMS can't run with the id still unset.
    binding.SliderID = row.sliderId;
    Bind(slider.onValueChanged, binding, &MouseSensitivitySlider::EditMS);
}

// One button per quality level; the box writes their labels at its start.
void AddQualityButtons(GameObject& settings, DialogControl& dc) {
    dc.DefaultOptionColor = kOptionColor;
    // The count follows the engine's list of levels, so a new level gets its button without a
    // change here.
    const auto levels = static_cast<int>(engine::QualitySettings::names().size());
    const float width = 180, gap = 20;
    // Centres the row on x 640. Three levels take 3 * 180 + 2 * 20 = 580, so left is 350 and the
    // buttons start at 350, 550 and 750. Four would take 780, wider than the 640 of the panel
    // behind them.
    const float left = 640 - (levels * width + (levels - 1) * gap) / 2;
    for (int i = 0; i < levels; ++i) {
        engine::Button& button = AddButton(settings, "QualityButton" + std::to_string(i),
                                           {left + i * (width + gap), 420, width, 40}, "");
        auto& quality = button.gameObject().AddComponent<QualityButton>();
        Bind(button.onClick, quality, &QualityButton::QualitySwitch);
        // Added in level order, so in a list that starts empty the position is the level. The
        // component itself is given no index here.
        dc.QSButtons.push_back(&button);
    }
}

void BuildSettingsScreen(GameObject& canvas, DialogControl& dc) {
    GameObject& settings = AddScreen(canvas, "SettingsOBJ", false);
    dc.SettingsOBJ = &settings;
    // The backdrop lies behind all the controls of this screen, so it must not take their presses.
    AddImage(settings, "SettingsPanel", {320, 100, 640, 440}, kPanel).raycastTarget = false;
    AddText(settings, "SettingsTitle", {440, 120, 400, 48}, "Settings", 36).alignment =
        engine::TextAnchor::UpperCenter;
    // The three rows land at y 200, 260 and 320. A fourth at 380 would still end above the quality
    // buttons at 420; a fifth would run into them.
    float y = 200;
    for (const SettingRow& row : kSettingRows) {
        AddSettingSlider(settings, row, y);
        y += 60;
    }
    AddQualityButtons(settings, dc);
    // The toggle sits on the text's own object, so the word itself is what gets pressed. That is
    // why its raycastTarget is left alone, unlike that of the slider labels.
    GameObject& toggle =
        AddText(settings, "FullscreenToggle", {540, 490, 200, 36}, "Fullscreen").gameObject();
    dc.FullscreenToggle = &toggle.AddComponent<engine::Toggle>();
    Bind(dc.FullscreenToggle->onValueChanged, dc, &DialogControl::ToggleFullscreen);
}

void BuildPauseMenu(GameObject& canvas, DialogControl& dc) {
    GameObject& pause = AddScreen(canvas, "PausedOptionsMain", false);
    dc.PausedOptionsMain = &pause;
    // Above the controls and settings screens, which open under it.
    AddText(pause, "PausedTitle", {440, 40, 400, 48}, "Paused", 36).alignment =
        engine::TextAnchor::UpperCenter;
    dc.PausedControlsButton = &MenuButton(pause, "PausedControlsButton", {540, 300, 200, 44},
                                          "Controls", kControlsFromPause)
                                   .gameObject();
    dc.PausedSettingsButton = &MenuButton(pause, "PausedSettingsButton", {540, 360, 200, 44},
                                          "Settings", kSettingsFromPause)
                                   .gameObject();
    dc.PausedExitButton =
        &MenuButton(pause, "PausedExitButton", {540, 420, 200, 44}, "Exit", kExit).gameObject();
    // A child of the pause menu, so it can't be active in the hierarchy while that menu is
    // inactive. Its text and buttons cover the same area as the Controls and Settings buttons,
    // which is why those must be hidden while it shows.
    GameObject& confirm = AddScreen(pause, "PausedExitConfirm", false);
    dc.PausedExitConfirm = &confirm;
    AddText(confirm, "ConfirmText", {440, 300, 400, 40}, "Quit the game?").alignment =
        engine::TextAnchor::UpperCenter;
    MenuButton(confirm, "ConfirmExitButton", {430, 360, 200, 44}, "Exit", kExit);
    MenuButton(confirm, "ConfirmStayButton", {650, 360, 200, 44}, "Stay", kBack);
}

void BuildTitle(GameObject& canvas, DialogControl& dc) {
    engine::Text& title = AddText(canvas, "TitleOBJ", {340, 140, 600, 96}, "Rudire", 72);
    title.alignment = engine::TextAnchor::UpperCenter;
    dc.TitleOBJ = &title.gameObject();
    dc.TitleOBJ->SetActive(false);
    // Kept apart from MainMenuOptions, so the portrait can stay while the menu gives way to
    // another screen. It starts at y 470, below the controls panel that ends at 450, and at x
    // 1020, right of the settings panel that ends at 960.
    dc.Vornel = &AddScreen(canvas, "Vornel", false);
    // Rudire herself beside the menu.
    AddImage(*dc.Vornel, "VornelImage", kPortrait, engine::Color::White()).sprite =
        dc.RudirePortrait;
    GameObject& menu = AddScreen(canvas, "MainMenuOptions", false);
    dc.MainMenuOptions = &menu;
    MenuButton(menu, "PlayButton", {540, 360, 200, 44}, "Play", kPlay);
    MenuButton(menu, "ControlsButton", {540, 420, 200, 44}, "Controls", kControlsFromTitle);
    MenuButton(menu, "SettingsButton", {540, 480, 200, 44}, "Settings", kSettingsFromTitle);
    MenuButton(menu, "ExitButton", {540, 540, 200, 44}, "Exit", kExit);
    // Sits 16 to the right of the Play button, which ends at x 740, and shares its middle at y
    // 382. It is the canvas's child, not the menu's, so hiding the menu doesn't hide it: it has to
    // be switched separately.
    engine::Image& star = AddImage(canvas, "CompleteStar", {756, 358, 48, 48}, Color::White());
    star.sprite = MakeCompleteStar();
    dc.CompleteStar = &star.gameObject();
    dc.CompleteStar->SetActive(false);
}

void BuildControlsScreen(GameObject& canvas, DialogControl& dc) {
    dc.ControlsOBJ = &AddScreen(canvas, "ControlsOBJ", false);
    AddImage(*dc.ControlsOBJ, "ControlsPanel", {210, 120, 860, 330}, kPanel).raycastTarget = false;
    // Fixed text, not read from the input bindings, so a changed key or button must be changed
    // here too.
    AddText(*dc.ControlsOBJ, "ControlsText", {240, 140, 800, 290},
            "Keyboard and mouse: move with WASD or the arrows, look with the mouse, run with "
            "Left Shift, crouch with Left Control, open with the left button, pause with Escape, "
            "skip the intro with X.\n\n"
            "Gamepad: move with the left stick, look with the right stick, run with the left "
            "shoulder, crouch with B, open with A, pause with Start, skip with Y.\n\n"
            "Touch: drag on the left half to move, on the right half to look; the buttons run, "
            "crouch, open, pause and skip.");
}

// Adds the SceneControl and the EventSystem as objects of the scene, outside the canvas, so hiding
// the canvas leaves them active. Each call adds another pair, so it should run once for a scene.
void BuildDirector(engine::Scene& scene, GameObject& canvas, DialogControl& dc) {
    auto& director = scene.CreateObject("SceneControl").AddComponent<SceneControl>();
    // The touch screen's skip, there while the prompt to skip shows, gone once it is taken.
    GameObject& skip = Child(canvas, "skipp");
    auto& button = skip.AddComponent<engine::TouchButton>();
    button.role = engine::TouchRole::Skip;
    // Read right here, so the prompt must have been made before the menus are built.
    button.shownWith = dc.xToSkipTxt;
    director.skipp = &skip;
    scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
}

}  // namespace

// The canvas must already belong to a scene, because the director is created in it. Each builder
// fills its own fields of dc and none reads what another has set.
void BuildTitleMenus(GameObject& canvas, DialogControl& dc) {
    BuildTitle(canvas, dc);
    BuildControlsScreen(canvas, dc);
    BuildSettingsScreen(canvas, dc);
    // Shared by the controls and settings screens, so it is a child of the canvas and not of
    // either. At y 620 it clears both panels, which end at 450 and 540.
    dc.BackButton =
        &MenuButton(canvas, "BackButton", {540, 620, 200, 44}, "Back", kBack).gameObject();
    dc.BackButton->SetActive(false);
    BuildPauseMenu(canvas, dc);
    BuildDirector(canvas.scene(), canvas, dc);
}

}  // namespace rudire::content
