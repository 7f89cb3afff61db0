#pragma once
// The house: one floor at y = 0. Rudire's sitting room lies at the south end of a long hallway
// that runs north to the front door, with the eleven guest rooms along it. From the sitting room
// a passage runs east past her bedroom door to the broom closet at its end.
//
// Plan (metres, x east, z north): sitting room x -4.2..2.6, z -36.6..-30.9; passage x 2.6..9.3,
// z -34..-30.9, the bedroom door in its south wall at x 3.15..4.45; bedroom below it, x -1..6.5,
// z -43.2..-36.7, with its wing x 2.7..6.5 up to the door; closet x 9.4..11.4, z -33.3..-31.5,
// its door in the passage's end wall at z -33..-31.8; hallway x -1.3..1.3 from the sitting room
// to the front door at z = 20.85, whose opening is x -0.6..0.6; a porch outside it.
#include <vector>

#include "content/GiftBox.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "game/world/StageMarks.hpp"

namespace engine {
class GameObject;
class Light;
class Scene;
class Transform;
}  // namespace engine

namespace rudire {
class ClosetDoorScript;
class DoorScript;
class RoomScript;
}  // namespace rudire

namespace rudire::content {

// The side table at the foot of the hallway that the first gift is set down on: its top puts
// the gift's bow at the arm's reach.
inline constexpr float kGiftTableTop = house::kArmReach.y - kGiftBowHeight;

struct House {
    engine::Ref<engine::GameObject> root;
    engine::Ref<DoorScript> rudireDoor;
    // The closet door leaf; the scene director looks for it among its children.
    engine::Ref<ClosetDoorScript> closet;
    // The front door's hinge: it turns from rest to house::kFrontDoorOpenYaw.
    engine::Ref<engine::Transform> frontDoor;
    // By RoomIndexNo.
    std::vector<engine::Ref<RoomScript>> rooms;
    // Ceiling lights: the sitting room, the hallway's south end, the hallway by the front door,
    // the hallway's middle, the bedroom, and the passage by the closet.
    std::vector<engine::Ref<engine::Light>> mainLights;
};

// Builds the floor, walls, doors, guest rooms and ceiling lights at the scene root.
House BuildHouse(engine::Scene& scene);

}  // namespace rudire::content
