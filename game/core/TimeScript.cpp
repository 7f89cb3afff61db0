#include "game/core/TimeScript.hpp"

// Stub bodies; the clock displays are being written.
namespace rudire {
void TimeScript::Awake() {}
void TimeScript::Update() {}
}  // namespace rudire
