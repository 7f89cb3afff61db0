#include "game/puzzle/RoomsMainScript.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/core/TimeScript.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/puzzle/PuzzleVocabulary.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/world/ABox.hpp"
#include "game/world/ACandle.hpp"

namespace rudire {

namespace {

using namespace puzzle;

constexpr int kAssignmentDraws = 500;
constexpr int kFirstHintRejections = 500;
constexpr int kAttemptsPerWait = 60;
constexpr int kFailsafeBAbove = 999998;
// The clock display tells a microwave display by this layer.
constexpr int kMicrowaveDisplayLayer = 1;
// Room for the first note's text with its longest hint, so it is allocated once.
constexpr size_t kFirstNoteCapacity = 96;

// Per effect, the children of PotentialGiftLocations the gift may stand on: the props of some
// effects need a spot that shows them.
const std::array<std::vector<int>, EffectCount> kGiftSpots{{
    {0, 1, 2},
    {2},
    {0, 1, 2, 3},
    {0},
    {0, 1, 2, 3},
    {4},
    {1},
    {0, 1, 2, 3},
    {0, 1},
    {0, 1},
    {0, 1},
}};

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

int PositionOf(const std::vector<int>& list, int value) {
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

int DrawFrom(std::span<const int> list) {
    return list[engine::Random::Range(0, static_cast<int>(list.size()))];
}

// The numbers 0..10 in order, of which an attempt draws and removes: the rooms still without a
// note, or the hints not yet used. Fixed-size, since the search makes thousands of them.
class NumberPool {
public:
    NumberPool() { std::iota(numbers_.begin(), numbers_.end(), 0); }
    bool empty() const { return size_ == 0; }
    int Draw() const { return DrawFrom({numbers_.data(), size_}); }
    void Remove(int number) {
        const auto end = numbers_.begin() + static_cast<std::ptrdiff_t>(size_);
        const auto at = std::find(numbers_.begin(), end, number);
        std::copy(at + 1, end, at);
        --size_;
    }

private:
    std::array<int, EffectCount> numbers_;
    size_t size_ = EffectCount;
};

void SetShown(engine::GameObject& go, bool shown) {
    go.SetActive(shown);
}
void SetShown(const engine::Transform& t, bool shown) {
    t.gameObject().SetActive(shown);
}

// The copy's text widget, taken without a component search.
engine::Text& CopyOnCanvas(const engine::Ref<engine::Text>& templateText) {
    return engine::Instantiate(*templateText, &MainControl::MCtrl->WSC->transform());
}

engine::GameObject& TvScreen(const RoomScript& room) {
    return room.TheTV->transform().GetChild(0)->gameObject();
}

// Every prop that only some effect shows starts hidden.
void HideEffectProps(RoomScript& room) {
    for (const auto* prop :
         {&room.TheBrokenGlass, &room.TheOranges, &room.TheBread, &room.TheCandle})
        SetShown(**prop, false);
    room.TheBox = &room.GetComponentInChildren<ABox>()->gameObject();
    SetShown(*room.TheBox, false);
    SetShown(TvScreen(room), false);
}

void CreateDisplays(RoomScript& room, int effect) {
    const MainControl& hub = *MainControl::MCtrl;
    room.DigitalDisplayTxt = &CopyOnCanvas(hub.DigitalClockTxtTemplate).gameObject();
    SetShown(*room.DigitalDisplayTxt, true);
    if (effect == MissingMicrowave) return;
    room.MicrowaveDisplayTxt = &CopyOnCanvas(hub.MicrowaveClockTxtTemplate).gameObject();
    SetShown(*room.MicrowaveDisplayTxt, true);
    room.MicrowaveDisplayTxt->layer = kMicrowaveDisplayLayer;
}

TimeScript& Freeze(engine::GameObject& display, const char* text) {
    TimeScript& clock = *display.GetComponent<TimeScript>();
    clock.Active = false;
    display.GetComponent<engine::Text>()->text = text;
    return clock;
}

// The displays stop following the night clock and blink at noon instead.
void FreezeClocks(RoomScript& room) {
    room.DigitalTime = &Freeze(*room.DigitalDisplayTxt, "12:00 PM");
    room.MicrowaveTime = &Freeze(*room.MicrowaveDisplayTxt, "12:00");
    room.StartSequence("ClocksFlashing");
}

void ApplyEffectProps(RoomScript& room, int effect) {
    switch (effect) {
        case MissingChairs:
            SetShown(*room.TheChairs, false);
            break;
        case LitCandle:
            SetShown(*room.TheCandle, true);
            room.TheCandle->gameObject().AddComponent<ACandle>();
            break;
        case FlashingClocks:
            FreezeClocks(room);
            break;
        case BrokenMirror:
            SetShown(*room.TheBrokenGlass, true);
            break;
        case TvStatic:
            SetShown(TvScreen(room), true);
            break;
        case MissingMicrowave:
            SetShown(*room.TheMicrowave, false);
            break;
        case SecondBox:
            SetShown(*room.TheBox, true);
            break;
        case Oranges:
            SetShown(*room.TheOranges, true);
            break;
        case Bread:
            SetShown(*room.TheBread, true);
            break;
        default:
            // The bed and the blinds are posed by the room itself.
            break;
    }
}

GiftScript& PlaceGift(const RoomsMainScript& rms, RoomScript& room, int roomIndex) {
    const int spot = DrawFrom(kGiftSpots[room.RoomEffectNo]);
    const engine::Transform& location = *room.PotentialGiftLocations->GetChild(spot);
    engine::GameObject& gift =
        engine::Instantiate(*rms.PresentTemplate, location.position(), location.rotation());
    room.ActiveGift = &gift;
    GiftScript& gs = *gift.GetComponent<GiftScript>();
    gift.name = "GIFT BOX " + std::to_string(room.RoomEffectNo);
    room.ActiveGS = &gs;
    gs.ActiveRoomNo = roomIndex;
    gs.RoomEffectID = room.RoomEffectNo;
    return gs;
}

engine::GameObject& CreateEmptyNote(GiftScript& gift) {
    engine::Text& note = CopyOnCanvas(MainControl::MCtrl->NoteTxtTemplate);
    gift.NoteTxt = note;
    note.text.clear();
    return note.gameObject();
}

void PrepareRoom(RoomsMainScript& rms, int roomIndex, int effect) {
    RoomScript& room = *rms.AllRooms.at(roomIndex);
    HideEffectProps(room);
    room.RoomEffectNo = effect;
    CreateDisplays(room, effect);
    ApplyEffectProps(room, effect);
    GiftScript& gift = PlaceGift(rms, room, roomIndex);
    engine::GameObject& note = CreateEmptyNote(gift);
    SetShown(*room.ActiveGift, true);
    rms.RoomObjectAssignments.push_back(effect);
    SetShown(note, true);
}

// Appended in place: a room note keeps its text's buffer from one attempt to the next.
void AppendHintMarkup(std::string& text, const RoomsMainScript& rms, int hint) {
    text += "<color=ClueColor>\"";
    text += rms.NoteDescriptions[hint];
    text += "\"</color>";
}

// The first hint never sends the player to the candle, the clocks, the mirror or the box, nor to
// the room that gets no note.
bool FirstHintBarred(int hint, int heldBackEffect) {
    return hint == LitCandle || hint == FlashingClocks || hint == BrokenMirror ||
           hint == SecondBox || hint == heldBackEffect;
}

// -1 when the redraws ran out.
int DrawFirstHint(const NumberPool& hints, int heldBackEffect) {
    int hint = hints.Draw();
    for (int rejected = 1; FirstHintBarred(hint, heldBackEffect); ++rejected) {
        if (rejected == kFirstHintRejections) return -1;
        hint = hints.Draw();
    }
    return hint;
}

void WriteFirstNote(RoomsMainScript& rms, int hint) {
    GiftScript& first = *rms.InitialClue;
    engine::Text& noteText = CopyOnCanvas(MainControl::MCtrl->NoteTxtTemplate);
    engine::GameObject& note = noteText.gameObject();
    first.NoteTxt = noteText;
    std::string& text = noteText.text;
    text.reserve(kFirstNoteCapacity);
    text = "Find the clue, then open your gift!\n\n";
    AppendHintMarkup(text, rms, hint);
    note.name = "Spawned Note 0";
    SetShown(first.gameObject(), true);
    first.NextClueLocation = hint;
    SetShown(note, true);
    rms.ClueListRaw.push_back(hint);
}

void WriteRoomNote(RoomsMainScript& rms, int room, int hint) {
    GiftScript& gift = *rms.AllRooms.at(room)->ActiveGS;
    engine::Text& text = *gift.NoteTxt;
    text.text.clear();
    AppendHintMarkup(text.text, rms, hint);
    SetShown(text.gameObject(), true);
    std::string& name = text.gameObject().name;
    name = "Spawned Note + ";
    name += std::to_string(rms.ClueListRaw.size());
    gift.NextClueLocation = hint;
    rms.ClueListRaw.push_back(hint);
}

// One try at a chain: every room but one held back gets a note, each naming a different effect.
void WriteClueAttempt(RoomsMainScript& rms) {
    rms.ClueListRaw.clear();
    NumberPool rooms;
    NumberPool hints;
    const int heldBack = rooms.Draw();
    rooms.Remove(heldBack);
    const int firstHint = DrawFirstHint(hints, rms.AllRooms.at(heldBack)->RoomEffectNo);
    if (firstHint < 0) {
        engine::Debug::Log("FAILSAFE ZERO ACTIVATED");
        rms.StartSequence("FailsafeThatProbablyDoesNotWork");
        return;
    }
    WriteFirstNote(rms, firstHint);
    hints.Remove(firstHint);
    while (!rooms.empty()) {
        const int room = rooms.Draw();
        const int hint = hints.Draw();
        WriteRoomNote(rms, room, hint);
        rooms.Remove(room);
        hints.Remove(hint);
    }
    rms.SetClueList();
}

// Per effect, the first of rooms 0..10 that shows it.
std::array<const RoomScript*, EffectCount> RoomsByEffect(const RoomsMainScript& rms) {
    std::array<const RoomScript*, EffectCount> rooms{};
    for (int i = EffectCount - 1; i >= 0; --i) {
        const RoomScript& room = *rms.AllRooms.at(i);
        if (room.RoomEffectNo >= 0 && room.RoomEffectNo < EffectCount)
            rooms[room.RoomEffectNo] = &room;
    }
    return rooms;
}

// Follows the notes from the first gift as the player would, room by room, until a note names
// nothing or a room already taken.
void WalkChain(RoomsMainScript& rms) {
    const auto rooms = RoomsByEffect(rms);
    std::array<bool, EffectCount> taken{};
    int location = rms.InitialClue->NextClueLocation;
    while (location >= 0 && location < EffectCount && rooms[location] && !taken[location]) {
        const GiftScript& gift = *rooms[location]->ActiveGS;
        rms.GiftsInOrder.emplace_back(gift);
        rms.OrderedClueList.push_back(location);
        taken[location] = true;
        location = gift.NextClueLocation;
    }
    rms.OrderedClueList.push_back(kClosingHint);
}

// The lights go out after the seventh gift and take the candle with them, so the candle's room is
// the seventh and the blinds and clocks come before it; the intruder hides in the mirror room,
// the tenth.
bool ChainAcceptable(const std::vector<int>& order) {
    const int blinds = PositionOf(order, OpenBlinds);
    const int candle = PositionOf(order, LitCandle);
    const int clocks = PositionOf(order, FlashingClocks);
    const int mirror = PositionOf(order, BrokenMirror);
    return candle == kCandlePlace && mirror == kMirrorPlace && clocks <= candle &&
           blinds <= candle && order.size() > static_cast<size_t>(EffectCount);
}

void AcceptChain(const RoomsMainScript& rms) {
    engine::Debug::Log("TOTAL CALCULATIONS: " + std::to_string(rms.CalculationsAttempts));
    MainControl& hub = *MainControl::MCtrl;
    if (engine::Application::isEditor() && !hub.Cutscene && !hub.ShowTitle) {
        hub.PlayerControl = true;
    }
}

void RejectChain(RoomsMainScript& rms) {
    ++rms.CalculationsAttempts;
    if (rms.InitialClue->NoteTxt) engine::Destroy(rms.InitialClue->NoteTxt->gameObject());
    if (rms.CalculationsAttempts > kFailsafeBAbove) engine::Debug::Log("FAILSAFE B ACTIVATED");
    rms.StartSequence("FailsafeThatProbablyDoesNotWork");
}

}  // namespace

void RoomsMainScript::Start() {
    MainControl& hub = *MainControl::MCtrl;
    hub.RMS = this;
    if (engine::Application::isEditor()) hub.PlayerControl = false;
    SetNoteDescriptions();
    RoomStatusSet();
}

void RoomsMainScript::SetNoteDescriptions() {
    NoteDescriptions.insert(NoteDescriptions.end(), kHints.begin(), kHints.end());
}

void RoomsMainScript::RoomStatusSet() {
    RoomObjectAssignments = {};
    int cursor = 0;
    int draws = 0;
    for (; draws < kAssignmentDraws && RoomObjectAssignments.size() < EffectCount; ++draws) {
        const int effect = engine::Random::Range(0, EffectCount);
        if (Contains(RoomObjectAssignments, effect)) continue;
        PrepareRoom(*this, cursor, effect);
        ++cursor;
    }
    if (draws == kAssignmentDraws) engine::Debug::Log("CRITICAL ERROR IN 1ST PART");
    StartSequence("SetClueOrder");
}

void RoomsMainScript::SetClueList() {
    OrderedClueList.clear();
    GiftsInOrder.clear();
    WalkChain(*this);
    if (ChainAcceptable(OrderedClueList)) {
        AcceptChain(*this);
    } else {
        RejectChain(*this);
    }
}

engine::Sequence RoomsMainScript::MakeSequence(std::string_view name) {
    if (name == "SetClueOrder") return SetClueOrder();
    if (name == "FailsafeThatProbablyDoesNotWork") return FailsafeThatProbablyDoesNotWork();
    return {};
}

engine::Sequence RoomsMainScript::SetClueOrder() {
    WriteClueAttempt(*this);
    co_await engine::NextFrame{};
}

// A rejected attempt starts the next from inside itself; every 60th waits for the frame's end,
// so the nesting and the work of one frame stay bounded.
engine::Sequence RoomsMainScript::FailsafeThatProbablyDoesNotWork() {
    if (CalculationsAttempts % kAttemptsPerWait == 0) co_await engine::EndOfFrame{};
    StartSequence("SetClueOrder");
}

}  // namespace rudire
