/*
 * Builds plain coloured objects: one function makes and places a new object, then passes it to the
 * other, which gives an object a mesh renderer with a fresh material.
 */
#include "content/Shapes.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace content {

engine::GameObject* MakeShape(const std::string& name, const std::string& mesh, glm::vec4 color,
                              glm::vec3 position, glm::vec3 scale, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    // The position is in world space but the scale is relative to the parent, so a scaled parent
    // still stretches the shape.
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    AddShapeRenderer(*go, mesh, color);
    return go;
}

engine::MeshRenderer* AddShapeRenderer(engine::GameObject& go, const std::string& mesh, glm::vec4 color) {
    auto* renderer = go.AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    auto material = std::make_shared<engine::Material>();
    material->name = go.name();
    material->color = color;
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

} // namespace content
