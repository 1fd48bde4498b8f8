#pragma once
// Base of the renderers of meshes. "enabled" (the component flag) shows or hides what it draws. It holds
// the material in use; material() gives the renderer a private copy first, so changing one renderer's colour
// (a fade, say) never changes the others that share the material. Its layer picks the cameras that draw it.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other);

    /// The material in use: the shared one, or this renderer's own copy once material() has made it.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    /// Puts `material` in use as is; a later material() copies it again.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own material, copied from the one in use on first access (a default one when there
    /// is none); changes to it show on this renderer only.
    Material& material();
    /// Swaps the material in use (a hit flash, say). Like SetSharedMaterial: the material is not copied
    /// now, and a later material() takes a private copy of it.
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    /// True once material() has given this renderer its own copy.
    bool hasOwnMaterial() const { return ownsMaterial_; }

    /// 0..31: drawn by the cameras whose culling mask holds this bit. Other values are drawn by none.
    int layer = 0;

private:
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
};

/// Draws a mesh with the renderer's material; `mesh` names the shape until meshes are real assets.
class MeshRenderer : public Renderer {
public:
    std::string mesh;
};

} // namespace engine
