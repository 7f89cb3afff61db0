#pragma once
// One guest room of the house, as the puzzle and the room behaviour look into it.
//
// Room space (metres, Y up): the floor spans x -2.5..2.5 and z 0..6 inside walls 0.1 thick; the
// entrance is in the wall at z = 0, x -2.05..-0.85, 3.4 high, opening onto the corridor at z < 0.
// Heights are at the scale of the people, whose eyes are near 2.3 and 2.85.
// The bathroom takes the corner x 0.9..2.5, z 0..2.3; its door, at x = 0.85, z 1.0..2.2, faces
// the room. Both doors swing inward.
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/RenderTypes.hpp"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace rudire {
class RoomScript;
}

namespace rudire::content {

struct GuestRoomLayout {
    static constexpr float kWidth = 5.0f;
    static constexpr float kDepth = 6.0f;
    static constexpr float kHeight = 4.05f;
    static constexpr float kDoorHeight = 3.4f;
    static constexpr float kWall = 0.1f;
    static constexpr engine::Vector3 kEntranceCentre{-1.45f, 0, 0};
    static constexpr int kNumberSigns = 11;
    static constexpr int kGiftSpots = 5;
};

// Builds the room with its RoomScript on the root, placed at `position` and turned `yaw` degrees
// in `parent`'s space. The door shows sign `roomIndex` once the room has started.
RoomScript& BuildGuestRoom(engine::Scene& scene, int roomIndex, engine::Vector3 position, float yaw,
                           engine::Transform* parent = nullptr);

// The TV's four static frames, the same on every run.
std::vector<engine::TexturePtr> MakeStaticTextures();

}  // namespace rudire::content
