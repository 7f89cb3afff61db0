#include "game/puzzle/GiftScript.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/Layers.hpp"
#include "game/core/MainControl.hpp"
#include "game/puzzle/PuzzleVocabulary.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/world/FadeScript.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire {

namespace {
constexpr int kBowChild = 1;
constexpr int kNoteChild = 3;
constexpr float kNoteTilt = -35.521f;
constexpr float kBowPullPerSecond = 35;
constexpr float kFullBow = 100;
constexpr int kClosetLight = 5;
constexpr const char* kHurryLine = "But hurry...\nFor at midnight I will come to find you.\n\n";

// The next entry of the clue order. With no entry at the count (no chain accepted) the gift
// counts as wrong rather than reading past the list.
bool IsNextInOrder(const RoomsMainScript& rms, const GiftScript& gift) {
    const auto next = static_cast<size_t>(rms.BoxesOpened);
    return next < rms.GiftsInOrder.size() && rms.GiftsInOrder[next] == &gift;
}

// The room gift's note as the player will read it: the first gains the hurry line, a wrong one
// says so instead.
void WriteRoomNote(const RoomsMainScript& rms, const GiftScript& gift, bool right) {
    std::string& text = gift.NoteTxt->text;
    if (rms.BoxesOpened == 0) text = kHurryLine + text;
    if (!right) text = "Wrong one!!";
}

// The last gift stops the clock and points to the closet, lit for the ending.
void RevealLastNote(MainControl& hub, const GiftScript& gift) {
    hub.StopSequence("TimeKeeper");
    gift.NoteTxt->text = puzzle::kClosingText;
    hub.MainLights[kClosetLight]->SetEnabled(true);
}

// Only the newest right gift keeps its note and card.
void RemoveNote(const GiftScript& gift) {
    engine::Destroy(gift.NoteTxt->gameObject());
    engine::Destroy(gift.NoteTransform->gameObject());
}

const GiftScript& PreviousGift(const RoomsMainScript& rms) {
    return rms.BoxesOpened == 0 ? *rms.InitialClue : *rms.GiftsInOrder[rms.BoxesOpened - 1];
}
}  // namespace

void GiftScript::Start() {
    AC = GetComponent<engine::Animator>();
    BowString = transform().GetChild(kBowChild)->GetComponent<engine::SkinnedMeshRenderer>();
    NoteTransform = transform().GetChild(kNoteChild);
    NoteOffset = {0, 0.15f, 0.1f};
    gameObject().layer = layers::kInteractable;
}

void GiftScript::Update() {
    if (!NoteTxt) return;
    const engine::Transform& gift = transform();
    engine::Transform& note = NoteTxt->transform();
    note.SetPosition(gift.position() + gift.TransformDirection(NoteOffset));
    const engine::Vector3 facing = gift.eulerAngles();
    note.SetEulerAngles({kNoteTilt, facing.y, facing.z});
}

void GiftScript::LateUpdate() {
    if (!StringPull) return;
    // Once per rendered frame, but measured in physics steps.
    ActiveWeight = engine::MoveTowards(ActiveWeight, kFullBow,
                                       kBowPullPerSecond * engine::Time::fixedDeltaTime());
    BowString->SetBlendShapeWeight(0, ActiveWeight);
}

engine::Sequence GiftScript::MakeSequence(std::string_view name) {
    if (name == "PresentOpenCoroutine") return PresentOpenCoroutine();
    return {};
}

engine::Sequence GiftScript::PresentOpenCoroutine() {
    MainControl& hub = *MainControl::MCtrl;
    RoomsMainScript& rms = *hub.RMS;
    TrackPlayerScript& bank = *hub.TrackPlayer;
    const bool first = rms.InitialClue == this;
    const bool right = first || IsNextInOrder(rms, *this);

    if (!first) WriteRoomNote(rms, *this, right);
    StringPull = true;
    if (!hub.DC->ScreenIsOut) bank.PlayEffect(bank.BoxOpen, 0.9f);
    co_await engine::Seconds{0.7f};

    BowString->gameObject().AddComponent<FadeScript>();
    co_await engine::Seconds{0.3f};

    AC->SetTrigger("Opened");
    if (rms.BoxesOpened == puzzle::kLastGift) RevealLastNote(hub, *this);
    if (!right) {
        co_await engine::Seconds{0.15f};
        bank.PlayEffect(bank.WrongAnswer, 0.7f);
        co_await engine::Seconds{0.4f};
        hub.PlayerControl = false;
        hub.SC->IncorrectRoomNo = ActiveRoomNo;
        hub.SC->StartSequence("CaughtGameOver");
        co_return;
    }

    co_await engine::Seconds{1.75f};
    // The lights-out event keeps control until it ends.
    if (!hub.Cutscene && rms.BoxesOpened != puzzle::kLightsOutGift) hub.PlayerControl = true;
    if (rms.BoxesOpened == puzzle::kLightsOutGift) hub.SC->StartSequence("LightsOut");
    // The rays pass over it now, so it cannot be opened again.
    gameObject().layer = layers::kPassedOver;
    if (first) co_return;
    RemoveNote(PreviousGift(rms));
    ++rms.BoxesOpened;
}

}  // namespace rudire
