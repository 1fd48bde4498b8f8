#pragma once
// Weak handles to world objects: a slot index and a generation. A handle reads as null once its object has
// been destroyed (or belonged to an earlier world), so "does it still exist" is a plain null test.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

/// Thrown when code reaches through a null Ref. The engine catches it around every callback, logs it and
/// goes on, so one bad reference costs one call, not the game.
class NullReferenceError : public std::runtime_error {
public:
    explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

class RefBase {
public:
    uint32_t index = 0;
    uint32_t gen = 0;

    /// The object, or null when it is gone.
    Object* Resolve() const;
    bool operator==(const RefBase& other) const { return index == other.index && gen == other.gen; }

protected:
    void Assign(const Object* object) {
        index = object ? object->slotIndex() : 0;
        gen = object ? object->generation() : 0;
    }
    [[noreturn]] static void ThrowNull(const char* typeName);
};

template <class T> class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Assign(object); }
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) {
        index = other.index;
        gen = other.gen;
    }

    T* get() const { return static_cast<T*>(Resolve()); }
    T* operator->() const {
        T* object = get();
        if (!object) ThrowNull(typeid(T).name());
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* object) const { return get() == object; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
};

} // namespace engine
