/*
 * Stores each pose relative to the parent and works out world poses by going up the parent chain.
 * Setters that change a value stamp the transform with a new mark; world matrix and rotation are
 * cached against the newest mark on the chain, so a moved parent never has to visit its children.
 * World-space setters first convert into the parent's space. Reparenting goes through the world,
 * while sibling order is edited directly in the parent's child list or the world's root list.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

glm::quat Transform::EulerToQuat(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(glm::quat q) {
    // Inverse of qy * qx * qz: read the angles off the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; with R = Ry Rx Rz, R(1,2) = -sin(x).
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    // Beyond about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis and the
    // usual terms approach 0. The whole turn is then given to y: (90, 30, 10) reads back as about
    // (90, 20, 0).
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Negative angles move up a full turn: -30 becomes 330.
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0) deg[i] += 360.0f;
    return deg;
}

glm::quat Transform::LookRotation(glm::vec3 forward, glm::vec3 up) {
    // No direction to look along: the result is no rotation.
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(up, z);
    // With up parallel to forward the cross product vanishes, so another axis stands in. Forward
    // (0, 1, 0) with the default up takes (1, 0, 0), giving right +Z and up +X.
    if (glm::dot(x, x) < 1e-12f)
        x = glm::cross(std::abs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { Set(localRotation_, EulerToQuat(degrees)); }

const glm::mat4& Transform::WorldMatrix() const {
    const uint64_t version = poseVersion();
    if (version != worldMark_) {
        // translate · rotate · scale, column by column.
        const glm::mat3 r = glm::mat3_cast(localRotation_);
        glm::mat4 local(1.0f);
        for (int i = 0; i < 3; ++i) local[i] = glm::vec4(r[i] * localScale_[i], 0.0f);
        local[3] = glm::vec4(localPosition_, 1.0f);
        // The parent's matrix comes from its own cache when still current, so only stale levels
        // are rebuilt.
        world_ = parent_ ? parent_->WorldMatrix() * local : local;
        worldMark_ = version;
    }
    return world_;
}

glm::mat4 Transform::localToWorldMatrix() const { return WorldMatrix(); }

glm::vec3 Transform::position() const {
    // Goes through the parent's matrix, so reading a position does not rebuild this transform's
    // own.
    return parent_ ? glm::vec3(parent_->WorldMatrix() * glm::vec4(localPosition_, 1)) : localPosition_;
}

void Transform::SetPosition(glm::vec3 p) {
    Set(localPosition_, parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1)) : p);
}

glm::quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    const uint64_t version = poseVersion();
    if (version != rotationMark_) {
        // Built from rotations alone, so parent scale does not distort it; normalizing keeps
        // rounding from building up down the chain.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        rotationMark_ = version;
    }
    return worldRotation_;
}

void Transform::SetRotation(glm::quat q) {
    // World rotation is parent * local, so local is inverse(parent) * q.
    Set(localRotation_, glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q));
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::lossyScale() const {
    // A plain product per axis that ignores rotation: under a parent scaled (2, 1, 1), a child
    // turned 90 degrees about Z still reports (2, 1, 1), though its own y axis is the one
    // stretched.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetForward(glm::vec3 direction) { SetRotation(LookRotation(direction)); }

void Transform::LookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
    SetRotation(LookRotation(worldPoint - position(), worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    // A cycle would keep the walks up the parent chain from ever ending.
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("Cannot make '" + gameObject()->name() + "' a child of its own descendant");
        return;
    }
    World::Current().Reparent(*this, newParent, worldPositionStays); // marks the new pose and parent
}

uint64_t Transform::hierarchyVersion() const {
    uint64_t mark = parentMark_;
    for (const Transform* t = parent_; t; t = t->parent_) mark = std::max(mark, t->parentMark_);
    return mark;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child of that name is taken for good: if a later one of the same name holds
        // the rest of the path, the search still returns null.
        for (Transform* child : current->children_)
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // An empty path gives null, not this transform.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

size_t Transform::GetSiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : World::Current().RootsOf(*gameObject());
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return static_cast<size_t>(it - siblings.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    auto& siblings = parent_ ? parent_->children_ : World::Current().RootsOf(*gameObject());
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    siblings.erase(it);
    // The index counts after removal: in A, B, C, moving A to 1 gives B, A, C. Larger values mean
    // last, which SetAsLastSibling uses.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
    // Order is no part of the pose, so no pose mark moves.
    if (parent_) parent_->NoteChange();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(SIZE_MAX); }

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

} // namespace engine
