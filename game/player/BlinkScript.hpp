#pragma once
#include <string_view>

#include "engine/core/Component.hpp"

namespace engine {
class SkinnedMeshRenderer;
}

namespace rudire {

// Rudire's eyelids: blinks at random intervals, and the sleeping face while she dozes.
class BlinkScript final : public engine::Cloneable<BlinkScript> {
public:
    engine::Ref<engine::SkinnedMeshRenderer> SMR;
    engine::Ref<engine::SkinnedMeshRenderer> Bonnet;
    float BlinkTimerMul = 1;
    float BlinkSpeedMul = 1;
    float ActiveWeight = 0;
    bool Blinking = false;
    bool CanBlink = true;
    bool Asleep = false;

    void OnEnable() override;
    void LateUpdate() override;

protected:
    engine::Sequence MakeSequence(std::string_view name) override;

private:
    engine::Sequence BlinkController();
};

}  // namespace rudire
