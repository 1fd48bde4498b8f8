/*
 * Runs a control's editor bindings by looking up each method name in the target type's method
 * table at call time. The stored argument's type picks one of three lookups. A binding that cannot
 * be resolved is logged and skipped, so the ones after it still run.
 */
#include "engine/ui/UIEvent.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

void InvokePersistentCalls(const std::vector<PersistentCall>& calls, Component& owner,
                           const char* eventName) {
    if (calls.empty()) return;
    // Bindings may be edited by the handlers they call; run the list as it was.
    const std::vector<PersistentCall> copy = calls;
    // Called only on the error paths, so working bindings build no strings; an owner without a
    // game object shows as '?'.
    auto where = [&] {
        return owner.componentType().name + " on '" +
               (owner.gameObject() ? owner.gameObject()->name() : std::string("?")) + "'";
    };
    for (const PersistentCall& call : copy) {
        Component* target = call.target.get();
        if (!target) {
            Debug::LogError(where() + ": " + eventName + " binding to '" + call.method + "' has no target");
            continue;
        }
        const MethodTable& methods = target->componentType().methods;
        auto missing = [&](const char* kind) {
            Debug::LogError(where() + ": " + eventName + " is bound to '" + call.method + "'" + kind +
                            ", which " + target->componentType().name + " does not offer");
        };
        // The lookups do not fall back on each other: a binding to "Open" with argument 3 asks
        // FindInt alone, and is reported as missing even if "Open" is registered without an
        // argument.
        if (const int* n = std::get_if<int>(&call.argument)) {
            if (MethodTable::IntMethod method = methods.FindInt(call.method))
                GuardCall(*target, call.method.c_str(), [&] { method(*target, *n); });
            else
                missing(" with an int");
        } else if (const std::string* text = std::get_if<std::string>(&call.argument)) {
            if (MethodTable::StringMethod method = methods.FindString(call.method))
                GuardCall(*target, call.method.c_str(), [&] { method(*target, *text); });
            else
                missing(" with a string");
        } else if (MethodTable::Method method = methods.Find(call.method)) {
            GuardCall(*target, call.method.c_str(), [&] { method(*target); });
        } else {
            // Only bindings without an argument get here, hence the empty kind.
            missing("");
        }
    }
}

} // namespace engine
