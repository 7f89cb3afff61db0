#include "game/world/TrackPlayerScript.hpp"

// Stub bodies; the sound bank is being written.
namespace rudire {
void TrackPlayerScript::PlayEffect(const engine::AudioClipPtr&, float) {}
void TrackPlayerScript::PlayBeep(const engine::AudioClipPtr&) {}
void TrackPlayerScript::Start() {}
void TrackPlayerScript::FixedUpdate() {}
}  // namespace rudire
