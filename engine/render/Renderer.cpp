#include "engine/render/Renderer.h"

namespace engine {

// A copy draws with what the original draws with, but never shares the original's private material: its
// own changes take a copy of their own.
Renderer::Renderer(const Renderer& other)
    : Component(other), layer(other.layer), material_(other.material_) {}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

Material& Renderer::material() {
    if (!ownsMaterial_ || !material_) {
        material_ = std::make_shared<Material>(material_ ? material_->Instance() : Material{});
        ownsMaterial_ = true;
    }
    return *material_;
}

} // namespace engine
