#pragma once
// Rudire's fixture scene: a floor, a wall, an interactable target on layer 7 with a layer-8 prop
// and a trigger volume in front of it, Rudire with her body, agent, animator, head, face meshes
// and the main camera, and the hub with its dialogue box, sound bank, director and puzzle record.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/Audio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/BlinkScript.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/ClosetDoorScript.hpp"
#include "game/world/DoorScript.hpp"
#include "tests/support/Sim.hpp"
#include "tests/support/TestDataFolder.hpp"

namespace rudire::test {

// Counts the runs of one named sequence, which the real class of that Part would provide.
template <class Base>
class SequenceCounter : public engine::Cloneable<SequenceCounter<Base>, Base> {
public:
    std::string Name;
    int Runs = 0;

protected:
    engine::Sequence MakeSequence(std::string_view name) override {
        if (name == Name) return Run();
        return {};
    }

private:
    engine::Sequence Run() {
        ++Runs;
        co_return;
    }
};

// A bare target has no bow or note card for the real gift's Start to find.
class StandInGift : public engine::Cloneable<StandInGift, SequenceCounter<GiftScript>> {
public:
    void Start() override {}
};
using StandInCloset = SequenceCounter<ClosetDoorScript>;
using StandInEnding = SequenceCounter<SceneControl>;

class PlayerFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;
    // Where the camera sits in Rudire's space, and the target's distance ahead of her.
    static constexpr float kHeadHeight = 2.2f;
    static constexpr float kTargetAhead = 2;

    void SetUp() override;
    void TearDown() override;

    // Builds and loads the scene with Rudire's feet at `feet`; `more` adds to it.
    void Build(engine::Vector3 feet = {0, 0, 0}, std::function<void(engine::Scene&)> more = {});
    // As the intro leaves things: screen clear, title gone, the player in control.
    void StartPlay();

    engine::Vector3 Position() const { return rudire().transform().position(); }
    int StepsPlayed() const;

    MainControl& hub() const { return *hub_; }
    ControllerMK& rudire() const { return *controller_; }
    DialogControl& dc() const { return *dc_; }
    engine::Animator& animator() const { return *animator_; }
    engine::Camera& camera() const { return *camera_; }
    engine::GameObject& target() const { return *target_; }
    engine::GameObject& prop() const { return *prop_; }
    BlinkScript& blink() const { return *blink_; }
    engine::SkinnedMeshRenderer& face() const { return *face_; }
    engine::SkinnedMeshRenderer& bonnet() const { return *bonnet_; }
    RoomsMainScript& rooms() const { return *rooms_; }
    StandInEnding& director() const { return *director_; }

    TestDataFolder data_;
    engine::AudioRecording sounds;
    std::optional<Sim> sim;

private:
    MainControl* hub_ = nullptr;
    ControllerMK* controller_ = nullptr;
    DialogControl* dc_ = nullptr;
    engine::Animator* animator_ = nullptr;
    engine::Camera* camera_ = nullptr;
    engine::GameObject* target_ = nullptr;
    engine::GameObject* prop_ = nullptr;
    BlinkScript* blink_ = nullptr;
    engine::SkinnedMeshRenderer* face_ = nullptr;
    engine::SkinnedMeshRenderer* bonnet_ = nullptr;
    RoomsMainScript* rooms_ = nullptr;
    StandInEnding* director_ = nullptr;
    engine::AudioClipPtr step_;
};

}  // namespace rudire::test
