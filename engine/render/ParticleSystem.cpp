/*
 * Each LateUpdate ages and moves the live particles, drops the expired ones and only then emits,
 * so a new particle starts the frame at age 0 on the emitter. Ageing runs whether or not the
 * system is playing.
 */
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"

namespace engine {

namespace {
// Rates and frame times are floats; without slack, 30 per second at 60 frames would fall one
// particle short after a second.
constexpr double kEmitSlack = 1e-6;
}  // namespace

void ParticleSystem::Play() {
    // Calling this while already playing keeps the current seed and the pending fraction.
    if (playing_) return;
    playing_ = true;
    pending_ = 0;
    random_.Seed(Engine::Current().random().NextU32());
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::LateUpdate() {
    const float dt = Time::deltaTime();
    Age(dt);
    if (playing_) Emit(dt);
}

void ParticleSystem::Age(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Emit(float dt) {
    // At 30 per second and a dt of 1/60 this adds 0.5, so every second frame emits one.
    pending_ += static_cast<double>(emissionRate) * dt;
    while (pending_ + kEmitSlack >= 1) {
        pending_ -= 1;
        // At the cap the particle is skipped but its share is still used up, so no burst follows
        // once room appears.
        if (particleCount() < maxParticles) particles_.push_back(Spawn());
    }
}

Particle ParticleSystem::Spawn() {
    const float tilt = glm::radians(random_.Range(0.0f, coneAngle));
    const float turn = glm::radians(random_.Range(0.0f, 360.0f));
    const Vector3 local(std::sin(tilt) * std::cos(turn), std::cos(tilt),
                        std::sin(tilt) * std::sin(turn));
    const Vector3 direction = transform().TransformDirection(local);
    return {transform().position(), direction * startSpeed, startSize, startColor, 0,
            startLifetime};
}

}  // namespace engine
