/*
 * Copies a material by value and marks the copy's name.
 */
#include "engine/render/Material.h"

namespace engine {

Material Material::Instance() const {
    Material copy = *this;
    copy.name += " (Instance)";
    return copy;
}

} // namespace engine
