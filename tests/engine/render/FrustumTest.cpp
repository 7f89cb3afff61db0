/*
 * Checks which boxes a camera's frustum keeps. The frustum is built from a real Camera component's
 * matrices, so the test covers their conventions along with the plane checks.
 */
#include "engine/render/Frustum.hpp"

#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Bounds;
using engine::Vector3;

struct BoxCase {
    const char* what;
    Bounds box;
    bool seen;
};

// A 60-degree camera at the origin, turned to look along +X (so its left is +Z), 16:9, seeing
// from 0.05 to 200 metres.
TEST(RenderFrustum, KeepsWhatReachesIntoTheViewAndDropsWhatLiesWhollyOutside) {
    Sim sim;
    engine::Camera* camera = nullptr;
    sim.Build([&](engine::Scene& s) {
        engine::GameObject& go = s.CreateObject("Camera");
        go.transform().localRotation = engine::Euler(0, 90, 0);
        camera = &go.AddComponent<engine::Camera>();
    });
    // The world-to-camera matrix stands on the right because it applies first; the product takes
    // world positions to clip space, so the boxes can be given in world space.
    const engine::Frustum frustum(camera->projectionMatrix(16.0f / 9) *
                                  camera->worldToCameraMatrix());
    // Boxes are a centre and half extents. The view's half height is tan 30, about 0.577 per
    // metre, and its half width 16 / 9 times that, about 1.026. Ten metres ahead the left edge is
    // thus near z 10.3: a box from 8.5 to 11.5 straddles it, and one starting at 29 is out.
    const BoxCase cases[] = {
        {"ahead", {{10, 0, 0}, {1, 1, 1}}, true},
        {"around the eye", {{0, 0, 0}, {0.5f, 0.5f, 0.5f}}, true},
        {"behind", {{-10, 0, 0}, {1, 1, 1}}, false},
        {"far to the left", {{10, 0, 30}, {1, 1, 1}}, false},
        {"far to the right", {{10, 0, -30}, {1, 1, 1}}, false},
        {"straddling the left edge", {{10, 0, 10}, {1, 1, 1.5f}}, true},
        {"high above", {{10, 20, 0}, {1, 1, 1}}, false},
        {"past the far plane", {{205, 0, 0}, {1, 1, 1}}, false},
        {"across the far plane", {{200, 0, 0}, {1, 1, 1}}, true},
        {"a wall along the view, starting behind", {{5, -1, 3}, {10, 1, 0.1f}}, true},
    };
    for (const BoxCase& c : cases)
        EXPECT_EQ(frustum.Intersects(c.box), c.seen) << c.what;
}

}  // namespace
}  // namespace rudire::test
