#pragma once
// Base of everything the world owns (game objects and components). Its identity is a slot in the world's
// table plus a generation, which is what Ref<T> stores; copying an Object copies none of that identity.
#include <cstdint>

namespace engine {

class World;

class Object {
public:
    virtual ~Object() = default;

    /// Slot index and generation in the world's table (both 0 for an object the world does not own).
    uint32_t slotIndex() const { return slot_; }
    uint32_t generation() const { return gen_; }
    /// True once Destroy was called on it (it still exists until the destruction takes effect).
    bool isDestroyPending() const { return destroyPending_; }

protected:
    Object() = default;
    Object(const Object&) {}
    Object& operator=(const Object&) { return *this; }

private:
    friend class World;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
    bool destroyPending_ = false;
};

} // namespace engine
