/*
 * Implements the parts of a game object that need the world. Creation, activation and attaching
 * components are handed to the current World, while the lookups walk its objects through
 * ForEachObject and filter them by name, path or tag.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateGameObject(std::move(name), parent, false);
}

GameObject* GameObject::CreateTemplate(std::string name) {
    GameObject* go = World::Current().CreateGameObject(std::move(name), nullptr, true);
    return go;
}

bool GameObject::activeInHierarchy() const {
    // A template reports inactive whatever its own flag says, which also keeps it out of Find.
    if (isTemplate_) return false;
    // The walk starts at the object's own transform, so its own flag counts along with those of
    // its ancestors.
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) { World::Current().SetObjectActive(*this, active); }

const std::string& GameObject::sceneName() const { return scene_->name; }

void GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
    World::Current().AttachComponent(*this, std::move(component), type);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    World& world = World::Current();
    GameObject* found = nullptr;
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        world.ForEachObject(
            [&](GameObject& go) {
                // The callback cannot stop the walk, so the check on found is what makes the first
                // match win.
                if (!found && go.name_ == nameOrPath && go.activeInHierarchy()) found = &go;
            },
            false);
        return found;
    }
    // "Canvas/Home/PlayBtn" splits into the root name "Canvas" and the rest "Home/PlayBtn", which
    // is looked up from that root's transform.
    const std::string_view rootName = nameOrPath.substr(0, slash);
    const std::string_view rest = nameOrPath.substr(slash + 1);
    world.ForEachObject(
        [&](GameObject& go) {
            if (found || go.transform_->parent() || go.name_ != rootName) return;
            Transform* t = go.transform_->Find(rest);
            // If this root lacks the path or its target is inactive, found stays null and a later
            // root of the same name gets its turn.
            if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
        },
        false);
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    World::Current().ForEachObject(
        [&](GameObject& go) {
            if (!found && go.tag_ == tag) found = &go;
        },
        false);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::Current().ForEachObject(
        [&](GameObject& go) {
            if (go.tag_ == tag) out.push_back(&go);
        },
        false);
    return out;
}

} // namespace engine
