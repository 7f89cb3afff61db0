#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixtures.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

// A doorway whose lintel clears the standing body but not the body lifted by its step offset:
// the walk goes through under it.
TEST(CharacterBodyLintel, WalksUnderALintelThatOnlyTheStepLiftWouldHit) {
    for (const float lintel : {2.2f, 1.9f}) {
        SCOPED_TRACE(lintel);
        Sim sim;
        engine::CharacterBody* body = nullptr;
        sim.Build([&](engine::Scene& s) {
            AddFloor(s);
            // The wall at z = 2 with a doorway 2 wide, closed above the lintel's height.
            AddBox(s, "left", {-2.5f, 1.5f, 2}, {3, 3, 0.2f});
            AddBox(s, "right", {2.5f, 1.5f, 2}, {3, 3, 0.2f});
            AddBox(s, "lintel", {0, lintel + 0.5f, 2}, {2, 1, 0.2f});
            body = &AddCharacter(s, {0, 0.02f, 0});
        });
        body->GetComponent<Walker>()->velocity = {0, 0, 2};
        sim.RunSeconds(2.5f);
        const bool fits = lintel > 2.05f;
        // A capsule 2 high with its skin fits under 2.2 but not under 1.9.
        EXPECT_EQ(body->transform().position().z > 3, fits) << body->transform().position().z;
    }
}

}  // namespace
}  // namespace rudire::test
