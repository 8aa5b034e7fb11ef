/*
 * Serves each request from the free list of its size class, carving a new chunk with Refill when
 * that list is empty. Free works out the class again from the size it is given, so both calls need
 * the same size to meet at the same list. Chunks are released only when the static pool is
 * destroyed.
 */
#include "engine/sequence/SequenceFramePool.h"

#include <new>

namespace engine {

SequenceFramePool& SequenceFramePool::Get() {
    static SequenceFramePool pool;
    return pool;
}

SequenceFramePool::~SequenceFramePool() {
    for (void* chunk : chunks_) ::operator delete(chunk, std::align_val_t(alignof(std::max_align_t)));
}

int SequenceFramePool::ClassOf(size_t size) {
    // A request for 300 bytes passes over 128 and 256 and lands in class 2 (512); one for 4097
    // yields -1.
    size_t block = kSmallest;
    for (int c = 0; c < int(kClassCount); ++c, block *= 2)
        if (size <= block) return c;
    return -1;
}

void SequenceFramePool::Refill(int sizeClass) {
    const size_t block = kSmallest << sizeClass;
    const size_t count = kChunkBytes / block;
    auto* chunk = static_cast<unsigned char*>(
        ::operator new(block * count, std::align_val_t(alignof(std::max_align_t))));
    ++heapAllocations_;
    chunks_.push_back(chunk);
    // Pushing from the last block down leaves the chunk's lowest address at the head of the list.
    for (size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * block);
        b->next = free_[sizeClass];
        free_[sizeClass] = b;
    }
}

void* SequenceFramePool::Allocate(size_t size) {
    ++live_;
    const int c = ClassOf(size);
    if (c < 0) {
        ++heapAllocations_;
        return ::operator new(size);
    }
    if (!free_[c]) Refill(c);
    FreeBlock* b = free_[c];
    free_[c] = b->next;
    return b;
}

void SequenceFramePool::Free(void* block, size_t size) {
    if (!block) return;
    --live_;
    const int c = ClassOf(size);
    if (c < 0) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = free_[c];
    free_[c] = b;
}

}  // namespace engine
