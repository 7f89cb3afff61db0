/*
 * Feeds finger events into TouchControls and checks the role each finger gets, the stick, look and
 * pointer values, and the shapes to draw. Positions are fractions of the screen with y running
 * down, so distances across are scaled by the aspect ratio before they compare with distances
 * down. FingerDown decides a role, and the finger id keeps it until FingerUp, wherever the finger
 * slides. Nothing is drawn before a first touch, which is why many tests start from Shown.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/TouchControls.hpp"

namespace rudire::test {
namespace {

using engine::TouchControls;
using engine::TouchRole;
using engine::TouchShape;
using engine::Vector2;

// Width over height. A distance across times this is in screen heights, the unit used for the
// stick's radius.
constexpr float kAspect = 16.0f / 9.0f;

// The drawn shape of a button, so the tests press where the player sees it.
TouchShape ShapeOf(const TouchControls& touch, TouchRole role) {
    // Returns the first shape with the role; for the stick that is the base, which comes before
    // the knob.
    const auto shapes = touch.Shapes();
    const auto it = std::find_if(shapes.begin(), shapes.end(),
                                 [role](const TouchShape& s) { return s.role == role; });
    // EXPECT_NE records the failure but does not return, so the end iterator still has to be kept
    // from being dereferenced below.
    EXPECT_NE(it, shapes.end());
    return it == shapes.end() ? TouchShape{} : *it;
}

Vector2 Centre(const engine::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Controls that have seen one touch (in the look area), so they are drawn, with the skip on
// offer as in the intro.
TouchControls Shown() {
    TouchControls touch;
    touch.SetAspect(kAspect);
    // This spot is clear of the buttons, and the finger is lifted again, so tests start with no
    // finger down and the stick free.
    touch.FingerDown(99, {0.7f, 0.3f});
    touch.FingerUp(99);
    touch.SetOffered({TouchRole::Skip});
    return touch;
}

class TouchControlsButton : public ::testing::TestWithParam<TouchRole> {};

TEST_P(TouchControlsButton, AFingerOnTheDrawnButtonTakesItsRoleAndKeepsItWhenItSlidesOff) {
    TouchControls touch = Shown();
    const TouchShape shape = ShapeOf(touch, GetParam());
    EXPECT_EQ(touch.FingerDown(1, Centre(shape.rect)), GetParam());
    EXPECT_TRUE(ShapeOf(touch, GetParam()).pressed);
    // Slides into the stick's half of the screen; a finger that holds a button must not start
    // steering.
    touch.FingerMotion(1, {0.1f, 0.5f});
    EXPECT_EQ(touch.stick(), Vector2(0, 0));
    EXPECT_EQ(touch.FingerUp(1), GetParam());
    EXPECT_FALSE(ShapeOf(touch, GetParam()).pressed);
}

INSTANTIATE_TEST_SUITE_P(TouchControls, TouchControlsButton,
                         ::testing::Values(TouchRole::Interact, TouchRole::Run, TouchRole::Crouch,
                                           TouchRole::Pause, TouchRole::Skip));

TEST(TouchControls, TheSkipIsThereOnlyWhileOffered) {
    TouchControls touch = Shown();
    const engine::Rect skip = ShapeOf(touch, TouchRole::Skip).rect;
    ASSERT_GT(skip.width, 0);
    const size_t withSkip = touch.Shapes().size();
    touch.SetOffered({});
    EXPECT_EQ(touch.Shapes().size(), withSkip - 1) << "not drawn";
    // Without the offer the same spot is plain look area, so the touch is not lost.
    EXPECT_EQ(touch.FingerDown(1, Centre(skip)), TouchRole::Look);
    touch.FingerUp(1);
    touch.SetOffered({TouchRole::Skip});
    EXPECT_EQ(touch.FingerDown(2, Centre(skip)), TouchRole::Skip);
}

TEST(TouchControls, ButtonsHoldTheirKeys) {
    using engine::KeyCode;
    EXPECT_EQ(engine::KeyOf(TouchRole::Run), KeyCode::LeftShift);
    EXPECT_EQ(engine::KeyOf(TouchRole::Crouch), KeyCode::LeftControl);
    // Interact and Pointer share the left mouse button, while Stick and Look give values instead
    // of keys and have none.
    EXPECT_EQ(engine::KeyOf(TouchRole::Interact), KeyCode::Mouse0);
    EXPECT_EQ(engine::KeyOf(TouchRole::Pointer), KeyCode::Mouse0);
    EXPECT_EQ(engine::KeyOf(TouchRole::Pause), KeyCode::Escape);
    EXPECT_EQ(engine::KeyOf(TouchRole::Skip), KeyCode::X);
    EXPECT_FALSE(engine::KeyOf(TouchRole::Stick));
    EXPECT_FALSE(engine::KeyOf(TouchRole::Look));
}

TEST(TouchControls, LeftHalfIsTheStickAndTheRestOfTheRightHalfLooks) {
    TouchControls touch = Shown();
    EXPECT_EQ(touch.FingerDown(1, {0.05f, 0.1f}), TouchRole::Stick);
    EXPECT_EQ(touch.FingerDown(2, {0.55f, 0.5f}), TouchRole::Look);
    EXPECT_EQ(touch.FingerDown(3, {0.45f, 0.95f}), TouchRole::None);  // a second stick finger
}

TEST(TouchControls, StickCentresWhereTheFingerLandsAndClampsAtItsRim) {
    TouchControls touch = Shown();
    touch.FingerDown(1, {0.2f, 0.6f});
    // The base is centred under the finger, so a touch alone never makes the player move.
    EXPECT_EQ(touch.stick(), Vector2(0, 0));
    const TouchShape base = ShapeOf(touch, TouchRole::Stick);
    EXPECT_TRUE(base.pressed);
    EXPECT_NEAR(Centre(base.rect).x, 0.2f, 1e-6f);
    EXPECT_NEAR(Centre(base.rect).y, 0.6f, 1e-6f);
    // Taken from the height, as the width is a fraction of the screen's width and would be smaller
    // by the aspect ratio.
    const float radius = base.rect.height / 2;  // in screen heights

    struct Case {
        Vector2 at;
        Vector2 axes;
    };
    // Shifts across are divided by kAspect, so radius / 2 / kAspect is half a radius and gives
    // 0.5. The y axis is flipped, as screen y runs down. The last case reaches 2 radii both ways,
    // about 2.83 in all, and is cut to length 1 with its direction kept: 0.7071 on each axis.
    const Case cases[] = {
        {{0.2f + radius / 2 / kAspect, 0.6f}, {0.5f, 0}},
        {{0.2f, 0.6f - radius}, {0, 1}},             // up the screen is forward
        {{0.2f - radius / kAspect, 0.6f}, {-1, 0}},  // the same reach across as down
        {{0.2f, 0.6f + 3 * radius}, {0, -1}},        // beyond the rim: full, no more
        {{0.2f + 2 * radius / kAspect, 0.6f - 2 * radius}, {0.70710678f, 0.70710678f}},
    };
    for (const Case& c : cases) {
        touch.FingerMotion(1, c.at);
        EXPECT_NEAR(touch.stick().x, c.axes.x, 1e-5f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(touch.stick().y, c.axes.y, 1e-5f) << c.at.x << "," << c.at.y;
    }
    // The knob stays on the base's rim.
    const auto shapes = touch.Shapes();
    // Shape 0 is the base and shape 1 the knob. The finger is still at the last case, 2.83 radii
    // out, yet the knob must sit exactly one radius from the centre.
    const Vector2 knob = Centre(shapes[1].rect);
    const Vector2 offset{(knob.x - 0.2f) * kAspect, knob.y - 0.6f};
    EXPECT_NEAR(glm::length(offset), radius, 1e-5f);
}

TEST(TouchControls, LiftingTheStickFingerRecentresAndFreesTheStickForTheNext) {
    TouchControls touch = Shown();
    touch.FingerDown(1, {0.2f, 0.6f});
    touch.FingerMotion(1, {0.3f, 0.6f});
    EXPECT_EQ(touch.FingerUp(1), TouchRole::Stick);
    EXPECT_EQ(touch.stick(), Vector2(0, 0));
    EXPECT_FALSE(ShapeOf(touch, TouchRole::Stick).pressed);
    EXPECT_EQ(touch.FingerDown(2, {0.4f, 0.3f}), TouchRole::Stick);
    touch.FingerMotion(2, {0.4f, 0.2f});
    // Moving 0.1 of the screen height gives more than half deflection, measured from the second
    // finger's own landing point and not from the first one's.
    EXPECT_GT(touch.stick().y, 0.5f);
}

TEST(TouchControls, LookFingersAddTheirTravelUntilTaken) {
    TouchControls touch = Shown();
    touch.FingerDown(1, {0.6f, 0.5f});
    touch.FingerDown(2, {0.2f, 0.5f});
    touch.FingerMotion(1, {0.7f, 0.45f});
    touch.FingerMotion(1, {0.75f, 0.40f});
    touch.FingerMotion(2, {0.25f, 0.5f});  // the stick finger turns nothing
    // Both moves of finger 1 add up: 0.6 to 0.75 across is 0.15, and 0.5 to 0.40 down is -0.10.
    // Unlike the stick, look keeps the screen's sign, so up is negative. Taking it resets the sum,
    // or the same travel would turn the view again next frame.
    const Vector2 look = touch.TakeLook();
    EXPECT_NEAR(look.x, 0.15f, 1e-6f);
    EXPECT_NEAR(look.y, -0.10f, 1e-6f);
    EXPECT_EQ(touch.TakeLook(), Vector2(0, 0));
    EXPECT_GT(touch.stick().x, 0);
}

TEST(TouchControls, InPointerModeOneFingerPointsAndNothingIsDrawn) {
    TouchControls touch = Shown();
    touch.SetPointerMode(true);
    EXPECT_TRUE(touch.Shapes().empty());
    EXPECT_EQ(touch.FingerDown(1, {0.9f, 0.1f}), TouchRole::Pointer);  // over the pause button
    // One finger points at a time, and the left half gives no stick in this mode.
    EXPECT_EQ(touch.FingerDown(2, {0.3f, 0.3f}), TouchRole::None);
    touch.FingerMotion(1, {0.5f, 0.4f});
    // Stops here if there is no pointer, as the next line dereferences it.
    ASSERT_TRUE(touch.pointer());
    EXPECT_EQ(*touch.pointer(), Vector2(0.5f, 0.4f));
    EXPECT_EQ(touch.stick(), Vector2(0, 0));
    EXPECT_EQ(touch.FingerUp(1), TouchRole::Pointer);
    EXPECT_FALSE(touch.pointer());
}

TEST(TouchControls, ShownOnceTouchedAndHiddenOnRequest) {
    TouchControls touch;
    EXPECT_FALSE(touch.shown());
    EXPECT_TRUE(touch.Shapes().empty());
    touch.FingerDown(1, {0.7f, 0.3f});
    EXPECT_TRUE(touch.shown());
    EXPECT_EQ(touch.Shapes().size(), 6u);  // stick base and knob, four buttons; no skip
    touch.Hide();
    EXPECT_TRUE(touch.Shapes().empty());
    EXPECT_EQ(touch.FingerUp(1), TouchRole::Look);  // still tracked while hidden
}

TEST(TouchControls, RoundControlsStayRoundOnAnyScreen) {
    for (float aspect : {4.0f / 3.0f, 16.0f / 9.0f, 9.0f / 16.0f}) {
        TouchControls touch;
        touch.SetAspect(aspect);
        // Without a touch Shapes is empty and the loop below would check nothing.
        touch.FingerDown(1, {0.7f, 0.3f});
        for (const TouchShape& s : touch.Shapes()) {
            // Round on screen means equal sides in screen heights: at 16:9 a height of 0.2 needs a
            // width of 0.1125.
            EXPECT_NEAR(s.rect.width * aspect, s.rect.height, 1e-6f);
            EXPECT_GE(s.rect.x, 0);
            EXPECT_LE(s.rect.x + s.rect.width, 1.0f);
        }
    }
}

}  // namespace
}  // namespace rudire::test
