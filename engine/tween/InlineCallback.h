#pragma once
// InlineCallback<Bytes>: a `void()` callable stored inside the object, never on the heap, so that
// pooled tweens can hold completion callbacks without allocating. A callable larger than Bytes
// (or more aligned than 16) is a compile error: capture a pointer or a handle instead of a copy
// of a container or string.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <size_t Bytes>
class InlineCallback {
public:
    InlineCallback() = default;
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineCallback> && std::is_invocable_v<D&>>>
    InlineCallback(F&& f) {
        static_assert(sizeof(D) <= Bytes && alignof(D) <= 16,
                      "callback too large to store inline: capture a pointer or handle, not a copy");
        new (storage_) D(std::forward<F>(f));
        ops_ = &OpsFor<D>;
    }
    InlineCallback(InlineCallback&& other) noexcept { TakeFrom(other); }
    InlineCallback& operator=(InlineCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineCallback(const InlineCallback&) = delete;
    InlineCallback& operator=(const InlineCallback&) = delete;
    ~InlineCallback() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    void operator()() { ops_->call(storage_); }
    void Reset() {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }

private:
    struct Ops {
        void (*call)(void*);
        void (*move)(void* from, void* to);  // move-constructs at `to`, destroys `from`
        void (*destroy)(void*);
    };
    template <class D>
    static constexpr Ops OpsFor = {
        [](void* p) { (*static_cast<D*>(p))(); },
        [](void* from, void* to) {
            new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* p) { static_cast<D*>(p)->~D(); },
    };
    void TakeFrom(InlineCallback& other) {
        if (!other.ops_) return;
        other.ops_->move(other.storage_, storage_);
        ops_ = std::exchange(other.ops_, nullptr);
    }

    alignas(16) unsigned char storage_[Bytes];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
