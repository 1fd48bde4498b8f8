#pragma once
// Uploads a frame's worth of data into a buffer refilled every frame, growing its storage (to twice the
// old size at least) only when the data no longer fits, so a steady frame only copies.
#include <algorithm>
#include <cstddef>

#include "engine/render/Gl.h"

namespace engine {

/// The buffer must be bound to `target`; `capacity` is its storage in bytes, kept by the caller.
inline void StreamInto(GLenum target, size_t& capacity, const void* data, size_t bytes, GLenum usage) {
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, usage);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

} // namespace engine
