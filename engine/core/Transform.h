#pragma once
// Position, rotation and scale of a game object, relative to its parent. Y is up and +Z is forward;
// Euler angles are in degrees and apply Z, then X, then Y.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class Transform final : public Component {
public:
    Transform() = default;

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) { Set(localPosition_, p); }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q) { Set(localRotation_, glm::normalize(q)); }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) { Set(localScale_, s); }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    void SetPosition(glm::vec3 p);
    glm::quat rotation() const;
    void SetRotation(glm::quat q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    void SetForward(glm::vec3 direction);
    void LookAt(glm::vec3 worldPoint, glm::vec3 worldUp = glm::vec3(0, 1, 0));
    void Translate(glm::vec3 delta) { SetPosition(position() + delta); }
    void Rotate(glm::vec3 eulerDegrees) { SetLocalRotation(localRotation_ * EulerToQuat(eulerDegrees)); }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(glm::vec3 p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1)); }
    glm::vec3 InverseTransformPoint(glm::vec3 p) const {
        return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1));
    }
    glm::vec3 TransformDirection(glm::vec3 d) const { return rotation() * d; }

    Transform* parent() const { return parent_; }
    /// Reparents; with `worldPositionStays` the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    /// A direct child by name, or a '/'-separated path below this transform; inactive children included.
    Transform* Find(std::string_view nameOrPath) const;
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* other) const;

    // Change marks, so a reader mirroring world poses (the physics world) can skip what has not moved. Marks
    // come from one counter that only grows: a reading differs from an earlier one exactly when something
    // it covers was set since.
    /// Changes when the world pose (position, rotation, scale) may have changed: a set on this transform or
    /// a parent, or a new parent for either.
    uint64_t poseVersion() const {
        uint64_t mark = poseMark_;
        for (const Transform* t = parent_; t; t = t->parent_)
            mark = mark > t->poseMark_ ? mark : t->poseMark_;
        return mark;
    }
    /// Changes when this transform or a parent of it gets a new parent.
    uint64_t hierarchyVersion() const;
    /// The newest mark anywhere: while it reads the same, no transform has changed.
    static uint64_t latestVersion() { return latestVersion_; }
    /// Changes when anything at or below this transform was moved, made, removed, switched on or off or
    /// given a component, counting only the transforms that report upwards (see ReportChangesUp): a UI
    /// canvas left as it was need not be walked again.
    uint64_t subtreeVersion() const { return subtreeMark_; }
    /// From now on changes here reach the parents' subtree versions (the UI walk asks it of what it visits).
    void ReportChangesUp() { reportsUp_ = true; }
    /// A change here that is no pose of its own: a child came or went, a switch, a new component, new rect
    /// anchors.
    void NoteChange() {
        if (reportsUp_) MarkUp(++latestVersion_);
    }

    static glm::quat EulerToQuat(glm::vec3 degrees);
    static glm::vec3 QuatToEuler(glm::quat q);
    /// The rotation that looks along `forward` (+Z) with `up` as near to +Y as it can be.
    static glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0, 1, 0));

private:
    friend class World;
    friend class GameObject;
    friend class RectTransform;

    void Touch() {
        poseMark_ = ++latestVersion_;
        if (reportsUp_) MarkUp(poseMark_);
    }
    void MarkUp(uint64_t mark) {
        for (Transform* t = this; t; t = t->parent_) t->subtreeMark_ = mark;
    }
    /// Setting the value already held is no change (objects steered every frame often stand still).
    template <class T> void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Touch();
    }

    inline static uint64_t latestVersion_ = 0;
    /// The world matrix, remade when the pose version moved on since it was last made.
    const glm::mat4& WorldMatrix() const;

    uint64_t poseMark_ = 0;
    uint64_t parentMark_ = 0;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // World pose caches for the many reads per frame (targeting, physics, navigation), each stamped with
    // the pose version it was made at; no version is the maximum, so a new transform makes them first.
    mutable glm::mat4 world_{1.0f};
    mutable uint64_t worldMark_ = UINT64_MAX;
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable uint64_t rotationMark_ = UINT64_MAX;
    // The object's RectTransform once looked up (the UI walk asks for it every frame); cleared when that
    // component is destroyed on its own.
    Component* rectTransform_ = nullptr;
    uint64_t subtreeMark_ = 0;
    bool reportsUp_ = false;
};

} // namespace engine
