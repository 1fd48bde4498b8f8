#pragma once
// The kit's one-of-a-kind rule: the first live component of a kind takes the static slot; a later one, made
// while the first still exists, removes its own object (at the end of the frame).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace VarnelKit {

/// True when `self` holds the slot; false when another live component does and `self`'s object is going.
template <class T> bool ClaimSingleton(engine::Ref<T>& slot, T& self) {
    if (slot && slot.get() != &self) {
        engine::Destroy(self.gameObject());
        return false;
    }
    slot = &self;
    return true;
}

} // namespace VarnelKit
