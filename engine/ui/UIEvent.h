#pragma once
// The event a UI control raises (a click, a new slider value, an ended edit). It holds two kinds of
// listeners: persistent ones, which are editor bindings to a method a component type registers (copied with
// the control, remapped by Instantiate, checked at scene load), and runtime ones added by code (never
// copied).
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Ref.h"

namespace engine {

/// An editor binding: call `method` (registered in the target type's MethodTable) on `target`, with the
/// argument fixed in the editor data when there is one.
struct PersistentCall {
    Ref<Component> target;
    std::string method;
    std::variant<std::monostate, int, std::string> argument;
};

/// Calls the bindings in order; a missing target or an unknown method logs one error naming `owner`'s object.
void InvokePersistentCalls(const std::vector<PersistentCall>& calls, Component& owner, const char* eventName);

template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent& other) : persistent_(other.persistent_) {}
    UIEvent& operator=(const UIEvent& other) {
        persistent_ = other.persistent_;
        listeners_.clear();
        return *this;
    }

    /// Adds a runtime listener; the id removes it again.
    size_t AddListener(Listener listener) {
        listeners_.emplace_back(nextId_, std::move(listener));
        return nextId_++;
    }
    void RemoveListener(size_t id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    /// Removes the runtime listeners; editor bindings stay, as they are part of the scene.
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void AddPersistentListener(Component& target, std::string method) {
        persistent_.push_back({Ref<Component>(&target), std::move(method), {}});
    }
    void AddPersistentListener(Component& target, std::string method, int argument) {
        persistent_.push_back({Ref<Component>(&target), std::move(method), argument});
    }
    void AddPersistentListener(Component& target, std::string method, std::string argument) {
        persistent_.push_back({Ref<Component>(&target), std::move(method), std::move(argument)});
    }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }

    /// Lists the binding targets under `field` (they are editor data, so they must be set).
    void VisitRefs(RefVisitor& visitor, const char* field) {
        for (PersistentCall& call : persistent_) visitor.required(field, call.target);
    }

    /// Calls the bindings, then the runtime listeners as they stood when the call began; each call is guarded
    /// so one failing listener does not stop the others.
    void Invoke(Component& owner, const char* eventName, Args... args) {
        InvokePersistentCalls(persistent_, owner, eventName);
        if (listeners_.empty()) return;
        const auto listeners = listeners_;
        for (const auto& entry : listeners) GuardCall(owner, eventName, [&] { entry.second(args...); });
    }

private:
    std::vector<PersistentCall> persistent_;
    std::vector<std::pair<size_t, Listener>> listeners_;
    size_t nextId_ = 1;
};

} // namespace engine
