// Each guest room's oddity is in sight as the player steps into its room.
#include <gtest/gtest.h>

#include "tests/game/scenes/RoomOddities.hpp"

namespace rudire::test {
namespace {

TEST_F(RoomOddities, EachIsInSightOneStepIntoItsRoom) {
    for (const std::string& fault : VisitEveryRoom())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace rudire::test
