#include "game/core/MainControl.hpp"

// Stub bodies; the hub is being written.
namespace rudire {
engine::Ref<MainControl> MainControl::MCtrl;
void MainControl::Awake() {}
void MainControl::Update() {}
void MainControl::LateUpdate() {}
void MainControl::FixedUpdate() {}
engine::Sequence MainControl::MakeSequence(std::string_view) { return {}; }
}  // namespace rudire
