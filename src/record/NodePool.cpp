#include "record/NodePool.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define EDITOR_NODE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EDITOR_NODE_POOL 0
#endif
#endif
#ifndef EDITOR_NODE_POOL
#define EDITOR_NODE_POOL 1
#endif

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 16; // objects up to 256 bytes
constexpr std::size_t kBlockSize = 1 << 20;

struct FreeSlot {
    FreeSlot* next;
};

// Nodes are made on the GUI thread; the lock only guards against a stray
// other thread. Uncontended it costs one atomic exchange and one store (no
// wake-up call on every release, which showed in profiles of large reads).
class SpinLock {
public:
    void lock()
    {
        while (flag_.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
    }
    void unlock() { flag_.clear(std::memory_order_release); }

private:
    std::atomic_flag flag_;
};

class Pool {
public:
    void* allocate(std::size_t size)
    {
        const std::size_t index = (size + kGranule - 1) / kGranule;
        std::lock_guard<SpinLock> lock(lock_);
        if (FreeSlot* slot = free_[index]) {
            free_[index] = slot->next;
            return slot;
        }
        const std::size_t bytes = index * kGranule;
        if (left_ < bytes) {
            blocks_.emplace_back(new std::byte[kBlockSize]); // left uninitialised
            next_ = blocks_.back().get();
            left_ = kBlockSize;
        }
        void* memory = next_;
        next_ += bytes;
        left_ -= bytes;
        return memory;
    }

    void release(void* memory, std::size_t size) noexcept
    {
        const std::size_t index = (size + kGranule - 1) / kGranule;
        std::lock_guard<SpinLock> lock(lock_);
        auto* slot = static_cast<FreeSlot*>(memory);
        slot->next = free_[index];
        free_[index] = slot;
    }

private:
    SpinLock lock_;
    std::array<FreeSlot*, kClasses + 1> free_ {};
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
};

[[maybe_unused]] Pool& pool()
{
    // Never destroyed: nodes of static trees may be released at exit.
    static Pool* instance = new Pool;
    return *instance;
}

} // namespace

void* NodePool::allocate(std::size_t size)
{
    if (!EDITOR_NODE_POOL || size > kClasses * kGranule)
        return ::operator new(size);
    return pool().allocate(size);
}

void NodePool::release(void* memory, std::size_t size) noexcept
{
    if (!EDITOR_NODE_POOL || size > kClasses * kGranule) {
        ::operator delete(memory);
        return;
    }
    pool().release(memory, size);
}
