/*
 * Lets a test speak lines through a real DialogControl and press the mouse, without the whole main
 * scene. SetUp builds the scene, sets the links and a quiet state, and steps once. A test then
 * calls Say, waits with RunUntilTyped, and uses Press and Release as a pair to answer the box. The
 * Refs below are filled while the scene is built, so they are of use only after SetUp.
 */
#pragma once
// A small main-scene stand-in for the dialogue box and HUD: the hub with its settings component,
// the dialogue box as the hub's child, the box's widgets on one canvas, a settings screen with
// quality buttons, a main camera and a scene director that never starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/core/SaveDataScript.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/ui/DialogOptionButton.hpp"
#include "tests/support/Sim.hpp"
#include "tests/support/TestDataFolder.hpp"

namespace rudire::test {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sim.Build([this](engine::Scene& s) { BuildScene(s); });
        // The hub's own creation publishes itself; set the links here too so the fixture does
        // not depend on it, then put the state into a known phase.
        MainControl::MCtrl = hub;
        hub->DC = dc;
        hub->SC = director;
        hub->PlayerControl = false;
        hub->Cutscene = false;
        hub->GamePaused = false;
        hub->xGameComplete = false;
        // A clear screen with no fade under way; 1 would be fully black.
        dc->FadeValue = 0;
        dc->FadeOut = false;
        dc->FadeSpeed = 3;
        dc->ScreenIsOut = false;
        // Comes after the links and the state, so whatever starts in this step already finds them.
        sim.Step();
    }

    // The time scale is global and outlives the sim, so a test that changed it would otherwise
    // alter the next one.
    void TearDown() override { engine::Time::SetTimeScale(1); }

    // Steps 1 to 4 of saying a line, called between frames.
    void Say(const std::string& line, engine::SpritePtr portrait = nullptr, bool italic = false,
             const std::string& name = "Rudire") {
        // Everything the line depends on is set before StartNextLine, and set anew each time, so
        // nothing carries over from the line before: leaving out the portrait clears the last one.
        dc->DialogActive = true;
        dc->NameTxt->text = name;
        dc->PortraitIcon->sprite = std::move(portrait);
        dc->Italicized = italic;
        dc->nextLine = line;
        dc->StartNextLine();
    }

    void RunUntilTyped() {
        // Meant to follow Say. A line still typing after 2000 frames fails the test, but the
        // assertion leaves only this helper.
        ASSERT_TRUE(sim.RunUntil([this] { return !dc->Typing; }, 2000));
    }

    // A frame in which the primary button goes down and stays held.
    void Press() {
        // The button stays down through later frames until Release is called.
        sim.Hold(engine::KeyCode::Mouse0);
        sim.Step();
    }
    void Release() {
        sim.Release(engine::KeyCode::Mouse0);
        sim.Step();
    }

    engine::Transform& Box() const { return dc->DialogBoxMainAC->transform(); }
    // The highest sibling index beside the box. The canvas is built with seven children, so this
    // is 6 at first.
    int LastIndex() const { return Box().parent()->childCount() - 1; }

    // Declared before the sim, so it is made first and removed last.
    TestDataFolder data_;
    Sim sim;
    engine::Ref<MainControl> hub;
    engine::Ref<DialogControl> dc;
    engine::Ref<SceneControl> director;
    engine::Ref<engine::GameObject> settings;
    engine::Ref<engine::Toggle> fullscreenToggle;
    // The box is given these same sprites, so a test can compare pointers to tell whose portrait
    // is shown.
    engine::SpritePtr rudire = std::make_shared<engine::Sprite>(engine::Sprite{"Rudire", nullptr});
    engine::SpritePtr guy = std::make_shared<engine::Sprite>(engine::Sprite{"Guy", nullptr});

private:
    // Makes a named child holding one component and returns that component, which the scene owns.
    template <class T>
    static T& Add(engine::Scene& s, const std::string& name, engine::Transform& parent) {
        return s.CreateObject(name, &parent).AddComponent<T>();
    }

    void BuildScene(engine::Scene& s) {
        engine::GameObject& hubObject = s.CreateObject("Hub");
        hub = &hubObject.AddComponent<MainControl>();
        hubObject.AddComponent<SaveDataScript>();

        engine::GameObject& camera = s.CreateObject("Main Camera");
        camera.tag = "MainCamera";
        camera.AddComponent<engine::Camera>();

        engine::GameObject& directorObject = s.CreateObject("Director");
        director = &directorObject.AddComponent<SceneControl>();
        // Registered by hand: its start would run the title screen.
        director->SetEnabled(false);

        engine::GameObject& dcObject = s.CreateObject("DialogControl", &hubObject.transform());
        DialogControl& box = dcObject.AddComponent<DialogControl>();
        dc = &box;
        box.RudirePortrait = rudire;
        box.GuyPortraitNormal = guy;
        // Both of his portraits are the same sprite here, so a test cannot tell the normal one
        // from the dark one.
        box.GuyPortraitDark = guy;

        engine::GameObject& canvas = s.CreateObject("Canvas", &hubObject.transform());
        canvas.AddComponent<engine::Canvas>();
        engine::Transform& ui = canvas.transform();
        Add<engine::Image>(s, "Background", ui);

        engine::GameObject& dialogBox = s.CreateObject("DialogBox", &ui);
        box.DialogBoxMainAC = &dialogBox.AddComponent<engine::Animator>();
        engine::Transform& boxT = dialogBox.transform();
        // The box has two text fields, one on the panel with the portrait and one on the panel
        // without; each panel is an object of its own.
        engine::GameObject& portraitPanel = s.CreateObject("PortraitPanel", &boxT);
        box.PortraitIcon = &Add<engine::Image>(s, "PortraitIcon", portraitPanel.transform());
        box.PortraitDialogTxt = &Add<engine::Text>(s, "PortraitText", portraitPanel.transform());
        engine::GameObject& noIconPanel = s.CreateObject("NoIconPanel", &boxT);
        box.NoIconDialogTxt = &Add<engine::Text>(s, "NoIconText", noIconPanel.transform());
        box.NameTxt = &Add<engine::Text>(s, "Name", boxT);
        box.DialogAdvancePrompt = &s.CreateObject("AdvancePrompt", &boxT);
        // Pointers to the three separate Refs, so that one loop can fill them.
        engine::Ref<engine::Button>* options[] = {&box.DialogOption1, &box.DialogOption2,
                                                  &box.DialogOption3};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& option = s.CreateObject("Option" + std::to_string(i + 1), &boxT);
            engine::Button& button = option.AddComponent<engine::Button>();
            DialogOptionButton& answer = option.AddComponent<DialogOptionButton>();
            // Answers count from 1 and the loop from 0: the first pass makes Option1, answers as 1
            // and fills DialogOption1.
            answer.CorrespondingButton = i + 1;
            // The captured reference stays good after this function, since the answer sits on the
            // same object as the button that calls it.
            button.onClick.AddListener([&answer] { answer.OptionSelected(); });
            Add<engine::Text>(s, "Label", option.transform());
            *options[i] = &button;
        }

        engine::Image& fade = Add<engine::Image>(s, "ScreenFade", ui);
        fade.color = engine::Color::Black();
        box.ScreenFadeImage = &fade;
        box.ScreenMiddleDot = &Add<engine::Image>(s, "Dot", ui);
        engine::Text& skip = Add<engine::Text>(s, "SkipText", ui);
        // White with zero alpha, so the prompt starts out invisible.
        skip.color = {1, 1, 1, 0};
        box.xToSkipTxt = &skip;

        engine::GameObject& mainMenu = s.CreateObject("MainMenu", &ui);
        box.MainMenuOptions = &mainMenu;
        // A child of the menu, so it is hidden whenever the menu is.
        box.CompleteStar = &s.CreateObject("CompleteStar", &mainMenu.transform());

        engine::GameObject& settingsObject = s.CreateObject("Settings", &ui);
        settings = &settingsObject;
        box.SettingsOBJ = &settingsObject;
        fullscreenToggle = &Add<engine::Toggle>(s, "Fullscreen", settingsObject.transform());
        box.FullscreenToggle = fullscreenToggle;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& quality =
                s.CreateObject("Quality" + std::to_string(i), &settingsObject.transform());
            // Added in order, so the index in QSButtons matches the number in the object's name, 0
            // to 2.
            box.QSButtons.emplace_back(&quality.AddComponent<engine::Button>());
            quality.AddComponent<engine::Image>();
            Add<engine::Text>(s, "Label", quality.transform());
        }
        // The screen starts closed; its toggle and buttons are already built and linked, but not
        // active in the hierarchy until it opens.
        settingsObject.SetActive(false);
    }
};

}  // namespace rudire::test
