#pragma once
// A typed multicast event: an ordered list of (owner, member function) or free-function handlers.
// Raising calls the list as it was when the raise began, so handlers may (un)subscribe while it runs.
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {

namespace detail {
// A member pointer of a class the compiler knows nothing about has the widest representation the ABI uses,
// so its size bounds every handler we store.
class EventUnknownClass;
using EventWidestMemberFn = void (EventUnknownClass::*)();
inline constexpr std::size_t kEventHandlerBytes = sizeof(EventWidestMemberFn) > sizeof(void (*)())
                                                      ? sizeof(EventWidestMemberFn)
                                                      : sizeof(void (*)());
} // namespace detail

template <class... Args> class Event {
public:
    constexpr Event() noexcept = default;

    /// Appends (owner, handler). The same pair subscribed twice is called twice per raise.
    template <class T> void Subscribe(std::type_identity_t<T>* owner, void (T::*handler)(Args...)) {
        if (!CheckMember(owner != nullptr, handler != nullptr)) return;
        Append(MakeMember<T, void (T::*)(Args...), &CallMember<T>>(owner, handler));
    }
    template <class T>
    void Subscribe(const std::type_identity_t<T>* owner, void (T::*handler)(Args...) const) {
        if (!CheckMember(owner != nullptr, handler != nullptr)) return;
        Append(MakeMember<T, void (T::*)(Args...) const, &CallConstMember<T>>(owner, handler));
    }
    /// Appends a free or static function.
    void Subscribe(void (*fn)(Args...)) {
        if (fn == nullptr) {
            Debug::LogError("Event: a null function cannot subscribe; ignored");
            return;
        }
        Append(MakeFree(fn));
    }

    /// Removes the most recently added entry equal to (owner, handler); without one nothing changes.
    template <class T> void Unsubscribe(std::type_identity_t<T>* owner, void (T::*handler)(Args...)) {
        Remove(MakeMember<T, void (T::*)(Args...), &CallMember<T>>(owner, handler));
    }
    template <class T>
    void Unsubscribe(const std::type_identity_t<T>* owner, void (T::*handler)(Args...) const) {
        Remove(MakeMember<T, void (T::*)(Args...) const, &CallConstMember<T>>(owner, handler));
    }
    void Unsubscribe(void (*fn)(Args...)) { Remove(MakeFree(fn)); }

    /// Calls every handler in subscription order, on the list as it stood when this call began.
    void Raise(Args... args) const {
        // Holding a reference keeps this list alive and unchanged: a (un)subscribe made by a handler
        // sees the list shared and works on a copy.
        const std::shared_ptr<const List> snapshot = list_;
        if (!snapshot) return;
        for (const Entry& entry : *snapshot) entry.invoke(entry, args...);
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    std::size_t Count() const { return list_ ? list_->size() : 0; }
    /// Drops every handler; a raise in progress still finishes its own list.
    void Clear() { list_.reset(); }

private:
    struct Entry;
    using Invoker = void (*)(const Entry&, Args...);
    struct Entry {
        void* owner = nullptr;
        Invoker invoke = nullptr; // one per handler kind and owner type, so it is part of the identity
        unsigned char handler[detail::kEventHandlerBytes] = {};

        bool operator==(const Entry& other) const {
            return owner == other.owner && invoke == other.invoke &&
                   std::memcmp(handler, other.handler, sizeof handler) == 0;
        }
    };
    using List = std::vector<Entry>;

    template <class T, class Fn, Invoker invoker> static Entry MakeMember(const T* owner, Fn handler) {
        static_assert(sizeof(Fn) <= detail::kEventHandlerBytes,
                      "member pointer wider than the handler buffer");
        Entry entry;
        entry.owner = const_cast<T*>(owner);
        entry.invoke = invoker;
        std::memcpy(entry.handler, &handler, sizeof handler);
        return entry;
    }
    static Entry MakeFree(void (*fn)(Args...)) {
        Entry entry;
        entry.invoke = &CallFree;
        std::memcpy(entry.handler, &fn, sizeof fn);
        return entry;
    }

    template <class T> static void CallMember(const Entry& entry, Args... args) {
        void (T::*handler)(Args...);
        std::memcpy(&handler, entry.handler, sizeof handler);
        (static_cast<T*>(entry.owner)->*handler)(std::forward<Args>(args)...);
    }
    template <class T> static void CallConstMember(const Entry& entry, Args... args) {
        void (T::*handler)(Args...) const;
        std::memcpy(&handler, entry.handler, sizeof handler);
        (static_cast<const T*>(entry.owner)->*handler)(std::forward<Args>(args)...);
    }
    static void CallFree(const Entry& entry, Args... args) {
        void (*fn)(Args...);
        std::memcpy(&fn, entry.handler, sizeof fn);
        fn(std::forward<Args>(args)...);
    }

    static bool CheckMember(bool hasOwner, bool hasHandler) {
        if (hasOwner && hasHandler) return true;
        Debug::LogError(hasOwner ? "Event: a null handler cannot subscribe; ignored"
                                 : "Event: a handler without an owner cannot subscribe; ignored");
        return false;
    }

    // Copy-on-write: the list is copied only while a raise holds it.
    List& Writable() {
        if (!list_) {
            list_ = std::make_shared<List>();
        } else if (list_.use_count() > 1) {
            list_ = std::make_shared<List>(*list_);
        }
        return *list_;
    }
    void Append(const Entry& entry) { Writable().push_back(entry); }
    void Remove(const Entry& entry) {
        if (!list_) return;
        for (std::size_t i = list_->size(); i-- > 0;) {
            if ((*list_)[i] == entry) {
                List& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::shared_ptr<List> list_;
};

} // namespace engine
