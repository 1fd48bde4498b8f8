#pragma once
// The object functions every component uses: Destroy, Instantiate, DontDestroyOnLoad, finding by type.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

/// Destroys the object (or component) at the end of this frame, or after `delaySeconds` of scaled time.
inline void Destroy(Object* object, double delaySeconds = 0) {
    if (object) World::Current().Destroy(object, delaySeconds);
}
inline void Destroy(const RefBase& ref, double delaySeconds = 0) { Destroy(ref.Resolve(), delaySeconds); }

/// Copies a template or live object tree; references inside the copy point to the copies.
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr) {
    return original ? World::Current().Instantiate(*original, parent) : nullptr;
}
GameObject* Instantiate(const GameObject* original, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
/// Instantiate through a component of the template; returns the same component of the copy.
template <class T> T* Instantiate(const T* component, Transform* parent = nullptr) {
    if (!component) return nullptr;
    GameObject* copy = Instantiate(component->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

inline void DontDestroyOnLoad(GameObject* object) {
    if (object) World::Current().DontDestroyOnLoad(object);
}

template <class T> T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}

} // namespace engine
