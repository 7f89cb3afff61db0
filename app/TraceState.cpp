/*
 * Reads the live scene into JSON lines for the trace. AddStateFields writes the state of a moment
 * by handing one line through the helpers in a fixed order, ShownWidgets makes a line of its own
 * for each clickable widget on show, and AddPuzzleFields adds the puzzle's rooms and clue order.
 * The hub, the parts it points to and the camera may be absent, and then their fields are left
 * out.
 */
#include "app/TraceState.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/ui/MainMenuButton.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire::app {

namespace {

// The view points into the Text object's own string, so it has to be used before that text
// changes. A null reference reads the same as an empty text.
std::string_view TextOf(const engine::Ref<engine::Text>& text) {
    return text ? std::string_view(text->text) : std::string_view();
}

bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

std::string_view DotState(const engine::Ref<engine::Image>& dot) {
    if (!dot || !dot->enabled()) return "hidden";
    // The hub paints it pure red or white; green tells them apart whatever the alpha.
    return dot->color.g < 0.5f ? "red" : "white";
}

// Kept apart from AddHubParts because the time scale is written between the two.
void AddFlags(JsonLine& line, const MainControl& hub) {
    line.Bool("ShowTitle", hub.ShowTitle)
        .Bool("Cutscene", hub.Cutscene)
        .Bool("PlayerControl", hub.PlayerControl)
        .Bool("GamePaused", hub.GamePaused)
        .Bool("LightsOut", hub.LightsOut);
}

// The dialog's own references may be null. They then give an empty string, false or "hidden", so a
// line with a dialog has the same keys each time.
void AddDialog(JsonLine& line, const DialogControl& dc) {
    line.Number("FadeValue", dc.FadeValue)
        .Bool("ScreenIsOut", dc.ScreenIsOut)
        .Bool("DialogActive", dc.DialogActive)
        .String("Name", TextOf(dc.NameTxt))
        .String("Line", TextOf(dc.ActiveText))
        .Bool("Italic", dc.Italicized)
        .Bool("menu", Shown(dc.MainMenuOptions))
        .Bool("star", Shown(dc.CompleteStar))
        .String("dot", DotState(dc.ScreenMiddleDot));
}

// Everything the hub reaches, after the time scale.
void AddHubParts(JsonLine& line, const MainControl& hub) {
    line.String("TimeString", hub.TimeString);
    // A null part leaves its keys out, which tells a missing counter from one that is 0.
    if (hub.RMS) line.Int("BoxesOpened", hub.RMS->BoxesOpened);
    if (hub.DC) AddDialog(line, *hub.DC);
    if (hub.TrackPlayer) line.Int("AmbianceIndexNo", hub.TrackPlayer->AmbianceIndexNo);
}

void AddRudire(JsonLine& line, const ControllerMK& rudire) {
    line.Vector("pos", rudire.transform().position())
        .Number("yaw", rudire.transform().eulerAngles().y)
        .Number("pitch", rudire.xValue)
        .Bool("Crouched", rudire.Crouched)
        .Bool("Running", rudire.Running);
}

void AddMainCamera(JsonLine& line) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    line.Vector("cam", cam->transform().position())
        .Number("camYaw", cam->transform().eulerAngles().y);
}

std::string_view KindName(engine::WidgetKind kind) {
    switch (kind) {
        case engine::WidgetKind::Slider:
            return "slider";
        case engine::WidgetKind::Toggle:
            return "toggle";
        // Also catches a kind added to the enum later, which would be written as a button until it
        // gets a case here.
        default:
            return "button";
    }
}

JsonLine WidgetFields(const engine::ClickableWidget& widget) {
    // The widget's object must not be null here; the label and the menu button may be. A widget
    // without a label gets an empty text, and one without a MainMenuButton gets no index.
    const engine::GameObject& go = *widget.object;
    const auto* label = go.GetComponentInChildren<engine::Text>();
    JsonLine line;
    line.String("name", go.name)
        .String("text", label ? std::string_view(label->text) : std::string_view())
        .String("kind", KindName(widget.kind));
    if (const auto* menu = go.GetComponent<MainMenuButton>())
        line.Int("index", menu->ButtonIndexNumber);
    const engine::Rect& r = widget.rect;
    line.Numbers("rect", {r.x, r.y, r.width, r.height});
    return line;
}

}  // namespace

// Fields follow the order of the trace format; a new field goes in its place here.
void AddStateFields(JsonLine& line, engine::Engine& engine) {
    line.Int("scene", engine.scene().buildIndex());
    const MainControl* hub = MainControl::MCtrl.get();
    // The hub is tested again further down, not once around it all, so that the scene, the time
    // scale and the camera are written without a hub too, in the same order.
    if (hub) AddFlags(line, *hub);
    line.Number("timeScale", engine.timeScale());
    if (hub) AddHubParts(line, *hub);
    if (hub && hub->ActiveController) AddRudire(line, *hub->ActiveController);
    AddMainCamera(line);
}

std::vector<JsonLine> ShownWidgets(engine::Engine& engine) {
    std::vector<JsonLine> widgets;
    for (const engine::ClickableWidget& widget : engine::ShownClickables(engine.scene()))
        widgets.push_back(WidgetFields(widget));
    return widgets;
}

void AddPuzzleFields(JsonLine& line, const RoomsMainScript& rms) {
    std::vector<int> effects;
    // One number per room in the order of AllRooms, so an index in "effects" is an index in that
    // list. Each entry must be set, as it is dereferenced directly.
    for (const auto& room : rms.AllRooms)
        effects.push_back(room->RoomEffectNo);
    line.Ints("effects", effects)
        .Ints("order", rms.OrderedClueList)
        .Int("attempts", rms.CalculationsAttempts);
}

}  // namespace rudire::app
