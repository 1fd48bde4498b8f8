/*
 * Resolves references through the current world and produces the readable type names used in error
 * messages. A reference holds only a slot index and a generation, so each Resolve asks the world
 * again.
 */
#include "engine/core/Ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

std::string DemangledName(const std::type_info& info) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string text = status == 0 && name ? name.get() : info.name();
    // Logs name a type the way its author does: without namespaces.
    if (text.find('<') == std::string::npos) {
        // "engine::Transform" becomes "Transform". Template names are left whole, since cutting
        // "Box<engine::Item>" at the last "::" would leave "Item>".
        const size_t colon = text.rfind("::");
        if (colon != std::string::npos) text.erase(0, colon + 2);
    }
    return text;
}

Object* RefBase::Resolve() const {
    // Index 0 means a null reference and needs no world.
    if (index == 0) return nullptr;
    World* world = World::CurrentOrNull();
    return world ? world->Resolve(index, gen) : nullptr;
}

void RefBase::ThrowNull(const char* typeName) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeName, nullptr, nullptr, &status),
                                                std::free);
    throw NullReferenceError(std::string("NullReferenceException: the ") +
                             (status == 0 ? name.get() : typeName) +
                             " this reference points to does not exist");
}

} // namespace engine
