#include "content/Sounds.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/SideBySide.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire::content {

namespace {

// Synth toolkit: buffers of samples at kSoundRate, shaped by curves over time in seconds.
using Buffer = std::vector<float>;
using Curve = std::function<float(float)>;

constexpr float kRate = static_cast<float>(kSoundRate);
// Start-up makes the sounds on this many threads at most; the machine is seldom ours alone.
constexpr unsigned kSynthThreads = 4;
constexpr float kPi = std::numbers::pi_v<float>;

size_t Samples(float seconds) {
    return static_cast<size_t>(std::lround(seconds * kRate));
}
float TimeOf(size_t i) {
    return static_cast<float>(i) / kRate;
}

Curve Steady(float value) {
    return [=](float) { return value; };
}
// Exponential slide over `over` seconds, then holds.
Curve Glide(float from, float to, float over) {
    return [=](float t) { return from * std::pow(to / from, std::min(t / over, 1.0f)); };
}
// A slow sine around the centre; depth is a fraction of it.
Curve Wobble(float centre, float depth, float rate) {
    return [=](float t) { return centre * (1 + depth * std::sin(2 * kPi * rate * t)); };
}
// Struck: a linear rise, then an exponential decay with the given time constant.
Curve Hit(float attack, float decay) {
    return [=](float t) { return t < attack ? t / attack : std::exp(-(t - attack) / decay); };
}
// Held: a linear rise, full, then a linear fall that reaches 0 at `length`.
Curve Swell(float attack, float release, float length) {
    return
        [=](float t) { return std::clamp(std::min(t / attack, (length - t) / release), 0.f, 1.f); };
}

enum class Wave { Sine, Saw, Pulse };

float WaveAt(Wave wave, float phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * kPi * phase);
        case Wave::Saw:
            return 2 * phase - 1;
        case Wave::Pulse:
            return std::pow(0.5f + 0.5f * std::cos(2 * kPi * phase), 64.0f);
    }
    return 0;
}

// An oscillator following a frequency curve in Hz.
Buffer Tone(float seconds, const Curve& frequency, Wave wave = Wave::Sine) {
    Buffer b(Samples(seconds));
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        b[i] = WaveAt(wave, phase);
        phase += frequency(TimeOf(i)) / kRate;
        phase -= std::floor(phase);
    }
    return b;
}

// White noise in -1..1; each use has its own seed, so every load gives the same samples.
Buffer Noise(float seconds, uint32_t seed) {
    engine::RandomGenerator random(seed);
    Buffer b(Samples(seconds));
    for (float& s : b)
        s = random.Range(-1.0f, 1.0f);
    return b;
}

Buffer Shape(Buffer b, const Curve& gain) {
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= gain(TimeOf(i));
    return b;
}

enum class Pass { Low, Band, High };

// Two-pole state-variable filter in trapezoidal form, stable up to the Nyquist frequency.
Buffer Filter(Buffer b, Pass pass, float cutoff, float q) {
    const float g = std::tan(kPi * cutoff / kRate);
    const float k = 1 / q;
    const float a1 = 1 / (1 + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    float ic1 = 0;
    float ic2 = 0;
    for (float& s : b) {
        const float v3 = s - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        s = pass == Pass::Low ? v2 : pass == Pass::Band ? v1 : s - k * v1 - v2;
    }
    return b;
}

// Adds `other` at a gain from `at` seconds on, growing the buffer as needed.
Buffer Mix(Buffer b, const Buffer& other, float gain = 1, float at = 0) {
    const size_t start = Samples(at);
    b.resize(std::max(b.size(), start + other.size()));
    for (size_t i = 0; i < other.size(); ++i)
        b[start + i] += gain * other[i];
    return b;
}

struct At {
    float time;
    float gain;
};

Buffer Repeat(const Buffer& sound, std::initializer_list<At> times) {
    Buffer b;
    for (const At& at : times)
        b = Mix(std::move(b), sound, at.gain, at.time);
    return b;
}

Buffer Normalize(Buffer b, float peak) {
    float top = 0;
    for (float s : b)
        top = std::max(top, std::abs(s));
    if (top > 0) {
        for (float& s : b)
            s *= peak / top;
    }
    return b;
}

// Ramps at both ends, so a one-shot starts and stops without a click.
Buffer OneShot(Buffer b, float peak) {
    const size_t in = std::min(Samples(0.002f), b.size());
    const size_t out = std::min(Samples(0.02f), b.size());
    for (size_t i = 0; i < in; ++i)
        b[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / out;
    return Normalize(std::move(b), peak);
}

// Folds the last `overlap` seconds over the start, so the end runs on into the beginning.
// Equal-power weights, since what is folded is noise and uncorrelated with the start.
Buffer Loop(Buffer b, float overlap) {
    const size_t n = Samples(overlap);
    const size_t length = b.size() - n;
    for (size_t i = 0; i < n; ++i) {
        const float w = kPi / 2 * static_cast<float>(i) / static_cast<float>(n);
        b[i] = b[i] * std::sin(w) + b[length + i] * std::cos(w);
    }
    b.resize(length);
    return b;
}

// Building blocks, each at peak 1 so recipes mix them by plain gains.

// A soft mass meeting the floor: a falling low sine under muffled noise.
Buffer Thud(float pitch, float decay, uint32_t seed) {
    const float length = decay * 8;
    Buffer body = Shape(Tone(length, Glide(pitch, pitch * 0.6f, decay * 3)), Hit(0.003f, decay));
    Buffer dull = Normalize(Filter(Noise(length, seed), Pass::Low, pitch * 3, 0.7f), 1);
    return Normalize(Mix(std::move(body), Shape(std::move(dull), Hit(0.001f, decay * 0.6f)), 0.5f),
                     1);
}

// Wood, a latch or a cane struck: noise ringing briefly around the pitch.
Buffer Knock(float pitch, float decay, uint32_t seed) {
    const float length = decay * 8;
    Buffer ring = Normalize(Filter(Noise(length, seed), Pass::Band, pitch, 4), 1);
    ring = Mix(std::move(ring), Tone(length, Steady(pitch)), 0.5f);
    return Normalize(Shape(std::move(ring), Hit(0.0005f, decay)), 1);
}

// A hinge or floorboard: stick-slip pulses at a wavering rate, ringing at two resonances.
Buffer Creak(float seconds, float rate, float pitch) {
    const Buffer pulses = Tone(seconds, Wobble(rate, 0.35f, 2.3f), Wave::Pulse);
    Buffer wood = Normalize(Filter(pulses, Pass::Band, pitch, 12), 1);
    wood = Mix(std::move(wood), Normalize(Filter(pulses, Pass::Band, pitch * 2.3f, 9), 1), 0.5f);
    return Normalize(Shape(std::move(wood), Swell(0.08f, 0.25f, seconds)), 1);
}

// Paper handled: bright noise in irregular crackles.
Buffer Rustle(float seconds, uint32_t seed) {
    Buffer paper = Normalize(Filter(Noise(seconds, seed), Pass::Band, 3200, 0.8f), 1);
    const Buffer grain = Normalize(Filter(Noise(seconds, seed + 1), Pass::Low, 30, 0.7f), 1);
    for (size_t i = 0; i < paper.size(); ++i)
        paper[i] *= std::pow(std::abs(grain[i]), 3.0f);
    return Normalize(Shape(std::move(paper), Swell(0.02f, 0.05f, seconds)), 1);
}

struct Partial {
    float ratio;
    float gain;
    float decayScale;
};

// Struck sines: a beep with a harmonic, a bell with inharmonic partials.
Buffer Chime(float pitch, float decay, std::span<const Partial> partials) {
    const float length = decay * 5;
    Buffer b;
    for (const Partial& p : partials) {
        b = Mix(std::move(b),
                Shape(Tone(length, Steady(pitch * p.ratio)), Hit(0.002f, decay * p.decayScale)),
                p.gain);
    }
    return Normalize(std::move(b), 1);
}
constexpr Partial kBeep[] = {{1, 1, 1}, {2, 0.2f, 0.7f}};
constexpr Partial kBell[] = {{1, 1, 1}, {2.76f, 0.35f, 0.5f}, {5.4f, 0.15f, 0.25f}};

// A rough low buzz: two detuned saws, darkened.
Buffer Buzz(float seconds, const Curve& pitch, float release) {
    const Curve detuned = [&](float t) { return pitch(t) * 1.03f; };
    Buffer b = Mix(Tone(seconds, pitch, Wave::Saw), Tone(seconds, detuned, Wave::Saw));
    b = Filter(std::move(b), Pass::Low, 700, 0.8f);
    return Normalize(Shape(std::move(b), Swell(0.01f, release, seconds)), 1);
}

// A dissonant chord struck hard and left to ring.
Buffer Stab(float seconds, std::initializer_list<float> pitches, float decay) {
    Buffer b;
    for (float p : pitches) {
        b = Mix(std::move(b), Tone(seconds, Glide(p, p * 0.97f, seconds), Wave::Saw));
    }
    b = Filter(std::move(b), Pass::Low, 1600, 0.9f);
    return Normalize(Shape(std::move(b), Hit(0.008f, decay)), 1);
}

// The ambiance loops. Their gain curves and tones repeat whole within a loop, so only the noise
// needs folding.
constexpr float kLoopSeconds = 4;
constexpr float kLoopOverlap = 0.5f;

Buffer NoiseBed(Pass pass, float cutoff, float q, uint32_t seed) {
    return Normalize(
        Loop(Filter(Noise(kLoopSeconds + kLoopOverlap, seed), pass, cutoff, q), kLoopOverlap), 1);
}

// Room tone, wind rising and falling once a loop, and a clock ticking once a second.
Buffer NightRoom() {
    Buffer b =
        Mix(NoiseBed(Pass::Low, 150, 0.7f, 41),
            Shape(NoiseBed(Pass::Band, 450, 1.2f, 42), Wobble(0.5f, 0.8f, 1 / kLoopSeconds)), 0.6f);
    b = Mix(std::move(b), Repeat(Knock(2600, 0.005f, 43), {{0.5f, 0.3f}, {2.5f, 0.3f}}));
    b = Mix(std::move(b), Repeat(Knock(2000, 0.005f, 44), {{1.5f, 0.3f}, {3.5f, 0.3f}}));
    // A bed under everything else: the quietest footstep stands well out of it.
    return Normalize(std::move(b), 0.056f);
}

// A low drone beating once a loop over a rumble and a slow draught.
Buffer DarkDrone() {
    Buffer b = Tone(kLoopSeconds, Steady(55));
    b = Mix(std::move(b), Tone(kLoopSeconds, Steady(55.25f)));
    b = Mix(std::move(b), Tone(kLoopSeconds, Steady(82.5f)), 0.4f);
    b = Mix(std::move(b), Tone(kLoopSeconds, Steady(110.5f)), 0.25f);
    b = Mix(Normalize(std::move(b), 1), NoiseBed(Pass::Low, 90, 0.8f, 51), 0.6f);
    b = Mix(std::move(b),
            Shape(NoiseBed(Pass::Band, 300, 2, 52), Wobble(0.5f, 0.9f, 1 / kLoopSeconds)), 0.3f);
    return Normalize(std::move(b), 0.1f);
}

struct Recipe {
    const char* name;
    engine::AudioClipPtr TrackPlayerScript::*field;
    Buffer (*make)();
};

const Recipe kRecipes[] = {
    {"NormalAmbiance", &TrackPlayerScript::NormalAmbiance, NightRoom},
    {"LightsOutAmbiance", &TrackPlayerScript::LightsOutAmbiance, DarkDrone},
    {"BoxOpen", &TrackPlayerScript::BoxOpen,
     [] {
         const Buffer pop = Shape(Tone(0.08f, Glide(700, 160, 0.03f)), Hit(0.001f, 0.012f));
         return OneShot(Mix(Rustle(0.45f, 1), pop, 0.9f, 0.4f), 0.85f);
     }},
    {"CaneHit", &TrackPlayerScript::CaneHit,
     [] {
         Buffer b = Mix(Knock(1100, 0.012f, 2), Knock(2300, 0.004f, 3), 0.5f);
         return OneShot(Mix(std::move(b), Thud(120, 0.03f, 4), 0.6f), 0.95f);
     }},
    {"Drop", &TrackPlayerScript::Drop,
     [] {
         const Buffer hit = Mix(Knock(700, 0.02f, 5), Thud(140, 0.03f, 6), 0.8f);
         return OneShot(Repeat(hit, {{0, 1}, {0.16f, 0.55f}, {0.27f, 0.3f}, {0.34f, 0.15f}}), 0.9f);
     }},
    {"IntroNoises1", &TrackPlayerScript::IntroNoises1,
     [] {
         const Buffer clatter = Repeat(Knock(900, 0.015f, 7),
                                       {{0, 0.7f}, {0.12f, 0.5f}, {0.2f, 0.35f}, {0.26f, 0.2f}});
         return OneShot(Mix(clatter, Thud(55, 0.12f, 8), 1, 0.05f), 0.95f);
     }},
    {"IntroNoises2", &TrackPlayerScript::IntroNoises2,
     [] {
         const Buffer knocks =
             Repeat(Knock(600, 0.05f, 9), {{0.1f, 1}, {0.35f, 0.6f}, {0.6f, 0.8f}});
         // Full knocks: the intro also plays it at a tenth, from far off.
         return OneShot(Mix(Rustle(0.8f, 10), knocks, 1.2f), 1);
     }},
    {"IntroNoises3", &TrackPlayerScript::IntroNoises3,
     [] {
         const Buffer b = Mix(Creak(0.6f, 22, 380), Thud(50, 0.15f, 11), 1, 0.45f);
         // Heard through a ceiling.
         return OneShot(Filter(b, Pass::Low, 1200, 0.7f), 0.95f);
     }},
    {"RudireStep", &TrackPlayerScript::RudireStep,
     [] {
         // The heel's click carries the step on small speakers, which lose the thud.
         return OneShot(Mix(Thud(95, 0.035f, 12), Knock(1800, 0.006f, 13), 0.45f), 1);
     }},
    {"Menuing", &TrackPlayerScript::Menuing,
     [] { return OneShot(Chime(880, 0.03f, kBeep), 0.6f); }},
    {"Menuing2", &TrackPlayerScript::Menuing2,
     [] { return OneShot(Chime(1175, 0.03f, kBeep), 0.6f); }},
    {"DoorOpen", &TrackPlayerScript::DoorOpen,
     [] { return OneShot(Mix(Knock(1500, 0.006f, 14), Creak(0.9f, 34, 650), 0.8f, 0.05f), 0.8f); }},
    {"DoorClose", &TrackPlayerScript::DoorClose,
     [] {
         Buffer b = Mix(Thud(70, 0.08f, 15), Knock(1200, 0.01f, 16), 0.5f);
         // The latch catches just after the slab lands.
         return OneShot(Mix(std::move(b), Knock(2500, 0.004f, 17), 0.3f, 0.07f), 0.9f);
     }},
    {"WrongAnswer", &TrackPlayerScript::WrongAnswer,
     [] {
         return OneShot(Repeat(Buzz(0.22f, Steady(92), 0.05f), {{0, 1}, {0.28f, 1}}), 0.8f);
     }},
    {"IntroGiftPlace", &TrackPlayerScript::IntroGiftPlace,
     [] { return OneShot(Mix(Thud(160, 0.03f, 18), Rustle(0.15f, 19), 0.4f), 0.8f); }},
    {"CaughtSound", &TrackPlayerScript::CaughtSound,
     [] {
         const Buffer stab = Stab(1.8f, {220, 233.1f, 329.6f, 466.2f}, 0.45f);
         return OneShot(Mix(stab, Thud(45, 0.25f, 20), 0.8f), 0.95f);
     }},
    {"DaduzoStep", &TrackPlayerScript::DaduzoStep,
     [] { return OneShot(Mix(Thud(65, 0.07f, 21), Knock(900, 0.008f, 22), 0.3f), 0.9f); }},
    {"LightsOut1", &TrackPlayerScript::LightsOut1,
     [] { return OneShot(Buzz(1.5f, Glide(60, 20, 1.4f), 1.3f), 0.8f); }},
    {"LightsOut2", &TrackPlayerScript::LightsOut2,
     [] {
         const Buffer clunk = Mix(Thud(60, 0.06f, 23), Knock(800, 0.01f, 24), 0.6f);
         const Buffer sparks =
             Repeat(Knock(3000, 0.002f, 25),
                    {{0.06f, 0.5f}, {0.11f, 0.3f}, {0.19f, 0.35f}, {0.24f, 0.15f}, {0.31f, 0.1f}});
         return OneShot(Mix(clunk, sparks), 0.9f);
     }},
    {"NewPickup", &TrackPlayerScript::NewPickup,
     [] {
         return OneShot(Mix(Chime(880, 0.22f, kBell), Chime(1318.5f, 0.3f, kBell), 1, 0.09f), 0.7f);
     }},
};

}  // namespace

// The recipes share nothing, so a few threads make them side by side; the samples are the same
// whatever order they finish in.
SoundBank MakeSounds() {
    constexpr size_t kCount = std::size(kRecipes);
    std::array<Buffer, kCount> made;
    engine::SideBySide(kCount, kSynthThreads, [&made](size_t i) { made[i] = kRecipes[i].make(); });
    SoundBank bank;
    for (size_t i = 0; i < kCount; ++i) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = kRecipes[i].name;
        clip->sampleRate = kSoundRate;
        clip->channels = 1;
        clip->samples = std::move(made[i]);
        bank.emplace(kRecipes[i].name, std::move(clip));
    }
    return bank;
}

void AssignSounds(TrackPlayerScript& bank, const SoundBank& sounds) {
    for (const Recipe& recipe : kRecipes)
        bank.*recipe.field = sounds.at(recipe.name);
}

}  // namespace rudire::content
