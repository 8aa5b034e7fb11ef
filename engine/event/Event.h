#pragma once
// Event<Args...>: a multicast list of handlers, raised with Raise(args...).
//
// Rules the game relies on:
//   - handlers run in the order they were added; adding the same handler twice calls it twice;
//   - Remove takes away the most recent registration matched by target and handler, and does
//     nothing when there is none;
//   - a raise walks the list as it was when the raise began: handlers added or removed during a
//     raise take effect from the next raise;
//   - an exception thrown by a handler ends the raise (later handlers are not called) and reaches
//     the caller of Raise; raising an empty list does nothing.
//
// Dead targets. A handler whose target is an engine Object (a component, a game object) holds the
// target's generation handle. When the target is destroyed without removing its handlers (some
// long-lived subscribers never do), its entries are skipped by every raise, never called into
// freed memory, and pruned the next time the list is changed. Targets that are not Objects are
// held by plain pointer: their owner must remove them before it goes.
//
// Cost. The list is shared copy-on-write: a raise only pins the current list (a counter, no copy,
// no allocation); a change made while a raise holds the list copies it once, a change made
// outside a raise edits it in place. Single-threaded like the rest of the frame loop.
//
// Lifetime. Events work as class-wide (static) members: a default-constructed event holds no
// memory until the first Add. Copying an event (a component copied by Instantiate) gives an empty
// event: subscriptions belong to the original.

#include "engine/scene/Object.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// Names one registration of a callable added with Event::Add(callable), for Remove.
struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
public:
    constexpr Event() = default;
    ~Event() { Release(list_); }
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&& other) noexcept : list_(std::exchange(other.list_, nullptr)), nextId_(other.nextId_) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            Release(list_);
            list_ = std::exchange(other.list_, nullptr);
            nextId_ = other.nextId_;
        }
        return *this;
    }

    /// Adds `target->method`: a member function of T or of a base of T (virtual ones dispatch as
    /// usual); its parameters must accept Args. When T is an Object the entry dies with it;
    /// otherwise remove it before `target` goes.
    template <class T, class C, class... P, class = std::enable_if_t<std::is_base_of_v<C, T>>>
    void Add(T* target, void (C::*method)(P...)) { Push(MakeMember<T, C>(target, method)); }
    template <class T, class C, class... P, class = std::enable_if_t<std::is_base_of_v<C, T>>>
    void Add(T* target, void (C::*method)(P...) const) { Push(MakeMember<T, C>(target, method)); }
    /// Removes the most recent registration of `target->method`; no-op when there is none.
    template <class T, class C, class... P, class = std::enable_if_t<std::is_base_of_v<C, T>>>
    void Remove(T* target, void (C::*method)(P...)) { RemoveMatch(MakeMember<T, C>(target, method)); }
    template <class T, class C, class... P, class = std::enable_if_t<std::is_base_of_v<C, T>>>
    void Remove(T* target, void (C::*method)(P...) const) { RemoveMatch(MakeMember<T, C>(target, method)); }

    /// Adds a free function; Remove(function) takes its most recent registration away.
    template <class Fn, class = std::enable_if_t<std::is_same_v<Fn, void (*)(Args...)>>>
    void Add(Fn function) { Push(MakeFunction(function)); }
    template <class Fn, class = std::enable_if_t<std::is_same_v<Fn, void (*)(Args...)>>>
    void Remove(Fn function) { RemoveMatch(MakeFunction(function)); }

    /// Adds any callable (a lambda); the token removes exactly this registration. With a
    /// `target`, the callable is skipped once the target is destroyed, like a member handler.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, const Args&...> &&
                                                !std::is_pointer_v<std::decay_t<F>>>>
    EventToken Add(F&& callable, const Object* target = nullptr) {
        Entry e;
        e.invoke = &CallStored<std::decay_t<F>>;
        e.stored = std::make_shared<std::decay_t<F>>(std::forward<F>(callable));
        e.object = e.stored.get();
        e.target = target ? target->handle() : Handle{};
        e.token = ++nextId_;
        const EventToken token{e.token};
        Push(std::move(e));
        return token;
    }
    void Remove(EventToken token) {
        if (!token || !list_) return;
        auto& v = list_->entries;
        for (size_t i = v.size(); i-- > 0;)
            if (v[i].token == token.id) return EraseAt(i);
    }

    /// Calls every handler of the current list in order with `args`. Skips dead targets.
    void Raise(const Args&... args) const {
        List* list = list_;
        if (!list) return;
        ++list->refs;
        Pin pin{list};  // releases the list even when a handler throws
        const HandleTable& handles = HandleTable::Get();
        for (const Entry& e : list->entries) {
            if (e.target.index != 0 && !handles.Resolve(e.target)) continue;
            e.invoke(e, args...);
        }
    }
    void operator()(const Args&... args) const { Raise(args...); }

    /// One live registration, as the next raise would reach it: its target (null for a free
    /// function, or a callable added without one) and, for a free function, the function.
    struct Listener {
        const Object* target = nullptr;
        void (*function)(Args...) = nullptr;
    };
    /// Visits the live registrations in the order a raise calls them; changes nothing. For the
    /// tools and tests that check who listens and in what order (the frame never needs it).
    template <class Visit>
    void ForEachListener(Visit&& visit) const {
        if (!list_) return;
        const HandleTable& handles = HandleTable::Get();
        for (const Entry& e : list_->entries) {
            Listener l;
            if (e.target.index != 0 && !(l.target = handles.Resolve(e.target))) continue;
            if (e.invoke == &CallFunction) std::memcpy(&l.function, e.method, sizeof l.function);
            visit(l);
        }
    }

    /// Registrations held, dead targets included until the next change prunes them.
    size_t count() const { return list_ ? list_->entries.size() : 0; }
    bool empty() const { return count() == 0; }
    /// Removes every registration (a raise under way finishes with the list it began with).
    void Clear() {
        Release(list_);
        list_ = nullptr;
    }

private:
    struct Entry;
    using Invoker = void (*)(const Entry&, const Args&...);
    struct Entry {
        Invoker invoke = nullptr;
        void* object = nullptr;               // target pointer, or the stored callable
        Handle target;                        // generation handle when the target is an Object
        alignas(void*) unsigned char method[2 * sizeof(void*)] = {};  // member/function pointer bits
        std::shared_ptr<void> stored;         // callables added with Add(F)
        uint64_t token = 0;
        // Same registration: same invoker (so same handler type), same target, same pointer.
        bool Matches(const Entry& o) const {
            return token == 0 && o.token == 0 && invoke == o.invoke && object == o.object &&
                   target == o.target && std::memcmp(method, o.method, sizeof method) == 0;
        }
    };
    struct List {
        uint32_t refs = 1;  // the event itself plus every raise under way
        std::vector<Entry> entries;
    };
    struct Pin {
        List* list;
        ~Pin() { Release(list); }
    };

    static void Release(List* list) {
        if (list && --list->refs == 0) delete list;
    }

    template <class T, class C, class M>
    static Entry MakeMember(T* target, M method) {
        static_assert(sizeof(M) <= sizeof(Entry::method), "member function pointer too large");
        Entry e;
        e.invoke = &CallMember<C, M>;
        // Stored as the class that declares the method, so base adjustments happen once, here.
        e.object = const_cast<std::remove_const_t<C>*>(static_cast<const C*>(target));
        if constexpr (std::is_base_of_v<Object, T>) e.target = target ? target->handle() : Handle{};
        std::memcpy(e.method, &method, sizeof(M));
        return e;
    }
    static Entry MakeFunction(void (*function)(Args...)) {
        Entry e;
        e.invoke = &CallFunction;
        std::memcpy(e.method, &function, sizeof function);
        return e;
    }
    template <class C, class M>
    static void CallMember(const Entry& e, const Args&... args) {
        M method;
        std::memcpy(&method, e.method, sizeof(M));
        (static_cast<C*>(e.object)->*method)(args...);
    }
    static void CallFunction(const Entry& e, const Args&... args) {
        void (*function)(Args...);
        std::memcpy(&function, e.method, sizeof function);
        function(args...);
    }
    template <class F>
    static void CallStored(const Entry& e, const Args&... args) {
        (*static_cast<F*>(e.object))(args...);
    }

    /// The list, made private to this event (copied when a raise still walks it).
    std::vector<Entry>& Writable() {
        if (!list_) {
            list_ = new List;
        } else if (list_->refs > 1) {
            List* copy = new List;
            copy->entries = list_->entries;
            Release(list_);
            list_ = copy;
        }
        return list_->entries;
    }
    void Push(Entry e) {
        auto& v = Writable();
        PruneDead(v);
        v.push_back(std::move(e));
    }
    void RemoveMatch(const Entry& probe) {
        if (!list_) return;
        const auto& v = list_->entries;
        for (size_t i = v.size(); i-- > 0;)
            if (v[i].Matches(probe)) return EraseAt(i);
    }
    void EraseAt(size_t i) {
        auto& v = Writable();
        v.erase(v.begin() + ptrdiff_t(i));
        PruneDead(v);
    }
    static void PruneDead(std::vector<Entry>& v) {
        const HandleTable& handles = HandleTable::Get();
        std::erase_if(v, [&](const Entry& e) { return e.target.index != 0 && !handles.Resolve(e.target); });
    }

    List* list_ = nullptr;
    uint64_t nextId_ = 0;
};

}  // namespace engine
