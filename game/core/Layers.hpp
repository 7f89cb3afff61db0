#pragma once
// The layers the game gives meaning to; the player's rays and the clock displays read them.
namespace rudire::layers {

// Opened gifts, which the rays pass through, and microwave clock displays.
inline constexpr int kPassedOver = 1;
inline constexpr int kRudire = 6;
// Doors, gift boxes and the closet: what the aiming dot turns red for.
inline constexpr int kInteractable = 7;
// Props that hide the dot but not the click.
inline constexpr int kClickThrough = 8;
inline constexpr int kTriggers = 9;

}  // namespace rudire::layers
