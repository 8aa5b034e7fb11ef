#pragma once
// SequenceFramePool: where coroutine frames of sequences live. Frames are sorted into a few size
// classes, each a free list carved from chunks; a freed frame goes back to its list, so starting
// and finishing sequences in the steady state never reaches the general heap. Frames above the
// largest class come from the heap (and are counted).
//
// Process-wide like the handle table: a frame is made when a sequence function is called, which
// may happen before an engine runs or after it went (a Sequence value that was never started).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class SequenceFramePool {
public:
    static SequenceFramePool& Get();
    ~SequenceFramePool();

    /// A block of at least `size` bytes, aligned for any frame.
    void* Allocate(size_t size);
    /// Gives back a block of Allocate(size); `size` must be the size it was asked for.
    void Free(void* block, size_t size);

    /// Times the pool reached the general heap (new chunks and oversized frames) since start.
    uint64_t heapAllocations() const { return heapAllocations_; }
    /// Frames handed out and not yet freed.
    size_t liveFrames() const { return live_; }

private:
    SequenceFramePool() = default;
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr size_t kClassCount = 6;
    static constexpr size_t kSmallest = 128;  // classes: 128, 256, ... 4096 bytes
    static constexpr size_t kChunkBytes = 32 * 1024;
    static int ClassOf(size_t size);
    void Refill(int sizeClass);

    FreeBlock* free_[kClassCount] = {};
    std::vector<void*> chunks_;
    uint64_t heapAllocations_ = 0;
    size_t live_ = 0;
};

}  // namespace engine
