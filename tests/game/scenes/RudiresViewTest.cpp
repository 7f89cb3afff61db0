// Rudire's own figure seen from her own camera in play: wherever she stands, crouches, walks or
// looks, the camera is outside every part of her, clear by more than its near plane.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "tests/game/scenes/NightFixture.hpp"
#include "tests/support/SightLines.hpp"

namespace rudire::test {
namespace {

using engine::Vector3;

// One way of holding her for a whole run; TEST_P turns the flags into key presses and feeds the
// numbers in directly.
struct Stance {
    const char* name;
    bool crouched;
    bool running;
    float forward;
    // Written to xValue as it stands: the rows looking down use 68 and the one looking up -35, so
    // positive tilts down.
    float pitch;
};

const Stance kStances[] = {
    {"standing, looking ahead", false, false, 0, 0},
    {"standing, looking down", false, false, 0, 68},
    {"standing, looking up", false, false, 0, -35},
    {"walking", false, false, 1, 20},
    {"running", false, true, 1, 0},
    {"crouched, looking ahead", true, false, 0, 0},
    {"crouched, looking down", true, false, 0, 68},
    {"crouched, creeping", true, false, 1, 30},
};

// The part of her whose bounds, grown by the margin, hold the point; empty if none does.
std::string PartAround(ControllerMK& rudire, const Vector3& point, float margin) {
    // The test is done in each part's own space, so a turned limb is measured against its own box
    // and not a looser one along the world's axes.
    for (engine::Renderer* r : rudire.gameObject().GetComponentsInChildren<engine::Renderer>()) {
        const engine::Mesh* mesh = DrawnMesh(*r);
        if (!mesh) continue;
        const Vector3 local = r->transform().InverseTransformPoint(point);
        const Vector3 scale = r->transform().lossyScale();
        bool inside = true;
        // The margin is a world length and the bounds are local, so it is divided by the scale:
        // 0.1 on an axis scaled by 2 adds 0.05.
        for (int axis = 0; axis < 3; ++axis)
            inside = inside && std::abs(local[axis] - mesh->bounds.center[axis]) <
                                   mesh->bounds.extents[axis] + margin / scale[axis];
        if (inside) return r->gameObject().name;
    }
    return {};
}

class RudiresView : public NightFixture, public testing::WithParamInterface<Stance> {};

TEST_P(RudiresView, HerCameraIsNeverInsideHerself) {
    PlayIntro();
    const Stance& stance = GetParam();
    ControllerMK& rudire = Rudire();
    if (stance.crouched) sim.Tap(engine::KeyCode::LeftControl);
    if (stance.running) sim.Hold(engine::KeyCode::LeftShift);
    sim.Axis("Vertical", stance.forward);
    const engine::Camera& camera = *engine::Camera::main();
    for (int frame = 0; frame < 90; ++frame) {
        // Set again before every step, so the tilt holds for the whole run.
        rudire.xValue = stance.pitch;
        Step();
        // The first 45 frames let the crouch or the walk settle; frames 45 to 89 are checked.
        if (frame < 45) continue;
        EXPECT_EQ(PartAround(rudire, camera.transform().position(), camera.nearClipPlane), "")
            << "frame " << frame;
    }
    // Without this a crouch that never happened would pass as one more standing case.
    EXPECT_EQ(rudire.Crouched, stance.crouched);
}

INSTANTIATE_TEST_SUITE_P(Stances, RudiresView, testing::ValuesIn(kStances),
                         [](const testing::TestParamInfo<Stance>& info) {
                             std::string name;
                             // GoogleTest does not take spaces or commas in a test name, so
                             // "crouched, creeping" becomes "crouchedcreeping"; names must still
                             // differ after that.
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
}  // namespace rudire::test
