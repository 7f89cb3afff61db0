#include "game/world/StandPoint.hpp"

#include "game/puzzle/RoomScript.hpp"

namespace rudire {

// The room lays its stand points out two levels below itself; the last to start of each kind
// wins.
void StandPoint::Start() {
    MainRoom = transform().parent()->parent()->GetComponent<RoomScript>();
    if (RudirePoint) {
        MainRoom->RudirePoint = this;
    } else {
        MainRoom->EntityPoint = this;
    }
}

}  // namespace rudire
