/*
 * Turns a failed component callback into one error line naming type, call, object and message,
 * with "?" when the component has no object.
 */
#include "engine/core/Guard.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

void LogCallbackFailure(Component& component, const char* call, const char* message) {
    const std::string where = component.gameObject() ? component.gameObject()->name() : std::string("?");
    Debug::LogError(component.componentType().name + "." + call + " on '" + where + "' failed: " + message);
}

} // namespace engine
