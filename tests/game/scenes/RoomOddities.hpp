#pragma once
// Every guest room's oddity as the player meets it: after the intro Rudire is put one step inside
// the room (the bathroom for the broken mirror), its doors open, and turned to look at the
// oddity once the room's light has come on. A look says whether the oddity is in the picture and
// not hidden behind a wall, a door or the furniture.
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "tests/game/scenes/NightFixture.hpp"

namespace rudire {
class RoomScript;
}  // namespace rudire

namespace rudire::test {

struct Oddity {
    const char* name;
    int effect;
    // Where she stands, in the room's own space.
    engine::Vector3 standAt;
};

class RoomOddities : public NightFixture {
protected:
    static const std::vector<Oddity>& Table();

    // Plays the intro, then visits each room of the table in turn; empty faults when every
    // oddity was seen.
    std::vector<std::string> VisitEveryRoom();

    // Called with each room as she sees it; a picture taker may override it.
    virtual void Looked(const Oddity& /*oddity*/) {}

private:
    std::string Visit(const Oddity& oddity);
};

}  // namespace rudire::test
