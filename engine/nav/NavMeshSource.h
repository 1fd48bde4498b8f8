#pragma once
// Marks an object for the navigation mesh build: a floor agents walk on, or an obstacle cut out of it. The
// shape is the object's collider bounds, or a box set here (in the object's own frame). Enabling,
// disabling or destroying a source has the mesh rebuilt at the end of the frame (or at the next navigation
// query, if that comes first); moving one does not (call NavMesh::Build after moving it).
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

namespace engine {

class NavMeshSource : public Component {
public:
    enum class Kind { Walkable, Obstacle };

    NavMeshSource() = default;
    NavMeshSource(const NavMeshSource&) = default;

    Kind kind() const { return kind_; }
    void SetKind(Kind kind);

    /// Uses this box instead of the collider: `center` and `size` in the object's local frame.
    void SetBox(glm::vec3 center, glm::vec3 size);
    /// Goes back to the collider's bounds.
    void ClearBox();
    bool hasBox() const { return hasBox_; }

    /// The world-space box that goes into the build; false when the object has neither a box nor a
    /// collider.
    bool WorldBounds(Bounds* out) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed() const;
    static void MarkMeshDirty();

    Kind kind_ = Kind::Walkable;
    bool hasBox_ = false;
    glm::vec3 boxCenter_{0.0f};
    glm::vec3 boxSize_{1.0f};
};

} // namespace engine
