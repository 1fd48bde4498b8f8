#pragma once
// Game objects: a name, a tag, an active flag, a transform and an ordered list of components. Objects are
// owned by the world; game code holds them through Ref<GameObject> across frames.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;
class World;
struct SceneData;

class GameObject final : public Object {
public:
    /// A new active object in the active scene (or the scene being built), at the origin of `parent`.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    /// A template: never awake, never updated, never found; Instantiate copies it into the scene.
    static GameObject* CreateTemplate(std::string name);

    /// The first active object with this name, or a '/'-separated path from a root ("Canvas/Home/PlayBtn").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) {
        if (tag == tag_) return;
        if (tag == "MainCamera" || tag_ == "MainCamera") ++mainCameraTagChanges_;
        tag_ = std::move(tag);
    }
    /// Grows whenever an object gets or loses the "MainCamera" tag (the main camera lookup keeps its answer
    /// until then).
    static uint64_t mainCameraTagChanges() { return mainCameraTagChanges_; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool isTemplate() const { return isTemplate_; }
    /// Name of the scene the object belongs to ("DontDestroyOnLoad" for survivors).
    const std::string& sceneName() const;

    Transform* transform() const { return transform_; }

    template <class T> T* AddComponent() {
        auto component = std::make_unique<T>();
        T* raw = component.get();
        Attach(std::move(component), ComponentTypeOf<T>());
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->isDestroyPending()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->isDestroyPending()) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    size_t componentCount() const { return components_.size(); }
    Component* componentAt(size_t i) const { return components_[i].get(); }

private:
    friend class World;
    friend class Transform;
    GameObject() = default;
    void Attach(std::unique_ptr<Component> component, const ComponentType& type);

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool isTemplate_ = false;
    Transform* transform_ = nullptr;
    inline static uint64_t mainCameraTagChanges_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    SceneData* scene_ = nullptr;
};

} // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (size_t i = 0; i < transform_->childCount(); ++i)
        if (T* t = transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (size_t i = 0; i < transform_->childCount(); ++i)
        for (T* t : transform_->GetChild(i)->gameObject()->GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

} // namespace engine
