#pragma once
// Components: the behaviour attached to game objects. The world calls the lifecycle methods below; a type
// only pays for the per-frame calls it overrides (its type record says which, worked out at compile time).
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Component;
class Collider;

/// Visits the reference fields of a component: Instantiate remaps them, the scene check reports the
/// editor-set ones that are empty. `required` fields are editor data that must be set; `optional` ones may
/// stay null (runtime state, or editor data that is allowed to be empty).
class RefVisitor {
public:
    virtual ~RefVisitor() = default;
    virtual void Visit(const char* field, RefBase& ref, bool required) = 0;

    void required(const char* field, RefBase& ref) { Visit(field, ref, true); }
    void optional(const char* field, RefBase& ref) { Visit(field, ref, false); }
    template <class T> void required(const char* field, std::vector<T>& refs) {
        for (auto& r : refs) Visit(field, r, true);
    }
    template <class T> void optional(const char* field, std::vector<T>& refs) {
        for (auto& r : refs) Visit(field, r, false);
    }
};

/// Methods a type offers to Invoke by name (and to editor bindings), registered once per type. A method
/// may take one int or one string, which an editor binding fixes; Invoke by name calls only plain ones.
class MethodTable {
public:
    using Method = void (*)(Component&);
    using IntMethod = void (*)(Component&, int);
    using StringMethod = void (*)(Component&, const std::string&);
    template <class T, auto M> void Add(const char* name) {
        if constexpr (std::is_invocable_v<decltype(M), T&>) {
            methods_[name] = [](Component& c) { (static_cast<T&>(c).*M)(); };
        } else if constexpr (std::is_invocable_v<decltype(M), T&, const std::string&>) {
            stringMethods_[name] = [](Component& c, const std::string& s) { (static_cast<T&>(c).*M)(s); };
        } else {
            static_assert(std::is_invocable_v<decltype(M), T&, int>,
                          "a bound method takes nothing, an int or a string");
            intMethods_[name] = [](Component& c, int n) { (static_cast<T&>(c).*M)(n); };
        }
    }
    Method Find(std::string_view name) const { return Lookup(methods_, name); }
    IntMethod FindInt(std::string_view name) const { return Lookup(intMethods_, name); }
    StringMethod FindString(std::string_view name) const { return Lookup(stringMethods_, name); }

private:
    template <class F>
    static F Lookup(const std::unordered_map<std::string, F>& table, std::string_view name) {
        auto it = table.find(std::string(name));
        return it == table.end() ? nullptr : it->second;
    }
    std::unordered_map<std::string, Method> methods_;
    std::unordered_map<std::string, IntMethod> intMethods_;
    std::unordered_map<std::string, StringMethod> stringMethods_;
};

enum ComponentCallback : uint32_t {
    kCallsUpdate = 1u << 0,
    kCallsLateUpdate = 1u << 1,
    kCallsFixedUpdate = 1u << 2,
};

/// What the world knows of a component type: its name, how to copy it, which per-frame calls it has.
struct ComponentType {
    std::string name;
    std::type_index type;
    Component* (*clone)(const Component&);
    uint32_t callbacks;
    MethodTable methods;
};

std::string DemangledName(const std::type_info& info);

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    /// The object's Transform, which it keeps for life (kept here: it is asked for everywhere, every frame).
    Transform* transform() const { return transform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    const ComponentType& componentType() const { return *type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy (OnEnable has run and OnDisable has not).
    bool isActiveAndEnabled() const { return live_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Lifecycle, called by the world.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}

    /// Lists the reference fields (see RefVisitor); every type with Ref fields overrides it.
    virtual void VisitRefs(RefVisitor& /*visitor*/) {}

    /// Starts a routine; its first step runs inside this call. Fails (empty handle, error logged) while the
    /// object is inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    /// Calls the method registered under `method` after `seconds` of scaled time (then every `repeatRate`
    /// seconds when that is above 0).
    void Invoke(std::string_view method, double seconds);
    void InvokeRepeating(std::string_view method, double seconds, double repeatRate);
    bool IsInvoking(std::string_view method) const;
    void CancelInvoke();
    void CancelInvoke(std::string_view method);

protected:
    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool pendingStart_ = false;
    int32_t listIndex_[3] = {-1, -1, -1};
};

template <class T> const ComponentType& ComponentTypeOf() {
    static_assert(std::is_base_of_v<Component, T>);
    static const ComponentType info = [] {
        uint32_t callbacks = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) callbacks |= kCallsUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            callbacks |= kCallsLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            callbacks |= kCallsFixedUpdate;
        Component* (*clone)(const Component&) = nullptr;
        if constexpr (std::is_copy_constructible_v<T>)
            clone = [](const Component& c) -> Component* { return new T(static_cast<const T&>(c)); };
        ComponentType type{DemangledName(typeid(T)), std::type_index(typeid(T)), clone, callbacks, {}};
        if constexpr (requires(MethodTable & table) { T::RegisterMethods(table); })
            T::RegisterMethods(type.methods);
        return type;
    }();
    return info;
}

} // namespace engine
