#include "content/MinimalMainScene.hpp"

#include <memory>
#include <string>

#include "content/CanvasParts.hpp"
#include "content/Sounds.hpp"
#include "content/TitleMenus.hpp"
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
constexpr float kTitleFadeSpeed = 1;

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

// Title and menu screens, drawn over the fade so they show on a black screen.
void BuildScreens(GameObject& canvas, DialogControl& dc) {
    dc.xToSkipTxt = &AddText(canvas, "xToSkipTxt", {1000, 660, 260, 40}, "Press X to skip");
    dc.xToSkipTxt->color = {1, 1, 1, 0};
    BuildTitleMenus(canvas, dc);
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
