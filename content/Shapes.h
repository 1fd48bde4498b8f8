#pragma once
// Plain coloured shapes, the building blocks of every scene's look.
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
} // namespace engine

namespace content {

/// An object drawn as one of the procedural meshes ("box", "sphere", "cylinder", "capsule", "cone", "quad")
/// in a flat colour of its own.
engine::GameObject* MakeShape(const std::string& name, const std::string& mesh, glm::vec4 color,
                              glm::vec3 position, glm::vec3 scale, engine::Transform* parent = nullptr);

/// Draws `go` as `mesh` in `color`, with a material of its own named after the object.
engine::MeshRenderer* AddShapeRenderer(engine::GameObject& go, const std::string& mesh, glm::vec4 color);

} // namespace content
