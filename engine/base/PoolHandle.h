#pragma once
// PoolHandle: names one use of a slot of a pool (a tween, a tween chain, a sequence): the slot's
// index and the serial the slot was given when it was taken. Serials are process-wide and never
// 0, so a handle kept past its use, or one from an engine that is gone, matches no later use of
// any pool's slot; the empty handle (serial 0) matches nothing. Cheap to copy; checking one is a
// bounds test and a compare.

#include <cstdint>

namespace engine {

struct PoolHandle {
    uint32_t slot = 0;
    uint32_t serial = 0;  // 0 = empty

    explicit operator bool() const { return serial != 0; }
    bool operator==(const PoolHandle&) const = default;

    /// A serial for a slot being taken: the process's next, skipping 0 when it wraps.
    static uint32_t NextSerial();

    /// The record of `pool` (indexable, with size() and records carrying `serial`) that this
    /// handle names while that use lasts; null for an empty, ended or foreign handle.
    template <class Pool>
    auto* Find(Pool& pool) const {
        return serial != 0 && slot < pool.size() && pool[slot].serial == serial ? &pool[slot] : nullptr;
    }
};

}  // namespace engine
