/*
 * Takes the player to one room per table entry, turns her to the thing that gives the oddity away,
 * and says in words what keeps it from being seen. The intro is played once and the visits share
 * the running scene, so opened doors and her last position carry over from one to the next. An
 * empty string from Visit means the oddity was lit, shown and in clear view.
 */
#include "tests/game/scenes/RoomOddities.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/physics/CharacterBody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/core/MainControl.hpp"
#include "game/player/ControllerMK.hpp"
#include "game/puzzle/PuzzleVocabulary.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/world/DoorScript.hpp"
#include "game/world/LightScript.hpp"
#include "tests/support/SightLines.hpp"

namespace rudire::test {

namespace {

using engine::GameObject;
using engine::Vector3;

// One step in from the entrance, and one into the bathroom.
constexpr Vector3 kOneStepIn{-1.45f, 0, 0.9f};
// Standing points are in the room's own space; Visit turns them into world positions, so one point
// serves rooms wherever they are placed.
constexpr Vector3 kOneStepIntoTheBathroom{1.3f, 0, 1.6f};
constexpr float kSettleSeconds = 2.5f;
constexpr float kEyeHeight = 2.3f;

// What the player looks at for each effect.
GameObject& Subject(RoomScript& room, int effect) {
    using namespace puzzle;
    // A missing thing cannot be looked at, so the table stands in for the chairs and the counter
    // for the microwave. An effect without a case here falls through to the bread, so a new table
    // entry needs its own case.
    switch (effect) {
        case UnmadeBed:
            return room.TheBed->gameObject();
        case OpenBlinds:
            return room.TheBlinds->gameObject();
        case MissingChairs:
            return FindPart(room.gameObject(), "Table")->gameObject();
        case LitCandle:
            return FindPart(room.TheCandle->gameObject(), "Flame")->gameObject();
        case FlashingClocks:
            return room.TheClock->gameObject();
        case BrokenMirror:
            return FindPart(room.TheBrokenGlass->gameObject(), "Cracks")->gameObject();
        case TvStatic:
            return *room.TheTV;
        case MissingMicrowave:
            return FindPart(room.gameObject(), "Counter")->gameObject();
        case SecondBox:
            return *room.TheBox;
        case Oranges:
            return room.TheOranges->gameObject();
        default:
            return room.TheBread->gameObject();
    }
}

RoomScript& RoomWith(const RoomsMainScript& rms, int effect) {
    for (const auto& room : rms.AllRooms)
        if (room->RoomEffectNo == effect) return *room;
    // Thrown rather than reported as a fault, so a missing effect ends the whole round of visits.
    throw std::runtime_error("no room shows effect " + std::to_string(effect));
}

}  // namespace

const std::vector<Oddity>& RoomOddities::Table() {
    using namespace puzzle;
    static const std::vector<Oddity> oddities{
        {"unmade-bed", UnmadeBed, kOneStepIn},
        {"open-blinds", OpenBlinds, kOneStepIn},
        {"missing-chairs", MissingChairs, kOneStepIn},
        {"lit-candle", LitCandle, kOneStepIn},
        {"flashing-clocks", FlashingClocks, kOneStepIn},
        {"broken-mirror", BrokenMirror, kOneStepIntoTheBathroom},
        {"tv-static", TvStatic, kOneStepIn},
        {"missing-microwave", MissingMicrowave, kOneStepIn},
        {"second-box", SecondBox, kOneStepIn},
        {"oranges", Oranges, kOneStepIn},
        {"bread", Bread, kOneStepIn},
    };
    return oddities;
}

std::vector<std::string> RoomOddities::VisitEveryRoom() {
    PlayIntro();
    std::vector<std::string> faults;
    for (const Oddity& oddity : Table())
        if (std::string fault = Visit(oddity); !fault.empty())
            faults.push_back(std::string(oddity.name) + ": " + fault);
    return faults;
}

// Doors opened as she would open them and swung back, she steps in and turns to the oddity.
std::string RoomOddities::Visit(const Oddity& oddity) {
    RoomScript& room = RoomWith(Puzzle(), oddity.effect);
    room.MainDoor->DoorOpen = true;
    room.BathroomDoor->DoorOpen = true;
    RunSeconds(kSettleSeconds);
    GameObject& subject = Subject(room, oddity.effect);
    const Vector3 feet = room.transform().TransformPoint(oddity.standAt);
    const Vector3 towards = Middle(subject) - (feet + Vector3{0, kEyeHeight, 0});
    // Yaw is measured from +z towards +x, and a positive pitch looks down: a subject at {2, -2, 0}
    // from the eye gives yaw 90 and pitch 45.
    const float yaw = glm::degrees(std::atan2(towards.x, towards.z));
    const float pitch =
        -glm::degrees(std::atan2(towards.y, glm::length(Vector3{towards.x, 0, towards.z})));
    ControllerMK& rudire = Rudire();
    engine::Transform& body = rudire.CC->transform();
    body.SetPosition(feet + Vector3{0, 1, 0});
    body.SetEulerAngles({0, yaw, 0});
    for (int frame = 0; frame < static_cast<int>(kSettleSeconds * 60); ++frame) {
        // Set again before each of the 150 frames, so the view is still on the subject when the
        // last one ends, whatever a frame does to xValue.
        rudire.xValue = pitch;
        Step();
    }
    const LightScript& light =
        oddity.effect == puzzle::BrokenMirror ? *room.BathroomLight : *room.RoomLight;
    if (!light.thisLight->enabled()) return "the light is off";
    if (!subject.activeInHierarchy()) return "not shown";
    // The sight line starts at the camera where it really came to rest; kEyeHeight served just to
    // aim her.
    const Vector3 camera = engine::Camera::main()->transform().position();
    const std::string hider =
        Hides(sim.scene(), camera, Middle(subject), {&subject, &rudire.gameObject()});
    // Reached even when something hides the subject, but not after the two early returns above.
    Looked(oddity);
    return hider.empty() ? std::string{} : "behind " + hider;
}

}  // namespace rudire::test
