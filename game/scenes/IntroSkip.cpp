/*
 * Cuts the intro short by fading to black, putting the gift, Rudire, the props and the camera into
 * the state the intro would have reached, and fading back in. The changes are made while the
 * screen is held black, so the fade must finish first. The rooms script's InitialClue must already
 * be set. The cutscene flag drops before the screen clears, and player control returns after.
 */
#include "game/scenes/IntroSkip.hpp"

#include "engine/core/Engine.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/CutsceneSteps.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/StageMarks.hpp"
#include "game/world/TurningScript.hpp"

namespace rudire {

namespace {

using engine::EndOfFrame;
using engine::Seconds;

// Awake and standing where the intro's walk ends, facing the gift.
void PutRudireInPlace(ControllerMK& rudire) {
    // Agent and body are both off while the position is written, and the body alone comes back on,
    // as movement returns to the player.
    rudire.AC->SetTrigger("Auto Wakeup");
    rudire.ActiveNMA = false;
    rudire.PlayerNMA->SetEnabled(false);
    rudire.CC->SetEnabled(false);
    rudire.PlayerNMA->updateRotation = false;
    rudire.transform().SetPosition(house::kFootOfHallway);
    rudire.transform().SetEulerAngles({0, 180, 0});
    rudire.CC->SetEnabled(true);
    rudire.SleepZs->Stop();
    rudire.SleepZs->gameObject().SetActive(false);
}

// What the intro would have taken away or left behind by now.
void ClearIntroProps(SceneControl& director, GiftScript& gift, ControllerMK& rudire) {
    // The checks are needed because a skip can come at different moments: the tag or the arm may
    // be gone, and the TurningScript exists only once her walk is over.
    if (gift.InitialTag) engine::Destroy(gift.InitialTag->gameObject());
    if (director.EntityArm) {
        // Out already when the skip comes as it reaches for the gift: hidden, as the intro's end
        // would have left it.
        director.EntityArm->gameObject().SetActive(false);
        // Destroys the animator component alone; its object stays in the scene, inactive.
        engine::Destroy(*director.EntityArm);
    }
    if (auto* turning = rudire.GetComponent<TurningScript>()) engine::Destroy(*turning);
}

}  // namespace

engine::Sequence IntroSkip(SceneControl& director, DialogControl& dc) {
    MainControl& hub = *MainControl::MCtrl;
    GiftScript& gift = *hub.RMS->InitialClue;
    ControllerMK& rudire = *hub.ActiveController;
    CutsceneSteps steps(hub, dc);

    dc.StartSequence("DialogOver");
    co_await steps.FadeToBlack(6);
    co_await EndOfFrame{};
    co_await EndOfFrame{};

    // The intro keeps the gift hidden for much of its run, so it is shown again before its opening
    // sequence is started on it.
    gift.NoteTxt->gameObject().SetActive(true);
    gift.gameObject().SetActive(true);
    gift.StartSequence("PresentOpenCoroutine");
    co_await Seconds{1};

    PutRudireInPlace(rudire);
    ClearIntroProps(director, gift, rudire);
    co_await Seconds{1};

    engine::Transform& cam = hub.MainCam->transform();
    // Written to the camera itself, with no target to glide to, so the view is already hers when
    // the screen clears.
    cam.SetPosition(rudire.CameraLatchPositional);
    cam.SetRotation(rudire.transform().rotation());
    // HandBack is not used here because it would set both flags together: the player is to wait
    // for control until the screen is clear.
    hub.Cutscene = false;
    steps.FadeIn(4);
    co_await Seconds{0.5f};

    co_await steps.UntilClear();
    hub.PlayerControl = true;
}

}  // namespace rudire
