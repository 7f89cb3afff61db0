/*
 * Builds the puzzle scene on top of the guest rooms and records what the puzzle does once it runs.
 * BuildPuzzle gives BuildRooms a callback that creates the canvas, templates and gifts and wires
 * them into the hub and the puzzle component. It then clears the logs, hooks the sequence observer
 * and notes the start frame. RunToAcceptance steps on from there until the success log turns up,
 * and StartsOf counts in the list the observer fills, so both need BuildPuzzle first.
 */
#include "tests/game/puzzle/PuzzleFixture.hpp"

#include <algorithm>
#include <string_view>

#include "game/core/TimeScript.hpp"

namespace rudire::test {

const std::vector<std::string> kHints{
    "I remain unmade...",      "It's dark outside...",
    "Eight missing legs...",   "Burn it at both ends...",
    "Losing track of time...", "Seven years of bad luck...",
    "Lost Signal...",          "Unheated food...",
    "A second box...",         "Vitamin C...",
    "The best thing since...", "Open the closet.",
};

std::string HintMarkup(const std::string& hint) {
    return "<color=ClueColor>\"" + hint + "\"</color>";
}

namespace {

// Switches the object off and hands it back, so that the component chained onto the call is added
// to an object that is already inactive.
engine::GameObject& Hidden(engine::GameObject& go) {
    go.SetActive(false);
    return go;
}

engine::Text& TextTemplate(engine::GameObject& parent, std::string name) {
    engine::GameObject& go = parent.scene().CreateObject(std::move(name), &parent.transform());
    return Hidden(go).AddComponent<engine::Text>();
}

engine::Text& ClockTemplate(engine::GameObject& parent, std::string name) {
    engine::Text& text = TextTemplate(parent, std::move(name));
    text.gameObject().AddComponent<TimeScript>();
    return text;
}

GiftScript& Gift(engine::Scene& s, std::string name) {
    GiftScript& gift = Hidden(s.CreateObject(std::move(name))).AddComponent<GiftScript>();
    // Its opening is not under test here.
    gift.SetEnabled(false);
    return gift;
}

}  // namespace

void PuzzleFixture::BuildPuzzle(uint32_t seed, int roomCount, bool start) {
    // Has to be in place before BuildRooms, which already runs the rooms' first frame.
    engineConfig.seed = seed;
    // The settings file is not the puzzle's: its log lines stay out.
    withSaveData = false;
    starts_.clear();
    acceptedFrame_ = -1;
    // The callback runs once the rooms and rms_ exist but before play starts, so the wiring is
    // there for the first frame.
    BuildRooms(roomCount, [this](engine::Scene& s) {
        canvas_ = &s.CreateObject("WorldSpaceCanvas").AddComponent<engine::Canvas>();
        canvas_->renderMode = engine::Canvas::RenderMode::WorldSpace;
        engine::GameObject& templates = s.CreateObject("Templates");
        hub_->WSC = canvas_;
        hub_->DigitalClockTxtTemplate = &ClockTemplate(templates, "DigitalClockTxt");
        // Left on layer 0: the puzzle itself marks the microwave copies.
        hub_->MicrowaveClockTxtTemplate = &ClockTemplate(templates, "MicrowaveClockTxt");
        hub_->NoteTxtTemplate = &TextTemplate(templates, "NoteTxt");
        firstGift_ = &Gift(s, "FirstGift");
        present_ = &Gift(s, "Present").gameObject();
        rms_->InitialClue = firstGift_;
        rms_->PresentTemplate = present_;
    });
    // The puzzle registers itself.
    hub().RMS = nullptr;
    // Drops what the rooms' first frame logged, so that later log checks see the puzzle's lines
    // alone.
    sim->logs.clear();
    sim->engine.sequenceObserver = [this](const engine::Component& c, std::string_view name,
                                          bool started) {
        if (started)
            starts_.push_back({c.gameObject().name, c.ClassName(), std::string(name),
                               engine::Time::frameCount()});
    };
    // The number of frames already run, which is also the index of the next one.
    startFrame_ = sim->engine.frameCount();
    rms().SetEnabled(start);
}

// On a timeout acceptedFrame_ keeps its old value, -1 after a fresh build, and framesToAcceptance
// has no meaning.
bool PuzzleFixture::RunToAcceptance(int maxFrames) {
    const auto accepted = [this] {
        return std::any_of(sim->logs.begin(), sim->logs.end(), [](const std::string& m) {
            return m.starts_with("TOTAL CALCULATIONS: ");
        });
    };
    if (!sim->RunUntil(accepted, maxFrames)) return false;
    // The count already includes the frame that wrote the log. If it stood at 10 at the start and
    // is 11 now, the log came in frame 10 and framesToAcceptance gives 0.
    acceptedFrame_ = sim->engine.frameCount() - 1;
    return true;
}

// Matches the sequence name alone, whichever object or component started it.
int PuzzleFixture::StartsOf(const std::string& name) const {
    return static_cast<int>(std::count_if(starts_.begin(), starts_.end(),
                                          [&](const SequenceStart& s) { return s.name == name; }));
}

engine::Vector3 PuzzleFixture::SpotPosition(int roomIndex, int spot) const {
    return room(roomIndex).PotentialGiftLocations->GetChild(spot)->position();
}

}  // namespace rudire::test
