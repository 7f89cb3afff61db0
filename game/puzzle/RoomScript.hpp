/*
 * Describes a single room through references to its props, together with the areas, lights and
 * sequence state that its frame steps work on. Start fills in the door signs, areas and lights,
 * while props such as the bed, TV and clocks have to be assigned from outside.
 */
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class SkinnedMeshRenderer;
class Renderer;
class Camera;
}  // namespace engine

namespace rudire {

class DoorScript;
class LightswitchScript;
class LightScript;
class TriggerAreaScript;
class StandPoint;
class TimeScript;
class GiftScript;

// One guest room: its props, the oddity it shows and the gift it holds.
class RoomScript : public engine::Cloneable<RoomScript> {
public:
    // Index of the door sign to show, counted from 0; -1 means not set and is logged at start.
    int RoomIndexNo = -1;
    // Chooses the oddity. This class acts on 0, 1, 5 and 6, and other values leave its own effects
    // idle.
    int RoomEffectNo = -1;
    engine::Ref<DoorScript> MainDoor;
    engine::Ref<DoorScript> BathroomDoor;
    engine::Ref<LightswitchScript> RoomSwitch;
    // Number signs only, once Start has dropped the first three transforms of the door.
    std::vector<engine::Ref<engine::Transform>> DoorNumbers;
    engine::Ref<engine::SkinnedMeshRenderer> TheBed;
    engine::Ref<engine::SkinnedMeshRenderer> TheBlinds;
    engine::Ref<engine::Transform> TheChairs;
    engine::Ref<engine::Transform> TheCandle;
    engine::Ref<engine::Transform> TheClock;
    engine::Ref<engine::Transform> TheBrokenGlass;
    engine::Ref<engine::GameObject> TheTV;
    engine::Ref<engine::GameObject> TheMicrowave;
    engine::Ref<engine::GameObject> TheBox;
    engine::Ref<engine::Transform> TheOranges;
    engine::Ref<engine::Transform> TheBread;
    engine::Ref<engine::Transform> PotentialGiftLocations;
    engine::Ref<engine::Renderer> TVRend;
    // Last static picture chosen; -1 until the first draw.
    int TVStaticIndexNo = -1;
    // Either display may be null, and Update then skips it.
    engine::Ref<engine::GameObject> DigitalDisplayTxt;
    engine::Ref<engine::GameObject> MicrowaveDisplayTxt;
    engine::Vector3 DigitalDisplayOffset{0, 0, 0};
    engine::Vector3 MicrowaveDisplayOffset{0, 0, 0};
    engine::Ref<TimeScript> DigitalTime;
    engine::Ref<TimeScript> MicrowaveTime;
    engine::Ref<engine::GameObject> ActiveGift;
    engine::Ref<GiftScript> ActiveGS;
    engine::Ref<StandPoint> RudirePoint;
    engine::Ref<StandPoint> EntityPoint;
    std::vector<engine::Ref<TriggerAreaScript>> AllTAS;
    // Without this area the room light is left alone, and without BathroomTAS so are the bathroom
    // light and camera.
    engine::Ref<TriggerAreaScript> RoomTAS;
    engine::Ref<TriggerAreaScript> BathroomTAS;
    // Without a hiding area the intruder never appears in this room.
    engine::Ref<TriggerAreaScript> DaduzoTAS;
    engine::Ref<LightScript> RoomLight;
    engine::Ref<LightScript> BathroomLight;
    // Goes false when the hiding sequence starts, which limits it to one run.
    bool CanSpawnDaduzo = true;
    // Set while the hiding figure exists; clearing it early makes the sequence skip the hide
    // animation or the removal.
    engine::Ref<engine::GameObject> ActiveHidingDaduzo;
    // May be null, in which case MirrorOff does nothing.
    engine::Ref<engine::Camera> RenderTextureCamera;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    // At lights out every mirror but the broken one goes dark.
    void MirrorOff();

protected:
    engine::Sequence MakeSequence(std::string_view name) override;

private:
    engine::Sequence ClocksFlashing();
    engine::Sequence DaduzoHideWait();

    void ShowDoorNumber();
    void SortAreas();
    void SortLights();
    void FadeRoomLight(bool lightsOut);
    void SwitchBathroom(bool lightsOut);
    void WatchForHiding();
    void ChangeStatic();
};

}  // namespace rudire
