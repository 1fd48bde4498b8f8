#pragma once
// A push button: a click calls its editor bindings, then the listeners code added.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button final : public Selectable {
public:
    Button() = default;
    Button(const Button&) = default;

    UIEvent<> onClick;

    /// An editor binding: a click calls `method`, registered by the target's type.
    void AddPersistentListener(Component& target, std::string method) {
        onClick.AddPersistentListener(target, std::move(method));
    }
    /// A binding with an argument fixed in the editor data (a gun type, a sound or scene name).
    void AddPersistentListener(Component& target, std::string method, int argument) {
        onClick.AddPersistentListener(target, std::move(method), argument);
    }
    void AddPersistentListener(Component& target, std::string method, std::string argument) {
        onClick.AddPersistentListener(target, std::move(method), std::move(argument));
    }
    /// Calls the bindings, then the runtime listeners (whatever the interactable state: a click by code).
    void Click() { onClick.Invoke(*this, "onClick"); }

    void OnPointerClick() override { Click(); }
    void VisitRefs(RefVisitor& visitor) override { onClick.VisitRefs(visitor, "onClick"); }
};

} // namespace engine
