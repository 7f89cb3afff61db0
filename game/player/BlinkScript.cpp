/*
 * Animates the eyelids in two halves: a sequence switches Blinking on and off at random times, and
 * LateUpdate eases the lid weight towards that state. While Asleep is set, fixed sleeping shapes
 * take over and the easing stands still.
 */
#include "game/player/BlinkScript.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/core/MainControl.hpp"

namespace rudire {

namespace {

constexpr int kEyelidsShape = 0;
constexpr int kSleepingFaceShape = 1;
// An index into the bonnet's own mesh, so it may equal kEyelidsShape.
constexpr int kBonnetSleepingShape = 0;
constexpr float kFullWeight = 100;
constexpr float kClosedFor = 0.35f;
constexpr float kLongestWaitFactor = 3;
constexpr float kEyelidRate = 11;

void ReapplyMesh(engine::SkinnedMeshRenderer& renderer) {
    renderer.SetSharedMesh(renderer.sharedMesh());
}

}  // namespace

void BlinkScript::OnEnable() {
    SMR = GetComponent<engine::SkinnedMeshRenderer>();
    ReapplyMesh(*SMR);
    ReapplyMesh(*Bonnet);
    // CanBlink is read only here; clearing it later does not stop a running sequence.
    if (CanBlink) StartSequence("BlinkController");
}

void BlinkScript::LateUpdate() {
    if (Asleep) {
        // The sleeping shapes are still set on the frame that wakes her.
        if (MainControl::MCtrl->PlayerControl) Asleep = false;
        SMR->SetBlendShapeWeight(kSleepingFaceShape, kFullWeight);
        Bonnet->SetBlendShapeWeight(kBonnetSleepingShape, kFullWeight);
        return;
    }
    // Once per rendered frame, yet timed by the physics step; opening follows the blink speed.
    float f = engine::Time::fixedDeltaTime() * kEyelidRate;
    if (!Blinking) f *= BlinkSpeedMul;
    const float target = Blinking ? kFullWeight : 0;
    // Covers a fraction of the remaining gap: with f at 0.22 the weight goes 0, 22, 39.16. The
    // clamp prevents overshoot.
    ActiveWeight += (target - ActiveWeight) * engine::Clamp01(f);
    SMR->SetBlendShapeWeight(kEyelidsShape, ActiveWeight);
}

engine::Sequence BlinkScript::MakeSequence(std::string_view name) {
    if (name == "BlinkController") return BlinkController();
    return {};
}

engine::Sequence BlinkScript::BlinkController() {
    const float r = engine::Random::Range(BlinkTimerMul, BlinkTimerMul * kLongestWaitFactor);
    co_await engine::Seconds{r * BlinkSpeedMul};
    Blinking = true;
    // A BlinkSpeedMul of 2 halves the closed time to 0.175 seconds.
    co_await engine::Seconds{kClosedFor / BlinkSpeedMul};
    Blinking = false;
    StartSequence("BlinkController");
}

}  // namespace rudire
