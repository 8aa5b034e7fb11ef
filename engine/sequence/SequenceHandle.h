#pragma once
// SequenceHandle: names one started sequence. Cheap to copy; a handle of a sequence that ended
// (finished, stopped, or from an engine that is gone) reads as not running and is harmless to
// stop or wait for. An empty handle (default) is never running.

#include "engine/base/PoolHandle.h"
#include "engine/sequence/Sequence.h"

#include <cstdint>

namespace engine {

struct SequenceHandle : PoolHandle {
    /// True while the sequence has neither finished nor been stopped. Cost: one slot lookup.
    bool running() const;
    bool operator==(const SequenceHandle&) const = default;

    // `co_await handle` inside a sequence: resumes once this sequence has ended. Waiting for one
    // that already ended goes on at once; when it finishes during the sequences phase the waiter
    // resumes right after it, in the same frame; when it is stopped, on the next frame.
    bool await_ready() const { return !running(); }
    void await_suspend(Sequence::Frame waiter) const;
    void await_resume() const {}
};

}  // namespace engine
