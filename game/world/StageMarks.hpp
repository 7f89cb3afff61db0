#pragma once
// The marks the night's cutscenes put Rudire and the intruder on, in world coordinates. The
// house is built around them, so a mark moved here moves the scene and its walls together.
#include "engine/core/Math.hpp"

namespace rudire::house {

// Rudire's armchair in the sitting room, facing yaw 0, up the hallway.
inline constexpr engine::Vector3 kRudireChair{0, 0, -35.144f};
// Where she lands when she falls from it.
inline constexpr engine::Vector3 kBesideTheChair{1.45f, 0, -35.144f};
// Just outside her bedroom door, where she comes out of it.
inline constexpr engine::Vector3 kBedroomDoorStep{3.756342f, 0, -33.38324f};
// The foot of the hallway, where she stands and calls up the house.
inline constexpr engine::Vector3 kFootOfHallway{0.929f, 0, -32.047f};
// Behind her there: where the first gift is set down, under the spot the arm reaches.
inline constexpr engine::Vector3 kFirstGiftSpot{1.056f, 0, -34.252f};
inline constexpr engine::Vector3 kArmReach{kFirstGiftSpot.x, 1.55f, kFirstGiftSpot.z};
inline constexpr engine::Vector3 kBeforeTheCloset{6.044f, 0, -32.41f};
inline constexpr engine::Vector3 kInsideTheCloset{10.593f, 0, -32.3767f};
inline constexpr engine::Vector3 kOutOfTheCloset{7.302f, 0, -32.3767f};
// Face to face under the sitting room's light, for the intruder's story.
inline constexpr engine::Vector3 kRudireInTheLight{-0.617f, 0, -32.41f};
inline constexpr engine::Vector3 kIntruderInTheLight{1.261f, 0, -32.3767f};
inline constexpr engine::Vector3 kUpTheHallway{0.05213603f, 0, -6.603832f};
inline constexpr engine::Vector3 kBedside{1.570267f, 0, -41.90445f};
// Where Rudire is put back when she leaves the floor.
inline constexpr engine::Vector3 kRecoveryPoint{0, 0, 15.705f};
// Inside the front door, on the hallway floor.
inline constexpr engine::Vector3 kFrontDoorArea{0.3f, 0, 19.4f};
// The porch outside the front door lies lower than the floor; the intruder peeks in from it and
// steps through.
inline constexpr float kPorchLevel = -0.586f;
inline constexpr engine::Vector3 kFrontDoorPeek{0, kPorchLevel, 21.147f};
inline constexpr engine::Vector3 kThroughTheFrontDoor{0.675f, kPorchLevel, 20.549f};
// The front door's hinge turns from rest to this yaw to swing the door inward.
inline constexpr float kFrontDoorOpenYaw = 216.5f;
inline constexpr int kGuestRooms = 11;

}  // namespace rudire::house
