#include "tests/game/core/HubFixture.hpp"

#include <utility>

#include "game/core/SaveDataScript.hpp"

namespace rudire::test {

engine::Sequence StandInDirector::MakeSequence(std::string_view name) {
    // Other names give an empty sequence.
    if (name == "TimeOverGameOver") return TimeOverGameOver();
    return {};
}

engine::Sequence StandInDirector::TimeOverGameOver() {
    ++TimeOverRuns;
    // Makes the function a coroutine, one that finishes without waiting.
    co_return;
}

namespace {

engine::Ref<engine::GameObject> HiddenWidget(engine::Scene& scene, engine::GameObject& parent,
                                             std::string name) {
    engine::GameObject& widget = scene.CreateObject(std::move(name), &parent.transform());
    widget.SetActive(false);
    return widget;
}

TimeScript& ClockDisplay(engine::Scene& scene, std::string name, int layer) {
    engine::GameObject& display = scene.CreateObject(std::move(name));
    display.layer = layer;
    display.AddComponent<engine::Text>();
    return display.AddComponent<TimeScript>();
}

}  // namespace

void HubFixture::TearDown() {
    sim.reset();
}

void HubFixture::Build(std::function<void(engine::Scene&)> more) {
    // The data folder is a member of the fixture and outlives the sim, so settings saved under one
    // Build can be read after the next.
    sim.reset();
    sim.emplace(engineConfig);
    sim->Build([this, more = std::move(more)](engine::Scene& s) {
        rig_ = &s.CreateObject("Rudire");
        rig_->transform().SetPosition({0, 1, 0});
        rig_->transform().SetEulerAngles({0, 90, 0});
        engine::GameObject& cam = s.CreateObject("PlayerCamera", &rig_->transform());
        cam.tag = "MainCamera";
        // The rig's height of 1 and this 0.5 put the eye at (0, 1.5, 0), and the rig's turn gives
        // it yaw 90.
        cam.transform().localPosition = {0, 0.5f, 0};
        camera_ = &cam.AddComponent<engine::Camera>();

        engine::GameObject& hubObject = s.CreateObject("MainControl");
        hub_ = &hubObject.AddComponent<MainControl>();
        if (withSaveData) hubObject.AddComponent<SaveDataScript>();

        engine::GameObject& dialog = s.CreateObject("DialogBox", &hubObject.transform());
        dc_ = &dialog.AddComponent<DialogControl>();
        // The dialogue box's own steps stay out: these tests look at the fields the hub writes.
        dc_->SetEnabled(false);
        dc_->ScreenFadeImage =
            s.CreateObject("ScreenFade", &dialog.transform()).AddComponent<engine::Image>();
        dc_->ScreenMiddleDot =
            s.CreateObject("MiddleDot", &dialog.transform()).AddComponent<engine::Image>();
        dc_->TitleOBJ = HiddenWidget(s, dialog, "Title");
        dc_->PausedOptionsMain = HiddenWidget(s, dialog, "PausedOptionsMain");
        dc_->PausedControlsButton = HiddenWidget(s, dialog, "PausedControlsButton");
        dc_->PausedSettingsButton = HiddenWidget(s, dialog, "PausedSettingsButton");
        dc_->PausedExitButton = HiddenWidget(s, dialog, "PausedExitButton");
        dc_->ControlsOBJ = HiddenWidget(s, dialog, "ControlsOBJ");
        dc_->SettingsOBJ = HiddenWidget(s, dialog, "SettingsOBJ");
        dc_->BackButton = HiddenWidget(s, dialog, "BackButton");
        dc_->PausedExitConfirm = HiddenWidget(s, dialog, "PausedExitConfirm");

        director_ = &s.CreateObject("SceneDirector").AddComponent<StandInDirector>();
        // Kept from its start; the fixture registers it on the hub instead.
        director_->SetEnabled(false);

        digitalClock_ = &ClockDisplay(s, "DigitalClock", 0);
        microwaveClock_ = &ClockDisplay(s, "MicrowaveClock", 1);
        // Runs last, so it can use the objects above, for instance by finding the hub by its name.
        if (more) more(s);
    });
    // Comes after the load, so the fixture's director is not yet on the hub while the hub wakes.
    hub_->SC = director_;
}

void HubFixture::StartPlay() {
    // A fade above 0.1, one still going out, or a title still shown would make the hub ignore
    // escape.
    dc().FadeValue = 0;
    dc().FadeOut = false;
    hub().ShowTitle = false;
    hub().PlayerControl = true;
}

void HubFixture::TapEscape() {
    sim->Tap(engine::KeyCode::Escape);
    sim->Step();
}

}  // namespace rudire::test
