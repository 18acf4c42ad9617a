#pragma once

#include <cstddef>

// Memory for tree nodes. Large records hold millions of small nodes; taking
// them from big blocks (2 MB, made ahead as huge pages; a pool's first block
// is smaller) saves the allocator's per-object header and most of its time. Freed nodes are reused by later
// nodes of the same size; the blocks themselves stay with the process.
// Sanitizer builds use the normal allocator so that use-after-free of nodes
// is still caught.
namespace NodePool {
void* allocate(std::size_t size);
void release(void* memory, std::size_t size) noexcept;
// The same for the texts of nodes (comments, tags), kept apart from the
// nodes so that a tree's nodes stay together in memory.
void* allocateText(std::size_t size);
void releaseText(void* memory, std::size_t size) noexcept;
// Bytes of the blocks taken so far (0 in sanitizer builds). They are mapped
// directly, so the allocator's statistics (mallinfo2) do not see them.
std::size_t blockBytes();
} // namespace NodePool
