/*
 * Plays the midnight game over as one coroutine. Behind a black screen the intruder is put on the
 * porch and the camera aimed; the picture returns, the front door opens with the second spoken
 * line, and he steps through. After another blackout GameOverAftermath takes over with the story
 * lines.
 */
#include "game/scenes/TimeOverGameOver.hpp"

#include <string_view>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Light.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/scenes/CutsceneLines.hpp"
#include "game/scenes/CutsceneSteps.hpp"
#include "game/scenes/GameOverAftermath.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/CutsceneCharacter.hpp"
#include "game/world/PositionalLerpScript.hpp"
#include "game/world/StageMarks.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire {

namespace {

using Said = CutsceneSteps::Said;
using engine::EndOfFrame;
using engine::Seconds;

constexpr int kFrontDoorLight = 2;

}  // namespace

engine::Sequence TimeOverGameOver(SceneControl& director, DialogControl& dc) {
    MainControl& hub = *MainControl::MCtrl;
    CutsceneSteps steps(hub, dc);
    // Refers into the shared Lines object, which must stay alive until the sequence ends.
    const TimeOverLines& say = director.Lines->TimeOver;
    TrackPlayerScript& bank = *hub.TrackPlayer;
    CutsceneCharacter& guy = *director.TheGuy;

    bank.AmbianceIndexNo = -1;
    hub.ActiveController->xValueCutsceneValue = 0;
    co_await steps.FadeToBlack(7);
    guy.gameObject().SetActive(true);
    // Once he is active, CutsceneCharacter::Start has to run before AC and NMA are used below.
    co_await EndOfFrame{};

    co_await EndOfFrame{};

    guy.AC->SetTrigger("Door Peek");
    // From here on only his transform moves him.
    engine::Destroy(*guy.NMA);
    hub.MainLights[kFrontDoorLight]->SetEnabled(true);
    co_await EndOfFrame{};

    // Without the agent CanWalk is false, so CutsceneCharacter::Update neither steers him nor
    // writes Moving.
    guy.transform().SetPosition(house::kFrontDoorPeek);
    guy.transform().SetEulerAngles({0, 180, 0});
    hub.Cutscene = true;
    steps.CreateCameraTarget();
    steps.CameraTo({0, 1.752217f, 2.788034f}, {9.385f, 3.009f, 0});
    steps.Snap();
    co_await Seconds{1};

    hub.ActiveController->gameObject().SetActive(false);
    steps.Speeds(0.4f, 0.4f);
    steps.FadeIn(4);
    // The camera's z goes from 2.788 to 18.210, about 2.9 short of the intruder at 21.147.
    steps.CameraTo({0.4332187f, 1.730447f, 18.21035f}, {-0.584f, 12.288f, 0});
    co_await Seconds{2};

    const auto doorOpens = [&] {
        // Only raises the flag; SceneControl::FixedUpdate swings the door during the waits that
        // follow.
        director.DoorOpen = true;
        steps.PlaySound(bank.DoorOpen, 0.8f);
    };
    const std::vector<Said> midnight{{say.Midnight}, {.text = say.DoorOpens, .with = doorOpens}};
    co_await steps.Conversation("", midnight);
    co_await Seconds{2.25f};

    auto& walkIn = guy.gameObject().AddComponent<PositionalLerpScript>();
    walkIn.TargetPosition = house::kThroughTheFrontDoor;
    // At a 0.02 s step he covers 0.6 * 0.02 = 0.012 of the remaining way each time, so about 13%
    // is left when the screen goes out 3.35 s later.
    walkIn.LerpSpeed = 0.6f;
    co_await Seconds{0.25f};

    guy.AC->SetTrigger("Peek Start");
    steps.PlaySound(bank.CaughtSound, 0.9f);
    co_await Seconds{3.1f};

    dc.ScreenOut();
    co_await Seconds{2};

    const std::vector<std::string_view> story{say.Dots, say.Hospital, say.CarriedOn,
                                              say.Cane, say.Doctor,   say.Christmas};
    co_await GameOverAftermath(steps, say.Searches, say.Thud, story);
}

}  // namespace rudire
