/*
 * Runs the hub frame by frame in the fixture's scene and checks what it does to the objects around
 * it: settings, pause menu, aiming dot, cutscene camera and camera shake. A test builds the scene,
 * sets the hub's public fields as other scripts would, steps a known number of frames and reads
 * the result back. The dialogue box is switched off and does not move the fade on by itself. Sim
 * steps last 1/60 s, so times in seconds turn into exact frame counts.
 */
#include "game/core/MainControl.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/SaveDataScript.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/TrackPlayerScript.hpp"
#include "tests/game/core/HubFixture.hpp"

namespace rudire::test {
namespace {

using engine::Color;
using engine::CursorLockMode;
using engine::Quaternion;
using engine::Vector3;

// Fits the expected rotations, which are written to six decimals.
constexpr float kEps = 1e-5f;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

// Quaternions as x, y, z, w.
void ExpectNear(const Quaternion& actual, const Quaternion& expected) {
    // Compares part by part, so the same rotation with all four signs flipped would fail.
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
    EXPECT_NEAR(actual.w, expected.w, kEps);
}

Quaternion Quat(float x, float y, float z, float w) {
    // The engine's constructor takes w first, while the expected values here are written with w
    // last.
    return Quaternion(w, x, y, z);
}

// The camera sits on the player rig: world (0, 1.5, 0), yaw 90.
const Vector3 kCameraStart{0, 1.5f, 0};
// A yaw of 90 gives y = sin 45 and w = cos 45, both 0.707107.
const Quaternion kCameraStartRotation = Quat(0, 0.707107f, 0, 0.707107f);

// ---------------------------------------------------------------------------------------------
// Creation

class MainControlCreation : public HubFixture {};

TEST_F(MainControlCreation, TakesItsPartsAndBlacksOutTheScreen) {
    TrackPlayerScript* sounds = nullptr;
    Build([&](engine::Scene& s) {
        // Added under the hub's own object before the hub wakes, so that it is there when the hub
        // collects its parts.
        sounds = &s.CreateObject("SoundBank", &s.Find("MainControl")->transform())
                      .AddComponent<TrackPlayerScript>();
    });

    EXPECT_EQ(MainControl::MCtrl.get(), &hub());
    EXPECT_EQ(hub().DC.get(), &dc());
    EXPECT_EQ(hub().TrackPlayer.get(), sounds);
    EXPECT_EQ(hub().SDS.get(), hub().gameObject().GetComponent<SaveDataScript>());
    EXPECT_EQ(hub().MainCam.get(), camera_);
    EXPECT_EQ(dc().FadeValue, 1);
    EXPECT_TRUE(dc().FadeOut);
    EXPECT_EQ(dc().ScreenFadeImage->color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(engine::Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_TRUE(hub().ShowTitle);
    EXPECT_FALSE(hub().PlayerControl);
    EXPECT_FALSE(hub().Cutscene);
    EXPECT_TRUE(sim->scene().sequences().IsRunning(hub(), "TimeKeeper"));
    EXPECT_EQ(hub().TimeString, "11:00 PM");
    EXPECT_EQ(hub().TimeStringNoEnding, "11:00");
}

struct SettingsCase {
    const char* name;
    bool saveData;
    float expectedSoundVol;
};

class MainControlSettings : public HubFixture,
                            public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(MainControlSettings, FirstHubLoadsTheSavedSettingsOnlyWithItsSettingsComponent) {
    // The first build has the settings component, by the fixture's default, and saves 0.25 to the
    // data folder. The second build loads it from the same folder or, without the component, is
    // left with 1.
    Build();
    hub().GlobalSoundVol = 0.25f;
    hub().SDS->DataSave();

    withSaveData = GetParam().saveData;
    Build();
    // Without the component both sides are null.
    EXPECT_EQ(hub().SDS.get(), hub().gameObject().GetComponent<SaveDataScript>());
    EXPECT_EQ(hub().GlobalSoundVol, GetParam().expectedSoundVol);
}

INSTANTIATE_TEST_SUITE_P(MainControl, MainControlSettings,
                         ::testing::Values(SettingsCase{"WithSettingsComponent", true, 0.25f},
                                           SettingsCase{"WithoutSettingsComponent", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainControlCreation, SecondHubHandsOverTheCurrentCameraAndGoes) {
    Build();
    StartPlay();
    sim->Step();
    // A new main camera takes over from the player's.
    camera_->SetEnabled(false);
    engine::GameObject& newCamObject = sim->scene().CreateObject("OtherCamera");
    newCamObject.tag = "MainCamera";
    auto& newCam = newCamObject.AddComponent<engine::Camera>();
    // Freed here so that the second hub's locking of it shows.
    engine::Cursor::SetLockState(CursorLockMode::None);
    const Color fadeColour = dc().ScreenFadeImage->color;

    // Copies the hub with its children, and the copy wakes within this call: the checks below come
    // before any further step.
    engine::Ref<engine::GameObject> second = engine::Instantiate(hub().gameObject());
    MainControl& secondHub = *second->GetComponent<MainControl>();

    EXPECT_EQ(MainControl::MCtrl.get(), &hub());
    EXPECT_EQ(hub().MainCam.get(), &newCam);
    EXPECT_EQ(engine::Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_TRUE(hub().PlayerControl);
    EXPECT_FALSE(hub().ShowTitle);
    EXPECT_FALSE(hub().Cutscene);
    EXPECT_EQ(dc().FadeValue, 0);
    EXPECT_FALSE(dc().FadeOut);
    EXPECT_EQ(dc().ScreenFadeImage->color, fadeColour);
    // Its own steps ran on its own children.
    EXPECT_NE(secondHub.DC.get(), &dc());
    EXPECT_EQ(secondHub.DC->FadeValue, 1);
    EXPECT_TRUE(secondHub.ShowTitle);
    EXPECT_FALSE(secondHub.PlayerControl);

    // The copy's removal takes effect in this step, so secondHub must not be used after it.
    sim->Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(MainControl::MCtrl.get(), &hub());
    EXPECT_TRUE(hub().PlayerControl);
    EXPECT_TRUE(sim->scene().sequences().IsRunning(hub(), "TimeKeeper"));
}

// ---------------------------------------------------------------------------------------------
// Pause

class MainControlPause : public HubFixture {
protected:
    std::vector<engine::GameObject*> PauseWidgets() const {
        return {dc().PausedOptionsMain.get(),    dc().PausedControlsButton.get(),
                dc().PausedSettingsButton.get(), dc().PausedExitButton.get(),
                dc().ControlsOBJ.get(),          dc().SettingsOBJ.get(),
                dc().BackButton.get(),           dc().PausedExitConfirm.get()};
    }
    void ExpectPauseMenuHidden() const {
        for (engine::GameObject* w : PauseWidgets())
            EXPECT_FALSE(w->activeSelf()) << w->name;
    }
};

// The state in which escape comes down; the name says what stands in the way of a pause.
struct IgnoredCase {
    const char* name;
    bool playerControl;
    bool cutscene;
    bool titleShown;
    bool dialogShowTitle;
    bool hubShowTitle;
    float fadeValue;
    bool fadeOut;
};

class MainControlPauseIgnored : public MainControlPause,
                                public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(MainControlPauseIgnored, EscapeDoesNothing) {
    const IgnoredCase& c = GetParam();
    Build();
    sim->Step();
    // Set after the first frame, so the values are as given when escape comes down in the next.
    hub().PlayerControl = c.playerControl;
    hub().Cutscene = c.cutscene;
    dc().TitleOBJ->SetActive(c.titleShown);
    dc().ShowTitle = c.dialogShowTitle;
    hub().ShowTitle = c.hubShowTitle;
    dc().FadeValue = c.fadeValue;
    dc().FadeOut = c.fadeOut;
    // Noted because an opened pause sets it to 3.
    const float fadeSpeed = dc().FadeSpeed;

    TapEscape();

    EXPECT_FALSE(hub().GamePaused);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(hub().PlayerControl, c.playerControl);
    EXPECT_EQ(engine::Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_EQ(dc().FadeValue, c.fadeValue);
    EXPECT_EQ(dc().FadeSpeed, fadeSpeed);
    ExpectPauseMenuHidden();
}

// A pause needs exactly one of control and cutscene: the last two rows have neither and both. The
// 0.11 row lies just past the limit for a clear screen, as 0.1 still pauses in the toggle cases.
INSTANTIATE_TEST_SUITE_P(
    MainControl, MainControlPauseIgnored,
    ::testing::Values(IgnoredCase{"TitleObjectActive", true, false, true, false, false, 0, false},
                      IgnoredCase{"DialogShowsTitle", true, false, false, true, false, 0, false},
                      // The title's controls or settings screen: the title object hidden, the
                      // title's sequence still holding the cutscene.
                      IgnoredCase{"TitleSubScreen", false, true, false, false, true, 0, false},
                      IgnoredCase{"ScreenFaded", true, false, false, false, false, 0.5f, false},
                      IgnoredCase{"JustAboveClear", true, false, false, false, false, 0.11f, false},
                      IgnoredCase{"FadingOut", true, false, false, false, false, 0, true},
                      IgnoredCase{"NeitherControlNorCutscene", false, false, false, false, false, 0,
                                  false},
                      IgnoredCase{"ControlAndCutscene", true, true, false, false, false, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The two states a pause can start from, control or cutscene, and the highest fade tried that
// still lets it open.
struct PauseCase {
    const char* name;
    bool cutscene;
    float fadeValue;
};

class MainControlPauseToggle : public MainControlPause,
                               public ::testing::WithParamInterface<PauseCase> {};

TEST_P(MainControlPauseToggle, EscapeOpensThenClosesThePause) {
    const PauseCase& c = GetParam();
    Build();
    sim->Step();
    // Past the title, as Play leaves it.
    hub().ShowTitle = false;
    // Exactly one of the two is set, and closing the pause has to bring the same one back.
    hub().PlayerControl = !c.cutscene;
    hub().Cutscene = c.cutscene;
    dc().FadeValue = c.fadeValue;
    dc().FadeOut = false;

    TapEscape();
    EXPECT_TRUE(hub().GamePaused);
    EXPECT_FALSE(hub().PlayerControl);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(engine::Cursor::lockState(), CursorLockMode::None);
    EXPECT_FLOAT_EQ(dc().FadeValue, 0.9f);
    // The dialogue box runs no steps of its own here, so the pause itself has to bring the image
    // to the same darkness as the value.
    EXPECT_EQ(dc().ScreenFadeImage->color, (Color{0, 0, 0, 0.9f}));
    EXPECT_EQ(dc().FadeSpeed, 3);
    EXPECT_TRUE(dc().PausedOptionsMain->activeSelf());
    EXPECT_TRUE(dc().PausedControlsButton->activeSelf());
    EXPECT_TRUE(dc().PausedSettingsButton->activeSelf());
    EXPECT_TRUE(dc().PausedExitButton->activeSelf());
    EXPECT_FALSE(dc().ControlsOBJ->activeSelf());

    // Frozen while the menu is open.
    const double time = sim->engine.time();
    // Frames still run, but at time scale 0 the engine's clock stands still.
    sim->Step(30);
    EXPECT_EQ(sim->engine.time(), time);
    EXPECT_TRUE(hub().GamePaused);

    // The menu went into a sub-screen: its buttons hid the main ones.
    dc().PausedControlsButton->SetActive(false);
    dc().PausedSettingsButton->SetActive(false);
    dc().PausedExitButton->SetActive(false);
    // The widgets of all the sub-screens are switched on at once, so closing has to hide them
    // whichever one was open.
    dc().ControlsOBJ->SetActive(true);
    dc().SettingsOBJ->SetActive(true);
    dc().BackButton->SetActive(true);
    dc().PausedExitConfirm->SetActive(true);

    TapEscape();
    EXPECT_FALSE(hub().GamePaused);
    // Control was off while paused in both cases, so the hub has to tell how it stood before: on
    // in play, off in a cutscene.
    EXPECT_EQ(hub().PlayerControl, !c.cutscene);
    EXPECT_EQ(hub().Cutscene, c.cutscene);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(engine::Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_EQ(dc().FadeSpeed, 3);
    ExpectPauseMenuHidden();

    // Once the fade has cleared, the next pause shows the main buttons again.
    dc().FadeValue = 0;
    // With the fade still above 0.1 this escape would be ignored, as the ScreenFaded case shows.
    TapEscape();
    EXPECT_TRUE(hub().GamePaused);
    EXPECT_TRUE(dc().PausedControlsButton->activeSelf());
    EXPECT_TRUE(dc().PausedSettingsButton->activeSelf());
    EXPECT_TRUE(dc().PausedExitButton->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(MainControl, MainControlPauseToggle,
                         ::testing::Values(PauseCase{"Play", false, 0},
                                           PauseCase{"Cutscene", true, 0},
                                           PauseCase{"FadeJustClear", false, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainControlPause, NothingWithoutEscape) {
    Build();
    StartPlay();
    // Everything a pause needs is in place but the key.
    sim->Step(10);
    EXPECT_FALSE(hub().GamePaused);
    EXPECT_TRUE(hub().PlayerControl);
    ExpectPauseMenuHidden();
}

// ---------------------------------------------------------------------------------------------
// Aiming dot

// Reports a usable target in its update, as the player controller's hover ray does.
class AimReporter : public engine::Cloneable<AimReporter> {
public:
    bool aiming = false;
    void Update() override {
        // Has to report anew in each frame, since the flag is down again by the end of the frame.
        if (aiming) MainControl::MCtrl->OnInteractable = true;
    }
};

class MainControlDot : public HubFixture {};

TEST_F(MainControlDot, RedOnlyWithTargetAndControl) {
    AimReporter* aim = nullptr;
    Build([&](engine::Scene& s) {
        aim = &s.CreateObject("Rudire Hover").AddComponent<AimReporter>();
    });
    struct Frame {
        bool aiming;
        bool control;
        Color dot;
    };
    // One run of frames, not separate cases: the state carries over from row to row. The dot is
    // red where both flags are true, and already in that same frame, so the hub has to read the
    // report after the reporter's update has made it.
    const Frame frames[] = {
        {false, true, Color::White()},  {true, true, Color::Red()},
        {true, true, Color::Red()},     {true, false, Color::White()},  // control just lost
        {true, false, Color::White()},  {true, true, Color::Red()},
        {false, true, Color::White()},  // the report is not kept over
        {false, false, Color::White()},
    };
    int i = 0;
    for (const Frame& f : frames) {
        aim->aiming = f.aiming;
        hub().PlayerControl = f.control;
        sim->Step();
        EXPECT_EQ(dc().ScreenMiddleDot->color, f.dot) << "frame " << i;
        // The flag is cleared in frames without control too, so no report lingers until control
        // returns.
        EXPECT_FALSE(hub().OnInteractable) << "frame " << i;
        ++i;
    }
}

// ---------------------------------------------------------------------------------------------
// Cutscene camera

class MainControlCutsceneCamera : public HubFixture {
protected:
    // Target at (2, 0.5, 4), yaw 180.
    void BuildWithTarget() {
        Build([this](engine::Scene& s) {
            target_ = &s.CreateObject("CamTarget");
            target_->transform().SetPosition({2, 0.5f, 4});
            target_->transform().SetEulerAngles({0, 180, 0});
        });
    }
    engine::Transform& cam() const { return camera_->transform(); }
    engine::GameObject* target_ = nullptr;
};

// The two speeds, and the camera's world pose expected after one frame.
struct FollowCase {
    const char* name;
    float positionSpeed;
    float rotationSpeed;
    Vector3 position;
    Quaternion rotation;
};

class MainControlCutsceneFollow : public MainControlCutsceneCamera,
                                  public ::testing::WithParamInterface<FollowCase> {};

// One frame of 1/60 s: t = speed / 60. Position (0, 1.5, 0) + ((2, 0.5, 4) - (0, 1.5, 0)) t;
// rotation normalise((1 - t) yaw90 + t yaw180).
TEST_P(MainControlCutsceneFollow, EasesTheMainCameraAndDetachesIt) {
    const FollowCase& c = GetParam();
    BuildWithTarget();
    hub().Cutscene = true;
    hub().CutsceneCameraTarget = target_->transform();
    hub().CamPositionLerpSpeed = c.positionSpeed;
    hub().CamRotationLerpSpeed = c.rotationSpeed;

    sim->Step();

    ExpectNear(cam().position(), c.position);
    ExpectNear(cam().rotation(), c.rotation);
    // Holds for the Standstill row too: at speed 0 the camera leaves the rig but keeps its world
    // pose.
    EXPECT_EQ(cam().parent(), nullptr);
}

// Speed 3 gives t = 0.05: position (0.1, 1.45, 0.2), and y 0.95 * 0.707107 + 0.05 = 0.721752 with
// w 0.671752, both divided by their length 0.98599. Speed 120 would give t = 2 and is held at 1,
// which lands on the target.
INSTANTIATE_TEST_SUITE_P(
    MainControl, MainControlCutsceneFollow,
    ::testing::Values(
        FollowCase{"Default", 3, 3, {0.1f, 1.45f, 0.2f}, Quat(0, 0.732007f, 0, 0.681297f)},
        FollowCase{"FasterTurn", 3, 6, {0.1f, 1.45f, 0.2f}, Quat(0, 0.756611f, 0, 0.653866f)},
        FollowCase{"ClampedAtOne", 120, 120, {2, 0.5f, 4}, Quat(0, 1, 0, 0)},
        FollowCase{"Standstill", 0, 0, kCameraStart, kCameraStartRotation}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoTargetCase {
    const char* name;
    bool destroyedTarget;
};

class MainControlCutsceneNoTarget : public MainControlCutsceneCamera,
                                    public ::testing::WithParamInterface<NoTargetCase> {};

TEST_P(MainControlCutsceneNoTarget, CameraStaysPut) {
    BuildWithTarget();
    if (GetParam().destroyedTarget) {
        hub().CutsceneCameraTarget = target_->transform();
        // Destroyed while Cutscene is still false: the step lets the removal take effect before
        // the camera could start to follow, and the hub is left with a target that is gone.
        engine::Destroy(*target_);
        sim->Step();
    }
    hub().Cutscene = true;
    sim->Step(5);
    ExpectNear(cam().position(), kCameraStart);
    ExpectNear(cam().rotation(), kCameraStartRotation);
    // Without a target the camera is not detached from the rig either.
    EXPECT_EQ(cam().parent(), &rig_->transform());
}

INSTANTIATE_TEST_SUITE_P(MainControl, MainControlCutsceneNoTarget,
                         ::testing::Values(NoTargetCase{"NoTarget", false},
                                           NoTargetCase{"DestroyedTarget", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainControlCutsceneCamera, RotationRateResetsOutsideCutscenes) {
    BuildWithTarget();
    hub().DefaultCamRotationLerpSpeed = 5;
    hub().CamRotationLerpSpeed = 9;
    hub().Cutscene = true;
    sim->Step();
    // A rate set for a cutscene lasts while it runs and goes back to the default in the first
    // frame after it.
    EXPECT_EQ(hub().CamRotationLerpSpeed, 9);
    hub().Cutscene = false;
    sim->Step();
    EXPECT_EQ(hub().CamRotationLerpSpeed, 5);
    // No target was set, so the cutscene frame left the camera where it was.
    ExpectNear(cam().position(), kCameraStart);
}

// ---------------------------------------------------------------------------------------------
// Camera shake

class MainControlShake : public HubFixture {
protected:
    // Another camera takes over as main camera, at (3, 2, 1), yaw 90: its right is world -Z and
    // its forward world +X, so a local offset (x, y, z) is (z, y, -x) in the world.
    void BuildWithCutsceneCamera() {
        Build([this](engine::Scene& s) {
            engine::GameObject& go = s.CreateObject("CutsceneCamera");
            go.tag = "MainCamera";
            go.transform().SetPosition({3, 2, 1});
            go.transform().SetEulerAngles({0, 90, 0});
            shakeCam_ = &go.AddComponent<engine::Camera>();
        });
        // From here on the new camera is the one enabled camera tagged as main; the player's
        // should stay where it is.
        camera_->SetEnabled(false);
    }
    engine::Camera* shakeCam_ = nullptr;
};

// The physics step in seconds, and the share t of the offset expected after one such step.
struct ShakeCase {
    const char* name;
    float physicsStep;
    float t;
};

class MainControlShakeStep : public MainControlShake,
                             public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(MainControlShakeStep, DisplacesTheCurrentMainCameraByARandomWorldOffset) {
    const ShakeCase& c = GetParam();
    // Has to be set before the build, which makes the engine from this config.
    engineConfig.fixedDeltaTime = c.physicsStep;
    BuildWithCutsceneCamera();
    hub().CameraShake = true;
    // A copy of the generator, so drawing from it leaves the engine's own untouched. It foretells
    // the hub's numbers only if nothing else draws before the hub does, and if x, y and z are
    // drawn in the hub's order and ranges.
    engine::RandomGenerator draws = sim->engine.random();
    const float x = draws.Range(-0.25f, 0.25f);
    const float y = draws.Range(-0.35f, 0.35f);
    const float z = draws.Range(-0.15f, 0.15f);
    const Vector3 offset{z, y, -x};

    sim->engine.Step(c.physicsStep);  // exactly one physics step

    ExpectNear(hub().CamOffset, offset);
    // Here t is eight times the step: 0.02 gives 0.16, while 0.25 would give 2 and is held at 1,
    // the full offset.
    ExpectNear(shakeCam_->transform().position(), Vector3{3, 2, 1} + offset * c.t);
    ExpectNear(camera_->transform().position(), kCameraStart);
}

INSTANTIATE_TEST_SUITE_P(MainControl, MainControlShakeStep,
                         ::testing::Values(ShakeCase{"DefaultStep", 0.02f, 0.16f},
                                           ShakeCase{"LongStepClamped", 0.25f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainControlShake, NoShakeWithoutTheFlag) {
    BuildWithCutsceneCamera();
    engine::RandomGenerator untouched = sim->engine.random();
    sim->Step(10);
    ExpectNear(shakeCam_->transform().position(), Vector3{3, 2, 1});
    ExpectNear(hub().CamOffset, engine::vec3::zero);
    // Equal next numbers show that the ten frames drew nothing from the engine's generator.
    EXPECT_EQ(sim->engine.random().NextU32(), untouched.NextU32());
}

TEST_F(MainControlShake, CamShakerUsesTheShakeTimeSetWhenItStarts) {
    BuildWithCutsceneCamera();
    sim->Step();
    hub().ShakeTime = 0.5f;
    // Runs up to its first wait at once, so it has read 0.5 and raised the flag before ShakeTime
    // becomes 10.
    hub().StartSequence("CamShaker");
    hub().ShakeTime = 10;
    EXPECT_TRUE(hub().CameraShake);
    // Half a second is 30 frames: after 29 the shake still runs, and the next one ends it.
    sim->Step(29);
    EXPECT_TRUE(hub().CameraShake);
    sim->Step();
    EXPECT_FALSE(hub().CameraShake);
    // The camera rests wherever the shake left it; the test asks only that it moves no further.
    const Vector3 rest = shakeCam_->transform().position();
    sim->Step(10);
    ExpectNear(shakeCam_->transform().position(), rest);
}

TEST_F(MainControlShake, OverlappingShakersEndWithTheFirstToFinish) {
    BuildWithCutsceneCamera();
    sim->Step();
    // Both runs share one flag. The first starts at frame 0 and lasts 60 frames; the second starts
    // at frame 15 and lasts 15, so it lowers the flag at frame 30 although the first runs on to
    // frame 60.
    hub().ShakeTime = 1;
    hub().StartSequence("CamShaker");
    sim->Step(15);
    hub().ShakeTime = 0.25f;
    hub().StartSequence("CamShaker");
    sim->Step(14);
    EXPECT_TRUE(hub().CameraShake);
    sim->Step();
    EXPECT_FALSE(hub().CameraShake);
    EXPECT_TRUE(sim->scene().sequences().IsRunning(hub(), "CamShaker"));
    // Brings the first run to its end at frame 60, where the flag is simply still down.
    sim->Step(30);
    EXPECT_FALSE(hub().CameraShake);
    EXPECT_FALSE(sim->scene().sequences().IsRunning(hub(), "CamShaker"));
}

}  // namespace
}  // namespace rudire::test
