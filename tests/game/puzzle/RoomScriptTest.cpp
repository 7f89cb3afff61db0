/*
 * Builds guest rooms in a simulated scene and checks which parts a room picks up at set-up, then
 * how it drives its lights, mirror and displays frame by frame. Tests begin with BuildRooms;
 * whatever the set-up has to see, such as an extra area or a missing index, is changed in its
 * callback, which acts before the rooms collect their parts. After that a test moves Rudire with
 * PlaceRudire, which steps a frame itself, or changes hub, light or prop state and steps the
 * simulation before looking. Timing checks compare intensities between single frames, so an added
 * step shifts their numbers.
 */
#include "game/puzzle/RoomScript.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/GuestRoom.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/world/ABox.hpp"
#include "game/world/DoorScript.hpp"
#include "game/world/LightScript.hpp"
#include "game/world/LightswitchScript.hpp"
#include "game/world/StandPoint.hpp"
#include "game/world/TriggerAreaScript.hpp"
#include "tests/game/puzzle/RoomFixture.hpp"

namespace rudire::test {
namespace {

using engine::Vector3;

// Compares each component within an absolute 1e-4, enough slack for float error from turned
// transforms. A failure is reported at these lines rather than at the caller's, so the values in
// the message have to tell which check it was.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Takes a reference, so the part must be known to exist before it is passed in.
std::string NameOf(const engine::Component& c) {
    return c.gameObject().name;
}

// ---- Set-up --------------------------------------------------------------------------------

class RoomSetUp : public RoomFixture {};

TEST_F(RoomSetUp, FindsEveryPartOfTheGuestRoom) {
    BuildRooms(5);
    const RoomScript& r = room(4);
    EXPECT_EQ(NameOf(*r.RoomSwitch), "LightSwitch");
    // Compared by pointer: the renderer has to be the one on the TV's first child, so the order of
    // the TV's children matters.
    EXPECT_EQ(r.TVRend.get(),
              r.TheTV->transform().GetChild(0)->gameObject().GetComponent<engine::Renderer>());
    EXPECT_EQ(NameOf(*r.TVRend), "Static");
    ExpectNear(r.DigitalDisplayOffset, {0, 0.097f, 0.13f});
    ExpectNear(r.MicrowaveDisplayOffset, {-0.53f, 0.407f, 0.406f});
    // The room's own three areas, one for each slot checked below. AreaSorting adds a fourth.
    ASSERT_EQ(r.AllTAS.size(), 3u);
    EXPECT_EQ(NameOf(*r.RoomTAS), "RoomArea");
    EXPECT_EQ(NameOf(*r.BathroomTAS), "BathroomArea");
    EXPECT_EQ(NameOf(*r.DaduzoTAS), "HideArea");
    EXPECT_EQ(NameOf(*r.RoomLight), "RoomLight");
    EXPECT_EQ(NameOf(*r.BathroomLight), "BathroomLight");
    // Stops the test here if the camera is missing, since the next lines dereference it.
    ASSERT_TRUE(r.RenderTextureCamera);
    EXPECT_EQ(NameOf(*r.RenderTextureCamera), "MirrorCamera");
    // The mirror surface is reached as the second child of the camera's parent, so reordering the
    // children there breaks this lookup.
    const engine::Transform& surface = *r.RenderTextureCamera->transform().parent()->GetChild(1);
    EXPECT_EQ(surface.gameObject().name, "MirrorSurface");
    // The mirror works by sharing one texture: the camera renders into what the surface's material
    // shows.
    EXPECT_EQ(surface.gameObject().GetComponent<engine::Renderer>()->sharedMaterial()->mainTexture,
              r.RenderTextureCamera->targetTexture);
    ASSERT_TRUE(r.RudirePoint);
    ASSERT_TRUE(r.EntityPoint);
    // The flag on the stand point itself tells the two apart, so each must have landed in the
    // matching field.
    EXPECT_TRUE(r.RudirePoint->RudirePoint);
    EXPECT_FALSE(r.EntityPoint->RudirePoint);
    EXPECT_FALSE(sim->Logged("<color=red> MISSING INDEX NUMBER!!! </color>"));
}

TEST_F(RoomSetUp, ShowsOnlyItsOwnNumberOnTheDoor) {
    BuildRooms(11);
    for (int k = 0; k < 11; ++k) {
        const RoomScript& r = room(k);
        // Guards the indexing below, which would run past the end of a shorter list.
        ASSERT_EQ(r.DoorNumbers.size(), 11u);
        for (int i = 0; i < 11; ++i) {
            const engine::GameObject& sign = r.DoorNumbers[i]->gameObject();
            EXPECT_EQ(sign.name, "Number " + std::to_string(i + 1));
            // Signs count from 1 and rooms from 0: room 4 shows the sign at index 4, named "Number
            // 5", and its other ten stay off.
            EXPECT_EQ(sign.activeSelf(), i == k) << "room " << k << " sign " << i;
        }
    }
}

TEST_F(RoomSetUp, AMissingIndexIsLoggedAndShowsNoNumber) {
    // The index has to be spoiled in the callback; once the set-up has run, the sign would already
    // be chosen.
    BuildRooms(1, [this](engine::Scene&) { rooms_[0]->RoomIndexNo = -1; });
    EXPECT_EQ(sim->CountLogged("<color=red> MISSING INDEX NUMBER!!! </color>"), 1);
    for (const auto& sign : room().DoorNumbers)
        EXPECT_FALSE(sign->gameObject().activeSelf());
    // The rest of the set-up still happened.
    EXPECT_TRUE(room().RoomTAS);
    EXPECT_TRUE(room().RoomLight);
}

// The guest room's props sit where the puzzle and the cutscenes look for them.
TEST_F(RoomSetUp, TheGuestRoomHoldsEveryPropTheEffectsUse) {
    BuildRooms(1);
    const RoomScript& r = room();
    EXPECT_EQ(r.PotentialGiftLocations->childCount(), content::GuestRoomLayout::kGiftSpots);
    EXPECT_NE(r.GetComponentInChildren<ABox>(), nullptr);
    for (const auto* shape : {r.TheBed.get(), r.TheBlinds.get()}) {
        // An assertion that ends the test, because blendShapes[0] is read next.
        ASSERT_GE(shape->sharedMesh()->blendShapeCount(), 1);
        const auto& deltas = shape->sharedMesh()->blendShapes[0].deltaVertices;
        // At least one vertex must move by more than 0.05, so a blend shape that is present but
        // flat does not pass.
        EXPECT_TRUE(std::any_of(deltas.begin(), deltas.end(),
                                [](const Vector3& d) { return glm::length(d) > 0.05f; }));
    }
    EXPECT_EQ(r.TheChairs->childCount(), 2);
    for (const auto* prop : {r.TheChairs.get(), r.TheCandle.get(), r.TheClock.get(),
                             r.TheBrokenGlass.get(), r.TheOranges.get(), r.TheBread.get()})
        EXPECT_TRUE(prop);
    EXPECT_TRUE(r.TheMicrowave);
    EXPECT_TRUE(r.MainDoor);
    EXPECT_TRUE(r.BathroomDoor);
    // Guards against the same door being taken for both fields.
    EXPECT_NE(r.MainDoor, r.BathroomDoor);
    EXPECT_EQ(rms().StaticTextures.size(), 4u);
}

// The hiding intruder stands in the bathroom, where his volume's offset puts him.
TEST_F(RoomSetUp, TheHidingSpotIsInTheBathroom) {
    BuildRooms(1);
    // Takes the offset from the hiding area's space to world space and back into the room's, so
    // the bounds below hold wherever the room stands.
    const Vector3 spot = room().transform().InverseTransformPoint(
        room().DaduzoTAS->transform().TransformPoint({2.291f, 0, 1.211f}));
    // These bounds take in kInBathroom (1.7, 0.9) but not kBeforeBathroom, whose x of 0.3 falls
    // short of 0.9.
    EXPECT_GT(spot.x, 0.9f);
    EXPECT_LT(spot.x, 2.5f);
    EXPECT_GT(spot.z, 0);
    EXPECT_LT(spot.z, 2.3f);
}

using AreaSlot = engine::Ref<TriggerAreaScript> RoomScript::*;

// One case: the two flags put on the extra area and the slot it should end up in.
struct AreaRow {
    const char* name;
    bool bathroom;
    bool hide;
    AreaSlot slot;
};

// RoomFixture already brings the test base class, so only the parameter interface is added.
class AreaSorting : public RoomFixture, public ::testing::WithParamInterface<AreaRow> {};

// An area added after the room's own takes its slot: the last one wins, the hiding flag first.
TEST_P(AreaSorting, TheLastAreaOfAKindWins) {
    const AreaRow row = GetParam();
    TriggerAreaScript* extra = nullptr;
    BuildRooms(1, [&](engine::Scene& s) {
        // Made a child of the room so that the room's search for areas reaches it.
        engine::GameObject& go = s.CreateObject("ExtraArea", &rooms_[0]->transform());
        go.AddComponent<engine::BoxCollider>().isTrigger = true;
        extra = &go.AddComponent<TriggerAreaScript>();
        extra->BathroomTAS = row.bathroom;
        extra->DaduzoHideTAS = row.hide;
    });
    const RoomScript& r = room();
    EXPECT_EQ(r.AllTAS.size(), 4u);
    // Checks all three slots, not just the expected one: the extra area must sit in the row's slot
    // and must not have pushed the room's own areas out of the other two.
    for (AreaSlot slot : {&RoomScript::RoomTAS, &RoomScript::BathroomTAS, &RoomScript::DaduzoTAS})
        EXPECT_EQ((r.*slot).get() == extra, slot == row.slot);
}

// BothFlags is the row that fixes the order of the checks: testing the bathroom flag first would
// still pass the other three. The names become part of the test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rooms, AreaSorting,
    ::testing::Values(AreaRow{"Plain", false, false, &RoomScript::RoomTAS},
                      AreaRow{"Bathroom", true, false, &RoomScript::BathroomTAS},
                      AreaRow{"Hide", false, true, &RoomScript::DaduzoTAS},
                      AreaRow{"BothFlags", true, true, &RoomScript::DaduzoTAS}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Lights --------------------------------------------------------------------------------

class RoomLights : public RoomFixture {
protected:
    // The room's own change per frame, 0.24.
    static constexpr float kRoomStep = 12 * 0.02f;

    engine::Light& light() const { return *room().RoomLight->thisLight; }
    const engine::Camera& mirrorCamera() const { return *room().RenderTextureCamera; }
    // Reads the flag, which flips within a frame, where the room light has to be followed through
    // its fading intensity.
    bool bathroomOn() const { return room().BathroomLight->LightActive; }
};

// With the light's own ramp acting too: up by 2 physics steps' worth a frame to 3.5 less the
// ramp's 0.2, down by 22.
TEST_F(RoomLights, RudireInsideLightsTheRoomAndLeavingDarkensIt) {
    BuildRooms();
    sim->RunSeconds(1);
    EXPECT_FALSE(light().enabled());
    EXPECT_EQ(light().intensity, 0);

    PlaceRudire(0, kRoomMiddle);
    EXPECT_EQ(room().RoomTAS->InArea.size(), 1u);
    EXPECT_TRUE(light().enabled());
    // Taken after the first lit frame, so the difference below covers exactly one step.
    const float early = light().intensity;
    sim->Step();
    // The room adds 12 steps' worth and the light's own ramp takes 10 back: 0.24 - 0.20 = 0.04.
    EXPECT_NEAR(light().intensity - early, 0.04f, 1e-4f);
    sim->RunSeconds(2);
    EXPECT_TRUE(light().enabled());
    EXPECT_NEAR(light().intensity, 3.3f, 1e-4f);

    PlaceRudire(0, kCorridor);
    EXPECT_TRUE(room().RoomTAS->InArea.empty());
    // Both now pull down, 0.24 + 0.20 = 0.44 a frame, so 3.3 is gone in about eight frames.
    sim->RunSeconds(0.25f);
    EXPECT_FALSE(light().enabled());
    EXPECT_EQ(light().intensity, 0);
}

TEST_F(RoomLights, TheRoomFadesByTwelvePhysicsStepsAFrameAndSwitchesOffBelowATenth) {
    BuildRooms();
    // The light's own ramp stays out.
    room().RoomLight->SetEnabled(false);
    // Chosen to land just above the switch-off limit: 0.35 - 0.24 = 0.11 keeps the light on, and
    // the next step falls below 0.1, which sets it to 0 and disables it.
    light().intensity = 0.35f;
    sim->Step();
    EXPECT_NEAR(light().intensity, 0.35f - kRoomStep, 1e-5f);
    EXPECT_TRUE(light().enabled());
    sim->Step();
    EXPECT_EQ(light().intensity, 0);
    EXPECT_FALSE(light().enabled());

    PlaceRudire(0, kRoomMiddle);
    EXPECT_TRUE(light().enabled());
    const float early = light().intensity;
    sim->Step();
    EXPECT_NEAR(light().intensity - early, kRoomStep, 1e-5f);
    sim->RunSeconds(1);
    // Steps of 0.24 do not add up to 3.5 exactly, so equality here shows that the rise is capped
    // at the default.
    EXPECT_FLOAT_EQ(light().intensity, room().RoomLight->DefaultIntensity);
}

TEST_F(RoomLights, LightsOutDarkensTheRoomWithRudireInside) {
    BuildRooms();
    PlaceRudire(0, kRoomMiddle);
    sim->RunSeconds(2);
    // The light must be well up first, or the darkness checked below would prove nothing.
    ASSERT_GT(light().intensity, 3);
    hub().LightsOut = true;
    sim->RunSeconds(0.25f);
    // Rudire still counts as inside, so it is LightsOut alone that darkens the room.
    EXPECT_EQ(room().RoomTAS->InArea.size(), 1u);
    EXPECT_FALSE(light().enabled());
    EXPECT_EQ(light().intensity, 0);
}

TEST_F(RoomLights, TheBathroomLightAndMirrorRunWhileRudireIsInTheBathroom) {
    BuildRooms();
    EXPECT_FALSE(bathroomOn());
    EXPECT_FALSE(mirrorCamera().enabled());
    PlaceRudire(0, kInBathroom);
    EXPECT_TRUE(bathroomOn());
    EXPECT_TRUE(mirrorCamera().enabled());
    hub().LightsOut = true;
    sim->Step();
    EXPECT_FALSE(bathroomOn());
    EXPECT_FALSE(mirrorCamera().enabled());
    // She has not moved, so the light's return shows that the room works out its state anew from
    // the area and the hub rather than only on entry.
    hub().LightsOut = false;
    sim->Step();
    EXPECT_TRUE(bathroomOn());
    PlaceRudire(0, kRoomMiddle);
    EXPECT_FALSE(bathroomOn());
    EXPECT_FALSE(mirrorCamera().enabled());
}

// Without its areas a room leaves its lights and mirror to themselves.
TEST_F(RoomLights, ARoomWithoutAreasLeavesItsLightsAlone) {
    BuildRooms(1, [this](engine::Scene&) {
        // Switched off before the set-up, so the room and bathroom slots stay empty.
        for (const char* name : {"RoomArea", "BathroomArea"})
            rooms_[0]->transform().Find(name)->gameObject().SetActive(false);
        rooms_[0]
            ->transform()
            .Find("RoomLight")
            ->gameObject()
            .GetComponent<LightScript>()
            ->LightActive = true;
    });
    EXPECT_FALSE(room().RoomTAS);
    EXPECT_FALSE(room().BathroomTAS);
    // A room with a bathroom area would clear this flag on the next frame, as nobody is inside.
    room().BathroomLight->LightActive = true;
    sim->RunSeconds(1);
    // The full 3.5 rather than 3.3: only the light's own ramp acts, with no room pulling against
    // it.
    EXPECT_FLOAT_EQ(light().intensity, 3.5f);
    EXPECT_TRUE(bathroomOn());
    EXPECT_FALSE(mirrorCamera().enabled());
}

// ---- Displays ------------------------------------------------------------------------------

class RoomDisplays : public RoomFixture {};

// The room turned a quarter, the clock scaled: the displays sit at the offsets turned with their
// props, unscaled, and face as the props do.
TEST_F(RoomDisplays, RideOnTheClockAndTheMicrowave) {
    engine::GameObject* digital = nullptr;
    engine::GameObject* microwave = nullptr;
    // The quarter turn and the scale of 2 make wrong placements visible: an offset left unturned
    // or scaled with the clock would land elsewhere.
    BuildRooms(1, [&](engine::Scene& s) {
        RoomScript& r = *rooms_[0];
        r.transform().SetLocalEulerAngles({0, 90, 0});
        r.TheClock->localScale = {2, 2, 2};
        digital = &s.CreateObject("DigitalDisplay");
        microwave = &s.CreateObject("MicrowaveDisplay");
        r.DigitalDisplayTxt = digital;
        r.MicrowaveDisplayTxt = microwave;
    });
    // Where the offset lands turned with the prop but not scaled by it.
    const auto riding = [](const engine::Transform& prop, const Vector3& offset) {
        return prop.position() + prop.rotation() * offset;
    };
    const RoomScript& r = room();
    const engine::Transform& oven = r.TheMicrowave->transform();
    ExpectNear(digital->transform().position(), riding(*r.TheClock, r.DigitalDisplayOffset));
    ExpectNear(microwave->transform().position(), riding(oven, r.MicrowaveDisplayOffset));
    // Scaling by 2 would carry the display a further offset length out, about 0.16 for (0, 0.097,
    // 0.13), well over the 0.05 asked for.
    EXPECT_GT(glm::distance(digital->transform().position(),
                            r.TheClock->TransformPoint(r.DigitalDisplayOffset)),
              0.05f)
        << "scaled with the clock";
    ExpectNear(digital->transform().forward(), r.TheClock->forward());
    ExpectNear(microwave->transform().forward(), oven.forward());

    const Vector3 before = digital->transform().position();
    // The room is turned only about the vertical axis, so 0.2 up in local space is 0.2 up in the
    // world. The display must follow after one step, so placing it once at set-up is not enough.
    room().TheClock->localPosition += Vector3{0, 0.2f, 0};
    sim->Step();
    ExpectNear(digital->transform().position(), before + Vector3{0, 0.2f, 0});
}

}  // namespace
}  // namespace rudire::test
