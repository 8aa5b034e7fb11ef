#pragma once
// Sequence: a routine written as a C++20 coroutine that the engine resumes once per frame.
//
//   engine::Sequence Blink(Image* image) {
//       for (int i = 0; i < 3; ++i) {
//           image->visible = !image->visible;
//           co_await engine::WaitSeconds(0.5f);
//       }
//   }
//   ...
//   SequenceHandle h = StartSequence(Blink(image));   // on a component
//
// Calling a sequence function makes the routine without running it; Component::StartSequence
// hands it to the engine, which runs it at once up to its first wait and then resumes it in the
// sequences phase of each frame whose wait is over (see SequenceRunner.h for the rules). Waits
// are the awaitables of SequenceWaits.h and `co_await handle` for another sequence.
//
// A Sequence value owns its routine until it is started; one that is never started frees it.
// Frames come from SequenceFramePool, not the general heap.
//
// Lifetimes: the frame keeps copies of the parameters (and `this` of a member function), not the
// captures of a lambda; pass what a lambda sequence needs as parameters. A member sequence of one
// object started on another component stops with that component, so its own object must outlive
// it (or be that component).

#include "engine/base/StdCompat.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

class SequenceRunner;

class [[nodiscard]] Sequence {
public:
    struct promise_type {
        SequenceRunner* runner = nullptr;  // set when started
        uint32_t slot = 0;

        Sequence get_return_object() { return Sequence(Frame::from_promise(*this)); }
        stdx::suspend_always initial_suspend() noexcept { return {}; }
        stdx::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        /// Logs the error naming the owning component; the sequence then ends.
        void unhandled_exception();

        static void* operator new(size_t size);
        static void operator delete(void* frame, size_t size);
    };
    using Frame = stdx::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (frame_) frame_.destroy();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (frame_) frame_.destroy();
    }

    explicit operator bool() const { return bool(frame_); }

    /// `co_await Other()` inside a sequence: starts Other on the same component (it runs at once
    /// up to its first wait) and resumes this one when it ends, as `co_await StartSequence(...)`.
    struct Awaiter {
        Sequence* child;
        bool await_ready() const { return false; }
        bool await_suspend(Frame waiter);  // false: the child already ended, go on at once
        void await_resume() const {}
    };
    Awaiter operator co_await() && { return Awaiter{this}; }
    /// Gives the routine to the caller (the runner), leaving this empty.
    Frame Release() { return std::exchange(frame_, {}); }

private:
    explicit Sequence(Frame frame) : frame_(frame) {}
    Frame frame_;
};

}  // namespace engine
