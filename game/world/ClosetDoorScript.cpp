/*
 * Makes the closet clickable, eases it open once Open is set, and plays a spoken remark.
 * ClosetLookNormal drives the shared dialogue box in order: open it, set name and portrait, type
 * the line, wait for a click, close it and return control to the player.
 */
#include "game/world/ClosetDoorScript.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/Layers.hpp"
#include "game/core/MainControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire {

namespace {
constexpr float kOpenRate = 0.7f;
const engine::Vector3 kOpenEuler{0, 40.2f, 0};
}  // namespace

void ClosetDoorScript::Start() {
    gameObject().layer = layers::kInteractable;
}

// Once opened it stays open: nothing swings it back.
void ClosetDoorScript::FixedUpdate() {
    if (!Open) return;
    engine::Transform& t = transform();
    // At a 0.02 s step this covers 0.014 of the remaining turn, so the door slows as it nears its
    // open angle.
    t.SetRotation(engine::Nlerp(t.rotation(), engine::Euler(kOpenEuler),
                                engine::Time::deltaTime() * kOpenRate));
}

engine::Sequence ClosetDoorScript::MakeSequence(std::string_view name) {
    if (name == "ClosetLookNormal") return ClosetLookNormal();
    return {};
}

engine::Sequence ClosetDoorScript::ClosetLookNormal() {
    MainControl& hub = *MainControl::MCtrl;
    DialogControl& dc = *hub.DC;
    dc.DialogActive = true;
    dc.NameTxt->text = "Rudire";
    // Must precede StartNextLine, which picks the layout by whether a portrait is set.
    dc.PortraitIcon->sprite = dc.RudirePortrait;
    co_await engine::Seconds{0.75f};
    dc.nextLine = "It's a broom closet.";
    dc.StartNextLine();
    // Gives the line time to start and raise Typing, which the wait below tests.
    co_await engine::Seconds{0.25f};
    // A press while the line still types is the box's own, to finish the typing.
    co_await engine::Until{[&] {
        return engine::Input::GetButtonDown("KeyCode.Mouse0") && !dc.Typing && !hub.GamePaused;
    }};
    TrackPlayerScript& bank = *hub.TrackPlayer;
    bank.PlayBeep(bank.Menuing);
    dc.StartSequence("DialogOver");
    co_await engine::Seconds{0.75f};
    hub.PlayerControl = true;
}

}  // namespace rudire
