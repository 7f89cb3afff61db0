/*
 * Holds the player state that the frame, physics and late steps pass to each other, mostly as
 * public members that cutscenes and other scripts can set directly. Several initial values here
 * last only until Start or the first stance choice replaces them.
 */
#pragma once
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/AnimationSet.hpp"
#include "engine/render/AnimatorOverride.hpp"

namespace engine {
class Animator;
class AudioSource;
class Camera;
class CharacterBody;
class Light;
class NavAgent;
class ParticleSystem;
}  // namespace engine

namespace rudire {

class BlinkScript;
class MainControl;

// Rudire: walking, running and crouching, footsteps, the interaction rays and clicks, agent mode
// for cutscenes, and in the late step the camera and mouse look.
class ControllerMK final : public engine::Cloneable<ControllerMK> {
public:
    engine::Ref<engine::CharacterBody> CC;
    engine::Ref<engine::Animator> AC;
    engine::Ref<engine::AudioSource> AS;
    engine::Ref<engine::Camera> PlayerCam;
    float ActiveDoorSpeed = 0;
    // Applies only until ChooseStance first runs with control; after that it is 1.75, 3.5 or 5.5.
    float MoveSpeed = 3;
    float gravityValue = -9.81f;
    engine::Quaternion CameraRotation{1, 0, 0, 0};
    engine::Vector3 TargetRotation{0, 0, 0};
    // Camera pitch in degrees, kept between -35 and 68 by mouse look.
    float xValue = 0;
    // Pitch the camera eases toward while control is away outside a cutscene.
    float xValueCutsceneValue = 0;
    bool Running = false;
    bool Crouched = false;
    float RaycastLength = 0.7f;
    engine::Ref<engine::NavAgent> PlayerNMA;
    // Switch for agent mode: Update swaps the agent and the body to match it.
    bool ActiveNMA = false;
    engine::Vector3 GoToPosition{0, 0, 0};
    float ZDst = 0;
    // True once a normal late step has run, so the next cutscene resets the animator a single
    // time.
    bool CanCutsceneReset = false;
    // Physics steps since the player set off; zero while standing.
    int StepInt = 0;
    bool CanCrouch = true;
    engine::Vector3 DefaultCamPosition{0, 0, 0};
    engine::Vector3 ActiveCamPosition{0, 0, 0};
    engine::Vector3 CrouchedCamPosition{0, 0, 0};
    engine::Vector3 CameraLatchPositional{0, 0, 0};
    bool CutsceneSteps = false;
    engine::Ref<engine::Transform> Head;
    // PlayerControl as it was at the end of the last Update.
    bool PreviousControlState = false;
    // Optional; destroyed as soon as the player has control.
    engine::Ref<engine::Transform> LookCamTarget;
    engine::Ref<engine::ParticleSystem> SleepZs;
    engine::Ref<BlinkScript> Blink;
    engine::Ref<engine::GameObject> HeldCandle;
    engine::Ref<engine::Light> CandleLight;
    engine::AnimationSetPtr DefaultAC;
    std::shared_ptr<engine::AnimatorOverride> CandleVer;
    // Silences footsteps without stopping their count.
    bool StepMute = false;

    // Walks the agent to GoToPosition; a cutscene switches agent mode on first.
    void NewPosition();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

protected:
    engine::Sequence MakeSequence(std::string_view name) override;

private:
    engine::Sequence CrouchSpamPrevention();

    void FollowHeadHeight();
    void PlaceLookTarget(const MainControl& hub);
    void UpdateAgentMode();
    void HandOverToAgent();
    void ReadInput(MainControl& hub);
    void Click(MainControl& hub);
    void LoseControl(const MainControl& hub);
    void RecoverOutOfBounds();

    void ChooseStance();
    void Footsteps(const MainControl& hub);

    void ReturnCameraToRest();
    void Look(const MainControl& hub);
    void EaseToCutscenePitch();
    void AttachCamera();
    float Yaw() const;
};

}  // namespace rudire
