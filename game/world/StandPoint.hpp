#pragma once
#include "engine/core/Component.hpp"

namespace rudire {

class RoomScript;

// Where Rudire or the intruder is put when Rudire is caught in this room: its world pose.
class StandPoint : public engine::Cloneable<StandPoint> {
public:
    engine::Ref<RoomScript> MainRoom;
    // Rudire's spot; otherwise the intruder's.
    bool RudirePoint = false;

    void Start() override;
};

}  // namespace rudire
