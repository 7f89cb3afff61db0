#pragma once
// Guest rooms as the house builds them, on top of the hub's fixture scene, with what a room reads
// of the hub and the puzzle: the dark mirror material, the puzzle component with the static
// frames, the hiding intruder's template and his animation set, and Rudire's body on the hub
// fixture's player rig (her controller only marks her; its own steps stay out).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/AnimatorOverride.hpp"
#include "engine/render/RenderTypes.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "tests/game/core/HubFixture.hpp"

namespace rudire::test {

class RoomFixture : public HubFixture {
protected:
    // Rooms stand in a row along +X this far apart, their entrances on the corridor at z < 0.
    static constexpr float kRoomSpacing = 8;
    // Room space points: in the middle of the room, in the bathroom, in the hiding intruder's
    // volume before the bathroom door; and the corridor outside every room.
    static constexpr engine::Vector3 kRoomMiddle{-0.5f, 0, 3.0f};
    static constexpr engine::Vector3 kInBathroom{1.7f, 0, 0.9f};
    static constexpr engine::Vector3 kBeforeBathroom{0.3f, 0, 1.7f};
    static constexpr engine::Vector3 kCorridor{-1.45f, 0, -2.0f};

    // Builds `count` rooms; `more` adds to the scene. The puzzle component stays disabled, so
    // the effects are the test's to set, and the player has control.
    void BuildRooms(int count = 1, std::function<void(engine::Scene&)> more = {});

    // Puts Rudire's feet at a point of the room's space and steps a frame, so that the areas
    // have had their reports.
    void PlaceRudire(int roomIndex, engine::Vector3 local);
    engine::Vector3 InRoom(int roomIndex, engine::Vector3 local) const;

    RoomScript& room(int index = 0) const { return *rooms_.at(index); }
    RoomsMainScript& rms() const { return *rms_; }
    ControllerMK& rudire() const { return *controller_; }

    std::vector<RoomScript*> rooms_;
    RoomsMainScript* rms_ = nullptr;
    ControllerMK* controller_ = nullptr;
    engine::GameObject* hidingTemplate_ = nullptr;
    std::shared_ptr<engine::AnimatorOverride> hidingOverride_;
    engine::MaterialPtr darkMirror_;
};

}  // namespace rudire::test
