#pragma once
#include "engine/core/Component.hpp"

namespace rudire {

// The scene director: title screen, skip key and the night's cutscenes. Registers itself on the
// hub at start.
class SceneControl : public engine::Cloneable<SceneControl> {
public:
    int IncorrectRoomNo = -1;
    bool ShowSkipPrompt = false;

    void Start() override;
};

}  // namespace rudire
