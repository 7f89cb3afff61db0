/*
 * Checks which boxes a camera may see when a room shows to the outside only through its doorway.
 * The fixture builds two rooms and a camera; a test then turns the door leaf or switches a zone
 * off, and MaySee places the camera and builds a fresh GlZoneView from the scene as it stands. The
 * answer thus follows from the last state set. The boxes are shared constants, given as a centre
 * and half sizes.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "engine/render/Portal.hpp"
#include "engine/render/RenderZone.hpp"
#include "engine/render/gl/GlZoneView.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Bounds;
using engine::Vector3;

// Two rooms facing each other across a corridor along X: the north room's inside is x -2..2,
// z 3..7, the south one's z -7..-3, both 3 high; each has a doorway 1 wide and 2 high in the
// middle of the wall toward the corridor. The north doorway has a leaf, shut to begin with, that
// leaves two-centimetre gaps at its sides.
class ZoneView : public testing::Test {
protected:
    void SetUp() override {
        sim_.Build([&](engine::Scene& s) {
            north_ = &AddRoom(s, "North", 5, 3);
            south_ = &AddRoom(s, "South", -5, -3);
            door_ = &s.CreateObject("Door").transform();
            // This counts on the north room's portal being the first one found, the north room
            // having been added first.
            engine::Portal& northDoorway = *s.FindObjectsOfType<engine::Portal>()[0];
            northDoorway.leaf = door_;
            northDoorway.gapsWhenShut = {{{-0.5f, 0}, {-0.48f, 2}}, {{0.48f, 0}, {0.5f, 2}}};
            camera_ = &s.CreateObject("Camera").AddComponent<engine::Camera>();
        });
    }

    // Takes the z of the room's middle and of its corridor wall. The zone is centred on the room,
    // so a middle of 5 with a depth of 4 gives z 3..7.
    engine::GameObject& AddRoom(engine::Scene& s, const char* name, float middle, float wall) {
        engine::GameObject& room = s.CreateObject(name);
        room.transform().localPosition = {0, 0, middle};
        auto& zone = room.AddComponent<engine::RenderZone>();
        zone.center = {0, 1.5f, 0};
        zone.size = {4, 3, 4};
        engine::GameObject& doorway = s.CreateObject("Doorway", &room.transform());
        // SetPosition works in world space, so the wall's z goes in as it is, though the doorway
        // is a child of the moved room.
        doorway.transform().SetPosition({0, 0, wall});
        auto& portal = doorway.AddComponent<engine::Portal>();
        portal.zone = &zone;
        portal.opening = {{-0.5f, 0}, {0.5f, 2}};
        return room;
    }

    // Yaw 0 looks north along +Z and 180 looks south. The camera has no parent, so its local
    // position is the eye's world position.
    bool MaySee(const Vector3& eye, float yaw, const Bounds& box) {
        camera_->transform().localPosition = eye;
        camera_->transform().localRotation = engine::Euler(0, yaw, 0);
        const engine::GlZoneView view(
            sim_.scene(), camera_->projectionMatrix(16.0f / 9) * camera_->worldToCameraMatrix(),
            eye);
        return view.MaySee(box);
    }

    Sim sim_;
    engine::GameObject* north_ = nullptr;
    engine::GameObject* south_ = nullptr;
    engine::Transform* door_ = nullptr;
    engine::Camera* camera_ = nullptr;
};

const Vector3 kCorridor{0, 1, -1};
const Vector3 kAside{5, 1, -1};
const Bounds kBehindTheNorthDoor{{0, 1, 5}, {0.25f, 0.25f, 0.25f}};
// Inside the north room but high up beside the doorway: a line from kCorridor crosses the wall's
// plane at x 1.8 * 4 / 4.2, about 1.71, well past the opening's edge at 0.5.
const Bounds kNorthCorner{{1.8f, 2.8f, 3.2f}, {0.1f, 0.1f, 0.1f}};
const Bounds kOnTheNorthFloor{{0, 0.25f, 5}, {0.25f, 0.25f, 0.25f}};
const Bounds kNorthNearTheDoor{{1.5f, 1.5f, 3.5f}, {0.1f, 0.1f, 0.1f}};
const Bounds kNorthSide{{1.5f, 1, 5}, {0.25f, 0.25f, 0.25f}};
// Spans z 2.9..3.0, so it ends just where the north zone begins.
const Bounds kNorthWall{{0, 1.5f, 2.95f}, {2, 1.5f, 0.05f}};
const Bounds kCorridorBox{{0, 1, 0}, {0.25f, 0.25f, 0.25f}};
const Bounds kSouthMiddle{{0, 1, -5}, {0.25f, 0.25f, 0.25f}};
// Seen from (0, 1, 5.5), the line to this box crosses the north doorway at x 0.37, inside the
// opening, but the south one at x 1.24, outside it.
const Bounds kSouthCorner{{1.8f, 0.2f, -6.8f}, {0.1f, 0.1f, 0.1f}};

struct SightCase {
    const char* what;
    Vector3 eye;
    float yaw;
    Bounds box;
    bool doorOpen;
    bool seen;
};

TEST_F(ZoneView, AZoneShowsOnlyThroughItsOpeningsAndItsOwnFromInside) {
    const Vector3 inNorth{0, 1, 5.5f};
    const SightCase cases[] = {
        {"through the open doorway", kCorridor, 0, kBehindTheNorthDoor, true, true},
        {"behind the wall beside the doorway", kCorridor, 0, kNorthCorner, true, false},
        {"with the doorway out of view", kAside, 0, kNorthSide, true, false},
        {"behind the shut door", kCorridor, 0, kBehindTheNorthDoor, false, false},
        {"standing on the floor behind the shut door", kCorridor, 0, kOnTheNorthFloor, false,
         false},
        {"the wall, part of no zone", kAside, 0, kNorthWall, false, true},
        {"in the corridor", kCorridor, 0, kCorridorBox, false, true},
        {"the other room, through its doorway", kCorridor, 180, kSouthMiddle, false, true},
        {"inside the room one stands in", inNorth, 180, kNorthNearTheDoor, false, true},
        {"through both doorways", inNorth, 180, kSouthMiddle, true, true},
        {"through one doorway but not the other", inNorth, 180, kSouthCorner, true, false},
        {"from inside, behind its own shut door", inNorth, 180, kSouthMiddle, false, false},
    };
    for (const SightCase& c : cases) {
        door_->localRotation = engine::Euler(0, c.doorOpen ? 80.0f : 0.0f, 0);
        EXPECT_EQ(MaySee(c.eye, c.yaw, c.box), c.seen) << c.what;
    }
}

// Within half a degree of its shut rotation the leaf closes the doorway; past it the whole
// opening shows.
TEST_F(ZoneView, ALeafClosesItsDoorwayOnlyWhenShut) {
    door_->localRotation = engine::Euler(0, 0.3f, 0);
    EXPECT_FALSE(MaySee(kCorridor, 0, kBehindTheNorthDoor));
    door_->localRotation = engine::Euler(0, 1, 0);
    EXPECT_TRUE(MaySee(kCorridor, 0, kBehindTheNorthDoor));
}

// A zone switched off, or an object that leaves it, is drawn as if there were no zone.
TEST_F(ZoneView, WithoutItsZoneEverythingMayBeSeen) {
    // The box has to be hidden first, or seeing it once the zone is off would prove nothing.
    EXPECT_FALSE(MaySee(kAside, 0, kNorthSide));
    north_->GetComponent<engine::RenderZone>()->SetEnabled(false);
    EXPECT_TRUE(MaySee(kAside, 0, kNorthSide));
    north_->GetComponent<engine::RenderZone>()->SetEnabled(true);
    // The box spans x 0.5..2.5 and sticks out of the room, which ends at x 2, so the zone does not
    // hide it.
    EXPECT_TRUE(MaySee(kAside, 0, {{1.5f, 1, 5}, {1, 0.25f, 0.25f}})) << "reaching past the wall";
    south_->SetActive(false);
    EXPECT_TRUE(MaySee(kAside, 180, kSouthCorner));
}

}  // namespace
}  // namespace rudire::test
