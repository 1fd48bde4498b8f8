#pragma once
// Every call from the engine into game code goes through GuardCall: whatever the game code throws (a null
// Ref, anything else) is logged with the component type, the call and the object, and never passed on.
#include <exception>

namespace engine {

class Component;

void LogCallbackFailure(Component& component, const char* call, const char* message);

template <class F> void GuardCall(Component& component, const char* call, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogCallbackFailure(component, call, e.what());
    } catch (...) {
        LogCallbackFailure(component, call, "unknown exception");
    }
}

} // namespace engine
