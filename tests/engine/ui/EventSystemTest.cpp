/*
 * Drives the UI as a player would, by moving a pointer, pressing and releasing, and checks which
 * widget takes the press. The fixture lays out overlapping widgets on a screen canvas and steps
 * one frame. Some tests ask WidgetAt or ShownClickables directly about the scene; others send
 * input and then step, since the widgets react when a frame runs. The last part checks how the
 * 1280x720 layout is fitted to screens of other shapes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;

// A screen canvas with a button under a later panel, a toggle, a slider and a world canvas.
class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim.Build([this](engine::Scene& s) {
            GameObject& canvasObject = s.CreateObject("Canvas");
            canvasObject.AddComponent<engine::Canvas>();
            canvas = &canvasObject;
            // Spans x 100..300 and y 100..150; the panel below covers x 250..350, so the two
            // overlap over the button's last 50 units.
            button = &AddWidget<engine::Button>("Button", {100, 100, 200, 50});
            engine::Text& label =
                AddGraphic<engine::Text>(button->gameObject(), "Label", {100, 100, 200, 50});
            label.text = "Press";
            button->onClick.AddListener([this] { ++clicks; });
            toggle = &AddWidget<engine::Toggle>("Toggle", {100, 200, 100, 40});
            slider = &AddWidget<engine::Slider>("Slider", {400, 300, 200, 20});
            slider->minValue = 10;
            slider->maxValue = 20;
            panel = &AddGraphic<engine::Image>(canvasObject, "Panel", {250, 90, 100, 80});

            GameObject& world = s.CreateObject("WorldCanvas");
            world.AddComponent<engine::Canvas>().renderMode =
                engine::Canvas::RenderMode::WorldSpace;
            // Covers the whole reference area and carries a button, so it would take presses all
            // over the screen if world canvases counted.
            AddGraphic<engine::Image>(world, "Note", {0, 0, 1280, 720})
                .gameObject()
                .AddComponent<engine::Button>();
            s.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        });
        // A locked cursor reaches no widget, so it is set free before a test presses anything.
        engine::Cursor::SetLockState(engine::CursorLockMode::None);
        sim.Step();
    }

    // Rects are in canvas units and not relative to the parent: the label carries the same rect as
    // its button to lie on top of it.
    template <class G>
    G& AddGraphic(GameObject& parent, std::string name, Rect rect) {
        auto& g = sim.scene().CreateObject(std::move(name), &parent.transform()).AddComponent<G>();
        g.rect = rect;
        return g;
    }

    template <class W>
    W& AddWidget(std::string name, Rect rect) {
        engine::Image& image = AddGraphic<engine::Image>(*canvas, std::move(name), rect);
        return image.gameObject().template AddComponent<W>();
    }

    void ClickAt(Vector2 p) {
        sim.input.Click(p);
        // Two frames, so that both the press and the release have been handled.
        sim.Step(2);
    }

    const GameObject* WidgetAt(Vector2 p) {
        // The engine:: is needed, as the plain name would find this member first. No widget
        // becomes null, so tests can compare addresses.
        const auto widget = engine::WidgetAt(sim.scene(), p);
        return widget ? widget->object : nullptr;
    }

    Sim sim;
    GameObject* canvas = nullptr;
    engine::Button* button = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Slider* slider = nullptr;
    engine::Image* panel = nullptr;
    int clicks = 0;
};

TEST_F(EventSystemTest, TopmostGraphicDecidesWhoTakesThePress) {
    // The label is the button's own child, so a hit on it is a hit on the button.
    EXPECT_EQ(WidgetAt({150, 120}), &button->gameObject());
    // The later panel covers the button's right end and takes the press itself.
    EXPECT_EQ(WidgetAt({280, 120}), nullptr);
    // Without raycastTarget the panel is passed over, and the press at x 280 reaches the button it
    // covers.
    panel->raycastTarget = false;
    EXPECT_EQ(WidgetAt({280, 120}), &button->gameObject());
    // A world-space canvas is not under the pointer.
    EXPECT_EQ(WidgetAt({700, 600}), nullptr);
}

// The first two causes are undone before the next is tried, so a single cause accounts for each
// null.
TEST_F(EventSystemTest, HiddenOrSwitchedOffWidgetsTakeNoPress) {
    button->interactable = false;
    EXPECT_EQ(WidgetAt({150, 120}), nullptr);
    button->interactable = true;
    button->gameObject().SetActive(false);
    EXPECT_EQ(WidgetAt({150, 120}), nullptr);
    button->gameObject().SetActive(true);
    canvas->GetComponent<engine::Canvas>()->SetEnabled(false);
    EXPECT_EQ(WidgetAt({150, 120}), nullptr);
}

TEST_F(EventSystemTest, ListsShownWidgetsInDrawOrderWithTheirRects) {
    auto widgets = engine::ShownClickables(sim.scene());
    // Three, since the button on the world canvas is not listed and the panel is no widget. A
    // wrong count must stop the test here, as the indexing below needs the entries.
    ASSERT_EQ(widgets.size(), 3u);
    EXPECT_EQ(widgets[0].object, &button->gameObject());
    EXPECT_EQ(widgets[0].kind, engine::WidgetKind::Button);
    EXPECT_EQ(widgets[1].kind, engine::WidgetKind::Toggle);
    EXPECT_EQ(widgets[2].kind, engine::WidgetKind::Slider);
    EXPECT_FLOAT_EQ(widgets[2].rect.x, 400);
    EXPECT_FLOAT_EQ(widgets[2].rect.width, 200);
    toggle->gameObject().SetActive(false);
    EXPECT_EQ(engine::ShownClickables(sim.scene()).size(), 2u);
}

TEST_F(EventSystemTest, ButtonClicksWhenPressedAndReleasedOnIt) {
    ClickAt({150, 120});
    EXPECT_EQ(clicks, 1);
    // Pressed on the button, released beside it: no click.
    sim.input.SetPointer({150, 120});
    // The mouse button stays down until Release. The step lets the press land on the button before
    // the pointer moves away.
    sim.Hold(engine::KeyCode::Mouse0);
    sim.Step();
    sim.input.SetPointer({150, 400});
    sim.Release(engine::KeyCode::Mouse0);
    sim.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, LockedCursorReachesNoWidget) {
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    ClickAt({150, 120});
    EXPECT_EQ(clicks, 0);
    // A confined cursor is free to press, as during a dialogue choice.
    engine::Cursor::SetLockState(engine::CursorLockMode::Confined);
    ClickAt({150, 120});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ToggleFlipsOnEachClick) {
    int changes = 0;
    toggle->onValueChanged.AddListener([&](bool) { ++changes; });
    ClickAt({120, 210});
    EXPECT_TRUE(toggle->isOn());
    ClickAt({120, 210});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 2);
}

TEST_F(EventSystemTest, SliderFollowsThePointerWhileHeld) {
    float reported = 0;
    slider->onValueChanged.AddListener([&](float v) { reported = v; });
    sim.input.SetPointer({450, 310});
    sim.Hold(engine::KeyCode::Mouse0);
    sim.Step();
    // The pointer is a quarter along the track, (450 - 400) / 200, which gives 10 + 0.25 * 10.
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
    // Dragged past the track's end it stops at the top of the range.
    sim.input.SetPointer({900, 500});
    sim.Step();
    EXPECT_FLOAT_EQ(slider->value(), 20);
    EXPECT_FLOAT_EQ(reported, 20);
    // Once released, the slider must not follow: x 400 would otherwise bring it down to 10.
    sim.Release(engine::KeyCode::Mouse0);
    sim.Step();
    sim.input.SetPointer({400, 310});
    sim.Step();
    EXPECT_FLOAT_EQ(slider->value(), 20);
}

struct ScreenShape {
    Vector2 pixels;
    Vector2 space;
};

class PointerSpaceOf : public testing::TestWithParam<ScreenShape> {};

// One scale both ways: the reference fits, and the spare room goes across or down.
TEST_P(PointerSpaceOf, FitsTheReferenceAndTakesTheScreensShape) {
    const Vector2 space = engine::PointerSpace(GetParam().pixels);
    EXPECT_FLOAT_EQ(space.x, GetParam().space.x);
    EXPECT_FLOAT_EQ(space.y, GetParam().space.y);
}

// The scale is the smaller of width / 1280 and height / 720, and both sides are divided by it.
// 2400x1080 gives min(1.875, 1.5) = 1.5 and so 1600x720; 1024x768 gives 0.8 and so 1280x960. A
// screen with no size falls back to the reference.
INSTANTIATE_TEST_SUITE_P(Screens, PointerSpaceOf,
                         testing::Values(ScreenShape{{1280, 720}, {1280, 720}},
                                         ScreenShape{{640, 360}, {1280, 720}},
                                         ScreenShape{{2400, 1080}, {1600, 720}},
                                         ScreenShape{{1024, 768}, {1280, 960}},
                                         ScreenShape{{0, 0}, {1280, 720}}));

// On a 2400x1080 screen (1600x720 of pointer space): the layout keeps to the middle, an
// anchored widget to its corner, a stretched one spans the screen, and presses find them there.
TEST_F(EventSystemTest, OnAWideScreenWidgetsKeepToTheirAnchors) {
    engine::Image& corner = AddGraphic<engine::Image>(*canvas, "Corner", {1180, 620, 100, 100});
    // Point {1, 1} is the far corner: the rect ends at 1280 and 720 in the layout and keeps
    // touching both edges when the space grows.
    corner.gameObject().AddComponent<engine::ScreenAnchor>().point = {1, 1};
    corner.gameObject().AddComponent<engine::Button>();
    engine::Image& fade = AddGraphic<engine::Image>(*canvas, "Fade", {0, 0, 1280, 720});
    fade.gameObject().AddComponent<engine::ScreenAnchor>().stretch = true;
    const Vector2 wide{1600, 720};
    const Rect middle =
        engine::ScreenRect(*button->gameObject().GetComponent<engine::Image>(), wide);
    // The spare width is 1600 - 1280 = 320; half of it, 160, shifts the unanchored button from 100
    // to 260.
    EXPECT_FLOAT_EQ(middle.x, 260);
    EXPECT_FLOAT_EQ(middle.width, 200);
    const Rect kept = engine::ScreenRect(corner, wide);
    EXPECT_FLOAT_EQ(kept.x + kept.width, 1600);
    EXPECT_FLOAT_EQ(kept.y + kept.height, 720);
    const Rect spanned = engine::ScreenRect(fade, wide);
    EXPECT_FLOAT_EQ(spanned.x, 0);
    EXPECT_FLOAT_EQ(spanned.width, 1600);
    EXPECT_FLOAT_EQ(spanned.height, 720);

    // The fade comes last on the canvas and spans the screen, so it would take the presses below.
    fade.raycastTarget = false;
    sim.engine.input().SetPointerSpace(wide);
    EXPECT_EQ(WidgetAt({1550, 670}), &corner.gameObject());
    ClickAt({310, 120});
    EXPECT_EQ(clicks, 1) << "the button is 160 to the right of where 1280x720 has it";
    // The button's place in the plain layout is now empty, so the count stays.
    ClickAt({150, 120});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace rudire::test
