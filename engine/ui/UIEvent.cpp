#include "engine/ui/UIEvent.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

void InvokePersistentCalls(const std::vector<PersistentCall>& calls, Component& owner,
                           const char* eventName) {
    if (calls.empty()) return;
    // Bindings may be edited by the handlers they call; run the list as it was.
    const std::vector<PersistentCall> copy = calls;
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
        MethodTable::Method method = target->componentType().methods.Find(call.method);
        if (!method) {
            Debug::LogError(where() + ": " + eventName + " is bound to '" + call.method + "', which " +
                            target->componentType().name + " does not offer");
            continue;
        }
        GuardCall(*target, call.method.c_str(), [&] { method(*target); });
    }
}

} // namespace engine
