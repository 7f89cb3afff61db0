#include "content/MinimalMainScene.hpp"

#include <memory>
#include <string>

#include "content/Sounds.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/core/SaveDataScript.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/ui/DialogOptionButton.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire::content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Rect;

// Canvas layout in the 1280x720 pointer space.
constexpr Rect kFullScreen{0, 0, 1280, 720};
constexpr Color kPanel{0, 0, 0, 0.75f};
constexpr Color kButton{0.15f, 0.15f, 0.15f, 0.9f};
constexpr float kTitleFadeSpeed = 1;

GameObject& Child(GameObject& parent, std::string name) {
    return parent.scene().CreateObject(std::move(name), &parent.transform());
}

engine::Image& AddImage(GameObject& parent, std::string name, Rect rect, Color color) {
    auto& image = Child(parent, std::move(name)).AddComponent<engine::Image>();
    image.rect = rect;
    image.color = color;
    return image;
}

engine::Text& AddText(GameObject& parent, std::string name, Rect rect, std::string text,
                      int size = 24) {
    auto& widget = Child(parent, std::move(name)).AddComponent<engine::Text>();
    widget.rect = rect;
    widget.text = std::move(text);
    widget.fontSize = size;
    return widget;
}

// A button: its image, the click, and its label as the first text among its children.
engine::Button& AddButton(GameObject& parent, std::string name, Rect rect, std::string label) {
    engine::Image& image = AddImage(parent, std::move(name), rect, kButton);
    engine::Text& text = AddText(image.gameObject(), "Text", rect, std::move(label));
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    return image.gameObject().AddComponent<engine::Button>();
}

GameObject& Screen(GameObject& parent, std::string name, bool shown) {
    GameObject& screen = Child(parent, std::move(name));
    screen.SetActive(shown);
    return screen;
}

engine::SpritePtr Portrait(std::string name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::move(name);
    return sprite;
}

void BuildMainCamera(engine::Scene& scene) {
    GameObject& go = scene.CreateObject("Main Camera");
    go.tag = "MainCamera";
    go.transform().localPosition = {0, 1.6f, 0};
    go.AddComponent<engine::Camera>();
    go.AddComponent<engine::AudioListener>();
}

// The box at the bottom of the screen: name, the two line panels, the advance marker and the
// three answer buttons.
void BuildDialogBox(GameObject& canvas, DialogControl& dc) {
    engine::Image& box = AddImage(canvas, "DialogBox", {140, 500, 1000, 200}, kPanel);
    dc.DialogBoxMainAC = &box.gameObject().AddComponent<engine::Animator>();
    GameObject& go = box.gameObject();
    dc.NameTxt = &AddText(go, "NameTxt", {160, 505, 400, 32}, "", 26);
    GameObject& portraitPanel =
        AddImage(go, "PortraitPanel", {140, 540, 1000, 160}, kPanel).gameObject();
    dc.PortraitIcon =
        &AddImage(portraitPanel, "PortraitIcon", {150, 550, 140, 140}, Color::White());
    dc.PortraitDialogTxt = &AddText(portraitPanel, "PortraitDialogTxt", {310, 550, 810, 140}, "");
    GameObject& noIconPanel =
        AddImage(go, "NoIconPanel", {140, 540, 1000, 160}, kPanel).gameObject();
    dc.NoIconDialogTxt = &AddText(noIconPanel, "NoIconDialogTxt", {160, 550, 960, 140}, "");
    dc.DialogAdvancePrompt =
        &AddImage(go, "DialogAdvancePrompt", {1100, 670, 20, 20}, Color::White()).gameObject();
    dc.DialogOption1 = &AddButton(go, "DialogOption1", {340, 380, 600, 36}, "");
    dc.DialogOption2 = &AddButton(go, "DialogOption2", {340, 420, 600, 36}, "");
    dc.DialogOption3 = &AddButton(go, "DialogOption3", {340, 460, 600, 36}, "");
    int number = 1;
    for (auto* option : {dc.DialogOption1.get(), dc.DialogOption2.get(), dc.DialogOption3.get()})
        option->gameObject().AddComponent<DialogOptionButton>().CorrespondingButton = number++;
}

void BuildSettingsScreen(GameObject& canvas, DialogControl& dc) {
    GameObject& settings = Screen(canvas, "SettingsOBJ", false);
    dc.SettingsOBJ = &settings;
    AddText(settings, "SettingsTitle", {440, 120, 400, 48}, "Settings", 36).alignment =
        engine::TextAnchor::UpperCenter;
    const float width = 180, gap = 20;
    for (int i = 0; i < 3; ++i) {
        const float x = 640 - 1.5f * width - gap + i * (width + gap);
        dc.QSButtons.push_back(
            &AddButton(settings, "QualityButton" + std::to_string(i), {x, 420, width, 40}, ""));
    }
    GameObject& toggle =
        AddText(settings, "FullscreenToggle", {540, 490, 200, 36}, "Fullscreen").gameObject();
    dc.FullscreenToggle = &toggle.AddComponent<engine::Toggle>();
}

void BuildPauseMenu(GameObject& canvas, DialogControl& dc) {
    GameObject& pause = Screen(canvas, "PausedOptionsMain", false);
    dc.PausedOptionsMain = &pause;
    AddText(pause, "PausedTitle", {440, 160, 400, 48}, "Paused", 36).alignment =
        engine::TextAnchor::UpperCenter;
    dc.PausedControlsButton =
        &AddButton(pause, "PausedControlsButton", {540, 300, 200, 44}, "Controls").gameObject();
    dc.PausedSettingsButton =
        &AddButton(pause, "PausedSettingsButton", {540, 360, 200, 44}, "Settings").gameObject();
    dc.PausedExitButton =
        &AddButton(pause, "PausedExitButton", {540, 420, 200, 44}, "Exit").gameObject();
    GameObject& confirm = Screen(pause, "PausedExitConfirm", false);
    dc.PausedExitConfirm = &confirm;
    AddText(confirm, "ConfirmText", {440, 300, 400, 40}, "Quit the game?").alignment =
        engine::TextAnchor::UpperCenter;
    AddButton(confirm, "ConfirmExitButton", {540, 360, 200, 44}, "Exit");
}

// Title and menu screens, drawn over the fade so they show on a black screen.
void BuildScreens(GameObject& canvas, DialogControl& dc) {
    dc.xToSkipTxt = &AddText(canvas, "xToSkipTxt", {1000, 660, 260, 40}, "Press X to skip");
    dc.xToSkipTxt->color = {1, 1, 1, 0};
    dc.TitleOBJ = &AddText(canvas, "TitleOBJ", {340, 140, 600, 96}, "Rudire", 72).gameObject();
    dc.TitleOBJ->SetActive(false);
    dc.Vornel = &Screen(canvas, "Vornel", false);
    AddImage(*dc.Vornel, "VornelImage", {900, 380, 240, 240}, Color::White());
    GameObject& menu = Screen(canvas, "MainMenuOptions", false);
    dc.MainMenuOptions = &menu;
    AddButton(menu, "PlayButton", {540, 360, 200, 44}, "Play");
    AddButton(menu, "ControlsButton", {540, 420, 200, 44}, "Controls");
    AddButton(menu, "SettingsButton", {540, 480, 200, 44}, "Settings");
    AddButton(menu, "ExitButton", {540, 540, 200, 44}, "Exit");
    dc.CompleteStar =
        &AddImage(canvas, "CompleteStar", {760, 360, 44, 44}, {1, 0.85f, 0.2f, 1}).gameObject();
    dc.CompleteStar->SetActive(false);
    dc.ControlsOBJ = &Screen(canvas, "ControlsOBJ", false);
    AddText(*dc.ControlsOBJ, "ControlsText", {340, 160, 600, 360},
            "Move: WASD or the left stick\nLook: mouse or the right side of the screen\n"
            "Run: Left Shift\nCrouch: Left Control\nInteract: left click\nPause: Escape");
    BuildSettingsScreen(canvas, dc);
    dc.BackButton = &AddButton(canvas, "BackButton", {540, 620, 200, 44}, "Back").gameObject();
    dc.BackButton->SetActive(false);
    BuildPauseMenu(canvas, dc);
}

// The dialogue box component on its screen canvas. Later siblings draw on top: the aiming dot
// and the box sit under the fade, the title and the menus over it.
void BuildDialogCanvas(GameObject& hub) {
    GameObject& canvas = Child(hub, "DialogCanvas");
    canvas.AddComponent<engine::Canvas>();
    auto& dc = canvas.AddComponent<DialogControl>();
    dc.RudirePortrait = Portrait("RudirePortrait");
    dc.GuyPortraitDark = Portrait("GuyPortraitDark");
    dc.GuyPortraitNormal = Portrait("GuyPortraitNormal");
    dc.FadeSpeed = kTitleFadeSpeed;
    dc.ScreenMiddleDot = &AddImage(canvas, "ScreenMiddleDot", {636, 356, 8, 8}, Color::White());
    dc.ScreenMiddleDot->raycastTarget = false;
    BuildDialogBox(canvas, dc);
    dc.ScreenFadeImage = &AddImage(canvas, "ScreenFade", kFullScreen, Color::Black());
    dc.ScreenFadeImage->raycastTarget = false;
    BuildScreens(canvas, dc);
}

void BuildHub(engine::Scene& scene) {
    GameObject& hub = scene.CreateObject("MainControl");
    hub.AddComponent<MainControl>();
    hub.AddComponent<SaveDataScript>();
    // Synthesized once per run; every load of the scene shares the same clips.
    static const SoundBank sounds = MakeSounds();
    AssignSounds(hub.AddComponent<TrackPlayerScript>(), sounds);
    BuildDialogCanvas(hub);
}

}  // namespace

void BuildMinimalMainScene(engine::Scene& scene) {
    BuildMainCamera(scene);
    BuildHub(scene);
}

}  // namespace rudire::content
