#include "game/ui/DialogControl.hpp"

// Stub bodies; the dialogue box is being written.
namespace rudire {
void DialogControl::StartNextLine() {}
void DialogControl::ActiveTextCheck() {}
void DialogControl::ClearDialog() {}
void DialogControl::DialogOptionsReset() {}
void DialogControl::DisplayDialogOptions() {}
void DialogControl::ScreenOut() {}
void DialogControl::QBRepaint() {}
void DialogControl::ToggleFullscreen() {}
void DialogControl::Start() {}
void DialogControl::Update() {}
void DialogControl::FixedUpdate() {}
engine::Sequence DialogControl::MakeSequence(std::string_view) { return {}; }
}  // namespace rudire
