#pragma once
#include "engine/core/Component.hpp"
#include "engine/ui/Widgets.hpp"

namespace rudire {

// A settings slider bound to one of the hub's settings: 0 the mouse sensitivity, 1 the sound
// volume, 2 the ambiance volume; any other ID binds to nothing.
class MouseSensitivitySlider final : public engine::Cloneable<MouseSensitivitySlider> {
public:
    engine::Ref<engine::Slider> thisSilder;
    int SliderID = 0;
    bool StartingWait = true;

    // Bound to the slider's value change.
    void EditMS();

    void OnEnable() override;
};

}  // namespace rudire
