#pragma once
// The puzzle's facts, shared by the rooms, the gifts, the clue chain and the player: the oddities
// a room can show, the hint that names each, and the places in the night where the story turns.
#include <array>

namespace rudire::puzzle {

// Room effects; the hint of each has the same number, and the closing hint comes after them.
enum Effect : int {
    UnmadeBed,
    OpenBlinds,
    MissingChairs,
    LitCandle,
    FlashingClocks,
    BrokenMirror,
    TvStatic,
    MissingMicrowave,
    SecondBox,
    Oranges,
    Bread,
    EffectCount,
};
inline constexpr int kClosingHint = EffectCount;

inline constexpr std::array<const char*, kClosingHint + 1> kHints{
    "I remain unmade...",      "It's dark outside...",
    "Eight missing legs...",   "Burn it at both ends...",
    "Losing track of time...", "Seven years of bad luck...",
    "Lost Signal...",          "Unheated food...",
    "A second box...",         "Vitamin C...",
    "The best thing since...", "Open the closet.",
};
// The last gift's note, pointing to the ending.
inline constexpr const char* kClosingText = kHints[kClosingHint];

// Milestones, by the count of right room gifts opened before the one being opened, which is also
// that gift's place in the clue order.
// The seventh puts the lights out and takes the candle with it, so the candle's room is the
// seventh in the order.
inline constexpr int kLightsOutGift = 6;
inline constexpr int kCandlePlace = kLightsOutGift;
// The intruder hides in the mirror room, the tenth; it can be the target only once the lights
// are out.
inline constexpr int kMirrorPlace = 9;
inline constexpr int kHidingFrom = kLightsOutGift + 1;
// The eleventh and last stops the clock and points to the closet.
inline constexpr int kLastGift = EffectCount - 1;
// The closet opens on the ending once every room gift is open.
inline constexpr int kAllGiftsOpened = EffectCount;

}  // namespace rudire::puzzle
