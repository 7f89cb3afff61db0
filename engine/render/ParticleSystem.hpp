#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"

namespace engine {

// One live particle, in world space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float size;
    Color color;
    float age;
    float lifetime;
};

// Emits particles from its object's position, upward in its own axes within a cone, and moves
// them each late step in scaled time; the renderer draws particles(). Each Play seeds the
// system's own generator from the engine's, so a night's seed fixes every particle while the
// emission itself leaves the game's random sequence alone.
class ParticleSystem final : public Cloneable<ParticleSystem> {
public:
    // Particles per second while playing.
    float emissionRate = 10;
    float startLifetime = 2;
    float startSpeed = 1;
    float startSize = 0.1f;
    Color startColor = Color::White();
    // Half-angle in degrees around the object's up axis.
    float coneAngle = 25;
    int maxParticles = 100;
    // Plays whenever the object is enabled, as a scene-placed emitter usually should.
    bool playOnAwake = true;

    void Play();
    // Ends the emission; particles already out live to the end of their lifetime.
    void Stop();
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Age(float dt);
    void Emit(float dt);
    Particle Spawn();

    bool playing_ = false;
    // Whole particles are emitted; the fraction waits for the next frame.
    double pending_ = 0;
    RandomGenerator random_;
    std::vector<Particle> particles_;
};

}  // namespace engine
