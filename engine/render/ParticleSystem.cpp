/*
 * Emits, moves and retires particles on the CPU. Update passes the frame's time to Simulate, which
 * releases a pending burst, ages and moves the live particles, and then turns the emission rate
 * into whole particles for Emit. Stopping ends emission only, as the particles left go on being
 * simulated.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void ParticleSystem::RegisterMethods(MethodTable& t) {
    t.Add<ParticleSystem, &ParticleSystem::Play>("Play");
    t.Add<ParticleSystem, &ParticleSystem::Stop>("Stop");
    t.Add<ParticleSystem, &ParticleSystem::Clear>("Clear");
}

void ParticleSystem::Awake() {
    if (!playOnAwake) return;
    playing_ = true;
    playTime_ = 0;
    emitDebt_ = 0;
    burstPending_ = true;
}

void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0;
    emitDebt_ = 0;
    burstPending_ = false;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    playing_ = false;
    burstPending_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Update() { Simulate(static_cast<float>(Time::deltaTime())); }

void ParticleSystem::Simulate(float seconds) {
    if (burstPending_) {
        // Cleared before emitting, so the burst held back by Awake comes out once, even when the
        // step is zero.
        burstPending_ = false;
        Emit(burstCount);
    }
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(seconds > 0)) return;
    const glm::vec3 gravity(0, -9.81f * gravityModifier, 0);
    for (Particle& p : particles_) {
        p.age += seconds;
        // Velocity changes before position, so a step already moves by the new speed.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    float emitFor = seconds;
    playTime_ += seconds;
    if (!loop && playTime_ >= duration) {
        // Only the part of the step before the end emits: from 0.9 with a step of 0.25 and
        // duration 1, playTime_ is 1.15 and emitFor is 0.1.
        emitFor = std::max(0.0f, seconds - (playTime_ - duration));
        playing_ = false;
    } else if (loop && duration > 0 && playTime_ >= duration) {
        playTime_ = std::fmod(playTime_, duration);
    }
    // Never more owed than the system can hold: a huge rate must not overflow the count.
    emitDebt_ = std::min(emitDebt_ + std::max(0.0f, emissionRate) * emitFor,
                         static_cast<float>(std::max(0, maxParticles)));
    // The fraction stays owed to later steps. At 10 per second and 60 steps per second each step
    // adds about 0.17, so a particle appears roughly every sixth step.
    const int count = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(count);
    Emit(count);
}

void ParticleSystem::Emit(int count) {
    count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
    if (count <= 0) return;
    Transform* t = transform();
    const glm::vec3 origin = t ? t->position() : glm::vec3(0);
    const glm::quat rotation = t ? t->rotation() : glm::quat(1, 0, 0, 0);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float maxAngle = std::clamp(coneAngle, 0.0f, 180.0f) * 3.14159265f / 180.0f;
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap of the cone around local +Y.
        const float cosTheta = 1 - unit(random_) * (1 - std::cos(maxAngle));
        const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        const float phi = unit(random_) * 6.2831853f;
        const glm::vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        // The lifetime floor keeps age divided by lifetime finite when the particles are faded.
        particles_.push_back({origin, rotation * local * startSpeed, 0.0f, std::max(startLifetime, 1e-4f)});
    }
}

} // namespace engine
