/*
 * Checks how a room's trigger area keeps its list of who is inside as bodies are moved in and out.
 * Set-up builds the area, Rudire's body and a guest, starts play and steps once; each move then
 * runs physics steps so that the area hears of it. The tests vary the hub's control and cutscene
 * flags and the area's own switch, and look at the list after each move. Entries and exits are
 * treated differently: a missed entry is made up for by later stay reports, a missed exit is not.
 */
#include "game/world/TriggerAreaScript.hpp"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "game/player/ControllerMK.hpp"
#include "tests/game/core/HubFixture.hpp"

namespace rudire::test {
namespace {

using engine::Vector3;

// The area's box is 3 wide and deep around z = 5, so it begins at z = 3.5, well clear of a body of
// radius 0.4 standing at the origin.
constexpr Vector3 kInside{0, 0, 5};
constexpr Vector3 kOutside{0, 0, 0};

// A room area around kInside, Rudire's body (her controller only marks her; its own steps stay
// out) and a second body that is not Rudire.
class TriggerAreaTest : public HubFixture {
protected:
    void SetUp() override {
        Build([this](engine::Scene& s) {
            engine::GameObject& volume = s.CreateObject("RoomArea");
            volume.transform().localPosition = {0, 1, 5};
            auto& box = volume.AddComponent<engine::BoxCollider>();
            box.size = {3, 2, 3};
            box.isTrigger = true;
            area = &volume.AddComponent<TriggerAreaScript>();
            area->EnterTrigger = true;
            body = &Body(s, "RudireBody");
            controller = &body->AddComponent<ControllerMK>();
            controller->SetEnabled(false);
            guest = &Body(s, "Guest");
        });
        StartPlay();
        sim->Step();
    }

    static engine::GameObject& Body(engine::Scene& s, const char* name) {
        engine::GameObject& go = s.CreateObject(name);
        go.transform().localPosition = kOutside;
        auto& capsule = go.AddComponent<engine::CharacterBody>();
        capsule.center = {0, 1, 0};
        capsule.radius = 0.4f;
        return go;
    }

    // Placed, then a few physics steps for the reports.
    void Put(engine::GameObject& who, const Vector3& at) {
        who.transform().SetPosition(at);
        sim->Step(3);
    }

    // Exactly one entry, compared by address, so a duplicate fails as much as a wrong body.
    bool Holds(const ControllerMK& c) const {
        return area->InArea.size() == 1 && area->InArea[0].get() == &c;
    }

    TriggerAreaScript* area = nullptr;
    engine::GameObject* body = nullptr;
    ControllerMK* controller = nullptr;
    engine::GameObject* guest = nullptr;
};

TEST_F(TriggerAreaTest, StartPutsTheAreaOnTheTriggerLayer) {
    EXPECT_EQ(area->gameObject().layer, 9);
}

TEST_F(TriggerAreaTest, RecordsRudireOnceWhileSheStaysAndEmptiesWhenSheLeaves) {
    EXPECT_TRUE(area->InArea.empty());
    Put(*body, kInside);
    EXPECT_TRUE(Holds(*controller));
    // Many stay reports, one entry.
    sim->RunSeconds(1);
    EXPECT_TRUE(Holds(*controller));
    Put(*body, kOutside);
    EXPECT_TRUE(area->InArea.empty());
}

TEST_F(TriggerAreaTest, OtherBodiesNeitherEnterNorEmptyIt) {
    Put(*guest, kInside);
    EXPECT_TRUE(area->InArea.empty());
    Put(*body, kInside);
    // The guest leaves while Rudire is still inside, and that exit must not clear her entry.
    Put(*guest, kOutside);
    EXPECT_TRUE(Holds(*controller));
}

struct FrozenCase {
    const char* name;
    bool playerControl;
    bool cutscene;
};

// Every mix of the two flags except free play itself, which is control without a cutscene.
constexpr FrozenCase kFrozen[] = {
    {"no control", false, false},
    {"cutscene", true, true},
    {"cutscene without control", false, true},
};

TEST_F(TriggerAreaTest, EntryIsIgnoredOutsideFreePlayAndTakenAtOnceWhenItReturns) {
    // The cases share one scene, so each has to end in free play with her outside and the list
    // empty.
    for (const FrozenCase& c : kFrozen) {
        SCOPED_TRACE(c.name);
        hub().PlayerControl = c.playerControl;
        hub().Cutscene = c.cutscene;
        Put(*body, kInside);
        EXPECT_TRUE(area->InArea.empty());
        StartPlay();
        hub().Cutscene = false;
        // The next stay report finds her inside.
        Put(*body, kInside);
        EXPECT_TRUE(Holds(*controller));
        Put(*body, kOutside);
    }
}

TEST_F(TriggerAreaTest, ExitOutsideFreePlayLeavesTheAreaOccupiedUntilTheNextExit) {
    for (const FrozenCase& c : kFrozen) {
        SCOPED_TRACE(c.name);
        Put(*body, kInside);
        hub().PlayerControl = c.playerControl;
        hub().Cutscene = c.cutscene;
        Put(*body, kOutside);
        EXPECT_TRUE(Holds(*controller));
        StartPlay();
        hub().Cutscene = false;
        // She is already outside, so no further exit report comes and the entry stays, however
        // long play runs.
        sim->RunSeconds(1);
        EXPECT_TRUE(Holds(*controller));
        // Only another exit can empty the list, and for that she has to go in again.
        Put(*body, kInside);
        Put(*body, kOutside);
        EXPECT_TRUE(area->InArea.empty());
    }
}

TEST_F(TriggerAreaTest, SwitchedOffTheListKeepsItsSceneValue) {
    area->EnterTrigger = false;
    Put(*body, kInside);
    EXPECT_TRUE(area->InArea.empty());
    // Filled by hand, as the switched-off area records nobody; otherwise the exit would have no
    // entry to leave alone.
    area->InArea = {controller};
    Put(*body, kOutside);
    EXPECT_TRUE(Holds(*controller));
}

}  // namespace
}  // namespace rudire::test
