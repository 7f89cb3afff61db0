#pragma once
// A small main-scene core around the sound bank: the hub with a dialogue box and the bank among
// its children, and a main camera. Stepped one physics step per frame.
#include <filesystem>

#include "content/Sounds.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/TrackPlayerScript.hpp"
#include "tests/support/Sim.hpp"
#include "tests/support/TestDataFolder.hpp"

namespace rudire::test {

class SoundBankScene {
public:
    static constexpr float kStep = 0.02f;

    SoundBankScene() : sim(PhysicsConfig()) {
        engine::AudioLog::Clear();
        sim.Build([this](engine::Scene& s) { Populate(s); });
        // Until the hub publishes itself at creation, the scene does it for the bank.
        if (!MainControl::MCtrl) MainControl::MCtrl = hub;
    }
    SoundBankScene(const SoundBankScene&) = delete;
    SoundBankScene& operator=(const SoundBankScene&) = delete;

    // Synthesized once for all tests.
    static const content::SoundBank& Sounds() {
        static const content::SoundBank sounds = content::MakeSounds();
        return sounds;
    }

    // One frame of exactly one physics step.
    void PhysicsSteps(int steps) {
        for (int i = 0; i < steps; ++i)
            sim.engine.Step(kStep);
    }

    // Nothing here saves settings, but a hub must never reach the player's own folder.
    TestDataFolder data_;
    engine::AudioRecording sounds;
    Sim sim;
    engine::Ref<MainControl> hub;
    engine::Ref<TrackPlayerScript> bank;

private:
    static engine::EngineConfig PhysicsConfig() {
        engine::EngineConfig config;
        config.fixedDeltaTime = kStep;
        return config;
    }

    void Populate(engine::Scene& s) {
        engine::GameObject& camera = s.CreateObject("Main Camera");
        camera.tag = "MainCamera";
        camera.AddComponent<engine::Camera>();

        engine::GameObject& hubObject = s.CreateObject("MainControl");
        hub = &hubObject.AddComponent<MainControl>();

        // The dialogue box stays disabled: the hub only touches its fade and aiming dot here.
        engine::GameObject& dialog = s.CreateObject("DialogBox", &hubObject.transform());
        auto& dc = dialog.AddComponent<DialogControl>();
        dc.ScreenFadeImage =
            &s.CreateObject("Fade", &dialog.transform()).AddComponent<engine::Image>();
        dc.ScreenMiddleDot =
            &s.CreateObject("Dot", &dialog.transform()).AddComponent<engine::Image>();
        dc.TitleOBJ = &s.CreateObject("Title", &dialog.transform());
        dc.SetEnabled(false);

        engine::GameObject& sound = s.CreateObject("TrackPlayer", &hubObject.transform());
        bank = &sound.AddComponent<TrackPlayerScript>();
        content::AssignSounds(*bank, Sounds());
    }
};

}  // namespace rudire::test
