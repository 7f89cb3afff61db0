// The house's plan checked on its real navigation mesh and collision world: every walk the
// cutscenes give a character, every fixed spot they put one on, and every camera shot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/House.hpp"
#include "content/Intruder.hpp"
#include "engine/core/Scene.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavMeshSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Renderer.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/world/ClosetDoorScript.hpp"
#include "game/world/DoorScript.hpp"
#include "tests/support/SightLines.hpp"
#include "tests/support/Sim.hpp"

namespace rudire {
namespace {

using engine::NavAgent;
using engine::Vector3;
using test::Sim;

// Rudire's agent is sized as her body (content/Rudire.cpp) and keeps the agent's own speed;
// the intruder walks at the speed the ending gives him.
constexpr float kRudireRadius = 0.4f;
constexpr float kRudireHeight = 2.45f;
constexpr float kIntruderSpeed = 1.5f;
// The intro's walk ends within this distance of its goal, or after this many frames.
constexpr float kIntroArrival = 0.75f;
constexpr int kIntroFailsafe = 500;
// The intruder halts half a unit short of his goal.
constexpr float kIntruderArrival = 0.5f;

int Frames(float seconds) {
    return static_cast<int>(seconds / Sim::kFrame);
}

float FlatDistance(const Vector3& a, const Vector3& b) {
    return glm::distance(engine::Vector2{a.x, a.z}, engine::Vector2{b.x, b.z});
}

class HousePlan : public testing::Test {
protected:
    HousePlan() {
        sim.Build([this](engine::Scene& s) {
            built = content::BuildHouse(s);
            // The rooms' behaviour needs the hub and the puzzle; the plan is only walked here.
            for (auto& room : built.rooms)
                room->SetEnabled(false);
            rudire = &AddWalker(s, "Rudire");
            rudire->radius = kRudireRadius;
            rudire->height = kRudireHeight;
            intruder = &AddWalker(s, "Intruder");
            intruder->speed = kIntruderSpeed;
        });
        for (DoorScript* door : Doors())
            door->SoundMute = true;
    }

    static NavAgent& AddWalker(engine::Scene& s, const char* name) {
        return s.CreateObject(name).AddComponent<NavAgent>();
    }

    std::vector<DoorScript*> Doors() const {
        std::vector<DoorScript*> doors{built.rudireDoor.get()};
        for (const auto& room : built.rooms) {
            doors.push_back(room->MainDoor.get());
            doors.push_back(room->BathroomDoor.get());
        }
        return doors;
    }

    engine::NavMesh& Mesh() { return *sim.scene().System<engine::NavMeshSystem>().mesh(); }

    // The agent teleported to `from`, as the cutscenes do, must land where it was put.
    void Place(NavAgent& agent, const Vector3& from) {
        ASSERT_TRUE(agent.Warp(from));
        EXPECT_LT(FlatDistance(agent.transform().position(), from), 0.05f);
    }

    // Frames until the agent comes within `near` of the goal on the floor, or -1.
    int Walk(NavAgent& agent, const Vector3& goal, float near, int maxFrames) {
        EXPECT_TRUE(agent.SetDestination(goal));
        for (int frame = 0; frame <= maxFrames; ++frame) {
            if (FlatDistance(agent.transform().position(), goal) <= near) return frame;
            sim.Step();
        }
        return -1;
    }

    int WalkFrom(NavAgent& agent, const Vector3& from, const Vector3& goal, float near,
                 int maxFrames) {
        Place(agent, from);
        return Walk(agent, goal, near, maxFrames);
    }

    Sim sim;
    content::House built;
    NavAgent* rudire = nullptr;
    NavAgent* intruder = nullptr;
};

// Step 16 of the intro opens her door and puts her outside it in the same frame.
TEST_F(HousePlan, RudireWalksFromHerBedroomDoorToTheFootOfTheHallway) {
    built.rudireDoor->DoorOpen = true;
    const int frames = WalkFrom(*rudire, house::kBedroomDoorStep, house::kFootOfHallway,
                                kIntroArrival, kIntroFailsafe);
    EXPECT_GE(frames, 0) << "the failsafe would end the walk";
    sim.Step(Frames(1));
    EXPECT_LT(FlatDistance(rudire->transform().position(), house::kFootOfHallway), 0.05f);
}

// The ending: she walks to the closet in the two seconds before it opens, the intruder comes
// out of it once it has swung open enough, and both are later sent their separate ways.
TEST_F(HousePlan, TheEndingsWalks) {
    EXPECT_GE(WalkFrom(*rudire, house::kFootOfHallway, house::kBeforeTheCloset, 0.05f, Frames(2)),
              0);

    built.closet->Open = true;
    Place(*intruder, house::kInsideTheCloset);
    sim.Step(Frames(1.2f));
    EXPECT_GE(Walk(*intruder, house::kOutOfTheCloset, kIntruderArrival, Frames(4.9f)), 0)
        << "he is not before Rudire when the camera leaves her";

    built.rudireDoor->DoorOpen = true;
    sim.Step(Frames(2));
    const Vector3 rudireAfterTheStory{-0.617f, 0, -32.41f};
    const Vector3 intruderAfterTheStory{1.261f, 0, -32.3767f};
    EXPECT_GE(WalkFrom(*rudire, rudireAfterTheStory, house::kBedside, 0.1f, Frames(15)), 0);
    EXPECT_GE(WalkFrom(*intruder, intruderAfterTheStory, house::kUpTheHallway, kIntruderArrival,
                       Frames(25)),
              0);
    EXPECT_GE(Walk(*intruder, house::kFrontDoorArea, kIntruderArrival, Frames(25)), 0);
}

TEST_F(HousePlan, TheFixedSpotsAreOnTheFloorsMesh) {
    const Vector3 spots[] = {
        house::kFootOfHallway,   house::kBedroomDoorStep, house::kBesideTheChair,
        house::kBeforeTheCloset, house::kOutOfTheCloset,  house::kRecoveryPoint,
        house::kUpTheHallway,    house::kBedside,         house::kFrontDoorArea};
    for (const Vector3& spot : spots) {
        const auto found = Mesh().FindNearest(spot, {0.5f, 0.5f, 0.5f});
        ASSERT_TRUE(found) << spot.x << ", " << spot.z;
        EXPECT_LT(glm::distance(found->position, spot), 0.05f) << spot.x << ", " << spot.z;
    }
}

// With its doors open, Rudire can walk from the foot of the hallway to within reach of every
// spot where a room's gift may stand.
TEST_F(HousePlan, EveryGiftSpotCanBeReached) {
    sim.Step();
    for (DoorScript* door : Doors()) {
        door->DoorOpen = true;
        door->transform().localRotation = door->OpenRotation;
    }
    sim.Step();
    const auto start = Mesh().FindNearest(house::kFootOfHallway, {0.5f, 0.5f, 0.5f});
    ASSERT_TRUE(start);
    ASSERT_EQ(built.rooms.size(), static_cast<size_t>(house::kGuestRooms));
    for (int i = 0; i < house::kGuestRooms; ++i) {
        const RoomScript& room = *built.rooms[i];
        EXPECT_EQ(room.RoomIndexNo, i);
        for (const engine::Transform* spot : room.PotentialGiftLocations->children()) {
            const Vector3 at = spot->position();
            const auto goal = Mesh().FindNearest(at, {1, 1, 1});
            ASSERT_TRUE(goal) << "room " << i << ", " << spot->gameObject().name;
            const engine::NavRoute route = Mesh().FindRoute(*start, *goal);
            EXPECT_TRUE(route.complete) << "room " << i << ", " << spot->gameObject().name;
            EXPECT_LT(FlatDistance(goal->position, at), 1.0f)
                << "room " << i << ", " << spot->gameObject().name;
        }
    }
}

struct Shot {
    const char* name;
    Vector3 camera;
    Vector3 subject;
};

// Nothing stands between each camera and what it frames.
void ExpectClearViews(const std::vector<Shot>& shots) {
    for (const Shot& shot : shots) {
        const Vector3 towards = shot.subject - shot.camera;
        engine::RaycastHit hit;
        const bool blocked = engine::Physics::Raycast(shot.camera, glm::normalize(towards),
                                                      glm::length(towards), ~0, hit);
        EXPECT_FALSE(blocked) << shot.name << ": "
                              << (blocked ? hit.collider->gameObject().name : "");
    }
}

constexpr Vector3 kHead{0, 1.5f, 0};
constexpr Vector3 kTimeOverShot{0, 1.752217f, 2.788034f};
constexpr Vector3 kTimeOverPush{0.4332187f, 1.730447f, 18.21035f};

TEST_F(HousePlan, EveryCameraShotSeesItsSubject) {
    const Vector3 gift = house::kFirstGiftSpot + Vector3{0, content::kGiftTableTop + 0.2f, 0};
    const Vector3 closedFrontDoor{0, 1.5f, 20.75f};
    sim.Step();
    ExpectClearViews({
        {"asleep in the chair", {-0.8485117f, 1.292074f, -33.26529f}, house::kRudireChair + kHead},
        {"fallen", {1.211765f, 1.819442f, -34.27975f}, house::kBesideTheChair + kHead},
        {"out of her door", {0.4640985f, 1.945127f, -30.99773f}, house::kBedroomDoorStep + kHead},
        {"at the hallway", {0.4640985f, 1.945127f, -30.99773f}, house::kFootOfHallway + kHead},
        {"the gift set down", {0.09245253f, 2.29747f, -31.4114f}, gift},
        {"the gift", {0.5209308f, 1.52233f, -32.98061f}, gift},
        {"the arm", {0.4919443f, 1.190156f, -33.07161f}, house::kArmReach},
        {"the untying", {-0.1967115f, 1.967683f, -31.43955f}, gift},
        {"out of the closet", {6.626032f, 2.49f, -32.85932f}, house::kOutOfTheCloset + kHead},
        {"the story, Rudire",
         {-1.068886f, 1.928844f, -33.06482f},
         house::kRudireInTheLight + kHead},
        {"the story, him", {-1.068886f, 1.928844f, -33.06482f}, house::kIntruderInTheLight + kHead},
        {"he leaves", {-1.885172f, 2.158181f, -32.09964f}, house::kIntruderInTheLight + kHead},
        {"down the hall", {-0.2176346f, 1.973746f, -26.12823f}, house::kRudireInTheLight + kHead},
        {"she goes to bed", {-3.255932f, 1.813811f, -33.10185f}, {3.8f, 1.5f, -33.9f}},
        {"up the hallway", kTimeOverShot, closedFrontDoor},
        {"pushing in", kTimeOverPush, closedFrontDoor},
    });
}

// Built to its people's size: the intruder, the taller of the two, stands with head room under
// every lintel, and every ceiling is well over his head.
TEST_F(HousePlan, ItsPeopleStandUnderEveryLintelAndCeiling) {
    Sim figures;
    engine::GameObject* guy = nullptr;
    figures.Build([&](engine::Scene& s) {
        guy = &content::BuildIntruderFigure(s, "Guy");
        guy->GetComponent<engine::Animator>()->SetAnimationSet(content::MakeIntruderAnimation());
    });
    figures.RunSeconds(1);
    const float top = test::DrawnBox(*guy).second.y;
    EXPECT_GT(top, 2.9f) << "not standing";
    int lintels = 0, ceilings = 0;
    for (const engine::Renderer* r : built.root->GetComponentsInChildren<engine::Renderer>()) {
        const std::string& name = r->gameObject().name;
        const bool lintel = name.find("Lintel") != std::string::npos || name.rfind("Over", 0) == 0;
        const bool ceiling = name.find("Ceiling") != std::string::npos;
        if (!lintel && !ceiling) continue;
        const float underside = test::DrawnBox(r->gameObject()).first.y;
        EXPECT_GT(underside, top + (ceiling ? 0.8f : 0.25f)) << name;
        ++(ceiling ? ceilings : lintels);
    }
    EXPECT_GE(lintels, 2 * house::kGuestRooms);
    EXPECT_GE(ceilings, house::kGuestRooms);
}

// At midnight the front door turns to yaw 216.5: it swings into the hallway against its west
// side, and the intruder is seen at the door and stepping in.
TEST_F(HousePlan, TheFrontDoorOpensOnTheIntruder) {
    built.frontDoor->SetRotation(engine::Euler(0, house::kFrontDoorOpenYaw, 0));
    sim.Step();
    const Vector3 leaf = built.frontDoor->GetChild(0)->position();
    EXPECT_NEAR(leaf.x, -0.6f, 0.05f);
    EXPECT_NEAR(leaf.z, 20.25f, 0.05f);
    const Vector3 peeking = house::kFrontDoorPeek + kHead;
    const Vector3 steppedIn = house::kThroughTheFrontDoor + kHead;
    ExpectClearViews({{"peeking, far", kTimeOverShot, peeking},
                      {"peeking, near", kTimeOverPush, peeking},
                      {"stepping in", kTimeOverPush, steppedIn}});
}

}  // namespace
}  // namespace rudire
