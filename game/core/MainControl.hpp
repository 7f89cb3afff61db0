/*
 * Declares the state that components share through the static MCtrl, which Awake points at the
 * first instance. The flags are plain public fields, so code that changes one must keep the
 * related ones in step. Update opens and closes the pause, LateUpdate follows the cutscene target,
 * and FixedUpdate applies the shake while a named sequence holds it on.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/RenderTypes.hpp"

namespace engine {
class Camera;
class Canvas;
class Light;
class Text;
}  // namespace engine

namespace rudire {

class DialogControl;
class SceneControl;
class RoomsMainScript;
class TrackPlayerScript;
class SaveDataScript;
class SceneLoaderScript;
class ControllerMK;

// The hub every component reaches: the shared state of a night, the pause, the cutscene camera
// follow and the camera shake.
class MainControl final : public engine::Cloneable<MainControl> {
public:
    static engine::Ref<MainControl> MCtrl;

    engine::Ref<DialogControl> DC;
    engine::Ref<SceneControl> SC;
    engine::Ref<RoomsMainScript> RMS;
    engine::Ref<TrackPlayerScript> TrackPlayer;
    engine::Ref<SaveDataScript> SDS;
    engine::Ref<SceneLoaderScript> SLS;
    // The clock advances only while this is true and both Cutscene and GamePaused are false.
    bool PlayerControl = true;
    bool Cutscene = false;
    // LateUpdate colours the aiming dot from this and then clears it, so it must be set again each
    // frame.
    bool OnInteractable = false;
    // Followed only while Cutscene is set; with no target the camera is left where it is.
    engine::Ref<engine::Transform> CutsceneCameraTarget;
    float CamPositionLerpSpeed = 3;
    // Reset to the default in LateUpdate outside cutscenes, so another value lasts only during
    // one.
    float CamRotationLerpSpeed = 3;
    float DefaultCamPositionLerpSpeed = 3;
    float DefaultCamRotationLerpSpeed = 3;
    float GlobalMouseSensitivity = 2;
    float GlobalAmbientVol = 1;
    float GlobalSoundVol = 1;
    float MasterMenuBeepVol = 0.5f;
    engine::Ref<engine::Camera> MainCam;
    bool ReturnCamera = false;
    bool LockMouse = false;
    bool FullscreenOn = false;
    bool GamePaused = false;
    engine::Ref<ControllerMK> ActiveController;
    bool CameraShake = false;
    engine::Vector3 CamOffset{0, 0, 0};
    // Seconds of shaking; set it before starting "CamShaker".
    float ShakeTime = 0;
    engine::MaterialPtr TransparentRefA;
    engine::MaterialPtr TransparentRefB;
    engine::Ref<engine::Canvas> WSC;
    engine::Ref<engine::Text> DigitalClockTxtTemplate;
    engine::Ref<engine::Text> MicrowaveClockTxtTemplate;
    engine::Ref<engine::Text> NoteTxtTemplate;
    // Reaching 12 ends the night. A minute takes six counted seconds, so the hour takes 360.
    int Hour = 11;
    int Minute = 0;
    bool AM = false;
    std::string TimeString;
    std::string TimeStringNoEnding;
    std::vector<engine::Ref<engine::Light>> MainLights;
    bool LightsOut = false;
    engine::Ref<engine::Camera> RudireMirrorRCamera;
    engine::MaterialPtr DarkMirrorMat;
    bool ShowTitle = false;
    bool xGameComplete = false;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

protected:
    // Names other than "TimeKeeper" and "CamShaker" give an empty sequence.
    engine::Sequence MakeSequence(std::string_view name) override;

private:
    engine::Sequence TimeKeeper();
    engine::Sequence CamShaker();
};

}  // namespace rudire
