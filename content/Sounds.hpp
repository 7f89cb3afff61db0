#pragma once
// The sound bank's clips, synthesized at load: no recordings ship with the game.
#include <functional>
#include <map>
#include <string>

#include "engine/audio/Audio.hpp"

namespace rudire {
class TrackPlayerScript;
}

namespace rudire::content {

constexpr int kSoundRate = 22050;

// Clips by the sound bank's field names.
using SoundBank = std::map<std::string, engine::AudioClipPtr, std::less<>>;

// Every clip of the sound bank, mono at kSoundRate; the same samples on every call.
SoundBank MakeSounds();
// Puts each clip into the sound bank field of its name.
void AssignSounds(TrackPlayerScript& bank, const SoundBank& sounds);

}  // namespace rudire::content
