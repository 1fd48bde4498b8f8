#pragma once
// Simple CPU particles for hits, sparks and smoke: emitted from the object's position at `emissionRate` per
// second while playing, plus `burstCount` at once on each Play; each flies off at `startSpeed` within
// `coneAngle` degrees of the object's up axis (180: every way), falls with gravityModifier × 9.81, and dies
// after `startLifetime` seconds. Particles live in world space and advance in scaled game time, so a paused
// game freezes them. Drawn as small camera-facing quads. With `playOnAwake` the system plays from Awake, but
// its first burst waits for the first update, so whoever made it can still set `burstCount`.
#include <cstdint>
#include <random>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class ParticleSystem : public Component {
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
    };

    float emissionRate = 10;
    int burstCount = 0;
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.2f;
    glm::vec4 startColor{1, 1, 1, 1};
    float gravityModifier = 0;
    float coneAngle = 25;
    /// How long one play emits; with `loop` it starts over instead of ending.
    float duration = 1;
    bool loop = true;
    bool playOnAwake = true;
    /// Emission stops adding particles beyond this many alive.
    int maxParticles = 1000;
    /// 0..31: drawn by the cameras whose culling mask holds this bit.
    int layer = 0;

    void Play();
    /// Stops emitting; the particles already out live their life.
    void Stop();
    /// Removes every live particle.
    void Clear();
    /// True from Play until Stop, or until a play that does not loop has run its duration.
    bool isPlaying() const { return playing_; }
    /// Emitting stopped and no particle left.
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    /// Moves the system on by `seconds` of game time (Update does this with the frame's scaled delta).
    void Simulate(float seconds);

    void Awake() override;
    void Update() override;

    static void RegisterMethods(MethodTable& t);

private:
    void Emit(int count);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool burstPending_ = false; // played on awake: the burst comes with the first update
    float playTime_ = 0;
    float emitDebt_ = 0;
    std::minstd_rand random_{12345u}; // its own generator, so effects never shift the game's random sequence
};

} // namespace engine
