#pragma once
// Builders the templates share (the building and the enemies): objects placed in their parent's frame,
// coloured shapes, world-space canvases with their bars, particle effects and feedback players, so every
// template is put together from the same pieces.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/platform/FeedbackPlayer.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Slider;
class Transform;
} // namespace engine

namespace content {

/// An empty object placed in its parent's frame.
engine::GameObject* Group(const std::string& name, engine::Transform* parent, glm::vec3 local = glm::vec3(0),
                          glm::vec3 euler = glm::vec3(0));

/// A shape (see MakeShape) placed in its parent's frame, where MakeShape places in world space.
engine::GameObject* Part(const std::string& name, const std::string& mesh, glm::vec4 color, glm::vec3 local,
                         glm::vec3 scale, engine::Transform* parent, glm::vec3 euler = glm::vec3(0));

/// A world-space canvas of `size` canvas units, 0.01 world units each.
engine::GameObject* WorldCanvas(const std::string& name, engine::Transform* parent, glm::vec3 local,
                                glm::vec2 size, glm::vec3 euler = glm::vec3(0));

/// Makes `go` (a UI object of `size`) a bar: a dark "Background" and a "Fill" of `fillColor` stretched over
/// it, both drawn in `sprite` and letting taps through.
engine::Slider* AddBar(engine::GameObject& go, glm::vec2 size, glm::vec4 fillColor,
                       const std::string& sprite);

/// A health bar: a world-space canvas "HealthBar" holding a full "HealthSlider" over 0..1, hidden until a
/// hit shows it. The canvas is the slider's parent.
engine::Slider* MakeHealthBar(engine::Transform* parent, glm::vec3 local, glm::vec3 euler, glm::vec2 size,
                              glm::vec4 fillColor, const std::string& sprite);

/// How a particle effect emits: particles a second, their lifetime, speed and size, the cone's half angle.
struct Emission {
    float rate;
    float lifetime;
    float speed;
    float size;
    float cone;
};

/// A particle system on `go` emitting `emission` in `color`.
engine::ParticleSystem* AddEmitter(engine::GameObject& go, const Emission& emission, glm::vec4 color);

/// A particle effect on an object of its own, switched off until the game plays it.
engine::ParticleSystem* MakeEffect(const std::string& name, engine::Transform* parent, glm::vec3 local,
                                   glm::vec3 euler, const Emission& emission, glm::vec4 color);

/// A feedback player on an object of its own: `feedback` of `kind`, lasting `duration` seconds.
engine::FeedbackPlayer* MakeFeedback(const std::string& name, engine::Transform* parent, glm::vec3 local,
                                     const std::string& feedback, engine::FeedbackKind kind, float duration);

} // namespace content
