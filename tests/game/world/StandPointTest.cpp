/*
 * Checks that stand points find their room by position in the hierarchy and write themselves into
 * its slot for their kind. The fixture builds the room and a holder below it; tests add points
 * under the holder, and registration shows only after the next frame has started them.
 */
#include "game/world/StandPoint.hpp"

#include <gtest/gtest.h>

#include <string>

#include "game/puzzle/RoomScript.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

// A room record (its own steps left out) with a holder of stand points below it.
class StandPointTest : public ::testing::Test {
protected:
    StandPointTest() {
        sim.Build([this](engine::Scene& s) {
            engine::GameObject& roomObject = s.CreateObject("Room");
            room = &roomObject.AddComponent<RoomScript>();
            // Disabled so that the room's own steps cannot interfere; the stand points must still
            // find it and write to it.
            room->SetEnabled(false);
            holder = &s.CreateObject("StandPoints", &roomObject.transform()).transform();
        });
    }

    StandPoint& Add(const std::string& name, bool rudire) {
        auto& point = sim.scene().CreateObject(name, holder).AddComponent<StandPoint>();
        // Set before the first frame because the start of the point picks the slot by it.
        point.RudirePoint = rudire;
        return point;
    }

    Sim sim;
    RoomScript* room = nullptr;
    engine::Transform* holder = nullptr;
};

TEST_F(StandPointTest, EachKindRegistersWithTheRoomTwoLevelsUp) {
    StandPoint& rudire = Add("RudireStand", true);
    StandPoint& intruder = Add("GuyStand", false);
    sim.Step();
    EXPECT_EQ(rudire.MainRoom.get(), room);
    EXPECT_EQ(intruder.MainRoom.get(), room);
    EXPECT_EQ(room->RudirePoint.get(), &rudire);
    EXPECT_EQ(room->EntityPoint.get(), &intruder);
}

TEST_F(StandPointTest, TheLastOfAKindToStartWins) {
    Add("GuyStand", false);
    StandPoint& second = Add("GuyStand2", false);
    sim.Step();
    EXPECT_EQ(room->EntityPoint.get(), &second);
    EXPECT_FALSE(room->RudirePoint);
    // Added after the slot was filled in an earlier frame, so a late start must replace the holder
    // of the slot as well.
    StandPoint& third = Add("GuyStand3", false);
    sim.Step();
    EXPECT_EQ(room->EntityPoint.get(), &third);
}

}  // namespace
}  // namespace rudire::test
