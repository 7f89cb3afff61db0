#include "game/world/LightScript.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/Light.hpp"

namespace rudire {

namespace {
// Every room light shines at this, whatever the scene gave it.
constexpr float kRoomLightIntensity = 3.5f;
constexpr float kRampPerSecond = 10;
constexpr float kOffThreshold = 0.05f;
}  // namespace

void LightScript::Start() {
    thisLight = GetComponent<engine::Light>();
    DefaultIntensity = BathroomLight ? thisLight->intensity : kRoomLightIntensity;
}

void LightScript::LateUpdate() {
    engine::Light& light = *thisLight;
    if (LightActive) {
        light.SetEnabled(true);
    } else if (light.intensity < kOffThreshold && light.enabled()) {
        light.intensity = 0;
        light.SetEnabled(false);
    }
    const float target = LightActive ? DefaultIntensity : 0.0f;
    // Once per rendered frame, but measured in physics steps.
    light.intensity = engine::MoveTowards(light.intensity, target,
                                          engine::Time::fixedDeltaTime() * kRampPerSecond);
}

}  // namespace rudire
