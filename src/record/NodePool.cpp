#include "record/NodePool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <system_error>
#include <thread>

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
constexpr std::size_t kLineGranules = 64 / kGranule;
constexpr std::size_t kClasses = 16; // objects up to 256 bytes
// The size of a transparent huge page: the block maker's blocks are made
// as one (BlockPages::Huge). On a virtual machine whose host keeps its own
// copy of the guest's page tables, the first write to each small page cost
// microseconds even after the page was made: 64 MB of nodes took 85 ms to
// write in small pages and 2 ms in huge ones. A huge page that comes fresh
// from the host (one that hands freed memory back) takes longer to make:
// when the reading thread made them itself, a 100 MB record read in 2.35 s
// instead of 1.71 s. So only the maker's thread makes huge pages.
constexpr std::size_t kBlockSize = std::size_t {2} << 20;
// A pool's first block is smaller and gets its pages as they are touched: a
// small record touches a few of them, and a large one does not wait for
// hundreds of single page faults (on the machine above, 5 ms for the 2 MB
// of a first block of kBlockSize in each pool) before blocks made ahead
// take over.
constexpr std::size_t kFirstBlockSize = std::size_t {256} << 10;

struct FreeSlot {
    FreeSlot* next;
};

struct Block {
    std::byte* start;
    std::size_t size;
};

// A pool's first block (kFirstBlockSize), its pages made as they are
// touched.
Block mapFirstBlock()
{
    void* memory
        = ::mmap(nullptr, kFirstBlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    return {static_cast<std::byte*>(memory), kFirstBlockSize};
}

// How a block of kBlockSize gets its memory pages, all at once: every byte
// of it is written soon, and one call makes all its pages, where touching
// them made one page fault each.
enum class BlockPages {
    Small,
    Huge, // as a huge page where the kernel has one (see kBlockSize)
};

// A block of kBlockSize bytes aligned to kBlockSize, so that it can be one
// huge page. Maps twice that and trims both ends: mmap only promises page
// alignment.
std::byte* mapBlock(BlockPages pages)
{
    const std::size_t mapped = 2 * kBlockSize;
    void* memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    auto* start = static_cast<std::byte*>(memory);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    auto* block = start + ((kBlockSize - address % kBlockSize) % kBlockSize);
    if (block != start)
        ::munmap(start, static_cast<std::size_t>(block - start));
    if (std::byte* end = block + kBlockSize; end != start + mapped)
        ::munmap(end, static_cast<std::size_t>(start + mapped - end));
#ifdef MADV_POPULATE_WRITE
    // A kernel without the advice refuses it, and the pages come by faults.
    if (pages == BlockPages::Huge)
        ::madvise(block, kBlockSize, MADV_HUGEPAGE);
    ::madvise(block, kBlockSize, MADV_POPULATE_WRITE);
#else
    (void)pages;
#endif
    return block;
}

// Makes the next block while the current one fills, on a thread of its own:
// making a block's pages took a sixth of reading a large record, time the
// reading thread no longer waits for. One spare block is kept ready for each
// pool that has taken a block (with one spare for both, the reading thread
// found none six times while reading a million nodes: the other pool had
// just taken it); a taker that finds none (it used blocks faster than they
// were made) makes one itself.
class BlockMaker {
public:
    static constexpr std::size_t kPools = 2;

    // firstOfPool: the pool takes its first block, which is one of
    // kFirstBlockSize; the others are of kBlockSize.
    Block take(std::size_t pool, bool firstOfPool)
    {
        // Without a spare the taker makes the block, in small pages (see
        // kBlockSize).
        Block block {nullptr, kBlockSize};
        if (firstOfPool)
            block = mapFirstBlock();
        else if (!(block.start = spares_[pool].exchange(nullptr, std::memory_order_acquire)))
            block.start = mapBlock(BlockPages::Small);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            wanted_[pool] = true;
            if (!started_) {
                started_ = true;
                // Lives as long as the process; the maker is never destroyed.
                // Without a thread (none could be started) every block is
                // made here, by its taker.
                try {
                    std::thread([this] { run(); }).detach();
                } catch (const std::system_error&) {
                }
            }
        }
        wake_.notify_one();
        return block;
    }

private:
    void run()
    {
        for (;;) {
            std::array<bool, kPools> wanted {};
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock,
                    [this] { return std::find(wanted_.begin(), wanted_.end(), true) != wanted_.end(); });
                std::swap(wanted, wanted_);
            }
            // Only this thread puts blocks here, so a spare found is still
            // there. Out of memory, the taker meets the failure itself.
            for (std::size_t pool = 0; pool < kPools; ++pool) {
                if (!wanted[pool] || spares_[pool].load(std::memory_order_relaxed))
                    continue;
                try {
                    spares_[pool].store(mapBlock(BlockPages::Huge), std::memory_order_release);
                } catch (const std::bad_alloc&) {
                }
            }
        }
    }

    std::array<std::atomic<std::byte*>, kPools> spares_ {};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::array<bool, kPools> wanted_ {};
    bool started_ = false;
};

// One maker serves both pools. Never destroyed, like its thread.
BlockMaker& blockMaker()
{
    static BlockMaker* instance = new BlockMaker;
    return *instance;
}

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
    // With wholeLines, objects larger than a cache line take whole lines, so
    // that a line-sized object made after one starts on a line of its own
    // (node pool: a move node after a variation head straddled two lines,
    // and every walk over the tree paid for both).
    // makerSlot: the pool's place among the block maker's spares.
    Pool(bool wholeLines, std::size_t makerSlot)
        : wholeLines_(wholeLines)
        , makerSlot_(makerSlot)
    {
    }

    void* allocate(std::size_t size)
    {
        const std::size_t index = classOf(size);
        std::lock_guard<SpinLock> lock(lock_);
        if (FreeSlot* slot = free_[index]) {
            free_[index] = slot->next;
            return slot;
        }
        const std::size_t bytes = index * kGranule;
        if (left_ < bytes) {
            const Block block = blockMaker().take(makerSlot_, next_ == nullptr);
            next_ = block.start;
            left_ = block.size;
            blockBytes_.fetch_add(block.size, std::memory_order_relaxed);
        }
        void* memory = next_;
        next_ += bytes;
        left_ -= bytes;
        return memory;
    }

    void release(void* memory, std::size_t size) noexcept
    {
        const std::size_t index = classOf(size);
        std::lock_guard<SpinLock> lock(lock_);
        auto* slot = static_cast<FreeSlot*>(memory);
        slot->next = free_[index];
        free_[index] = slot;
    }

    std::size_t blockBytes() const { return blockBytes_.load(std::memory_order_relaxed); }

private:
    // The free list of size: its bytes in granules, rounded up to whole
    // cache lines above one line when the pool keeps lines.
    std::size_t classOf(std::size_t size) const
    {
        std::size_t granules = (size + kGranule - 1) / kGranule;
        if (wholeLines_ && granules > kLineGranules)
            granules = (granules + kLineGranules - 1) / kLineGranules * kLineGranules;
        return granules;
    }

    const bool wholeLines_;
    const std::size_t makerSlot_;
    SpinLock lock_;
    std::array<FreeSlot*, kClasses + 1> free_ {};
    // Blocks are never unmapped: freed nodes go to the free lists.
    std::atomic<std::size_t> blockBytes_ {0};
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
};

// Nodes and node texts come from pools of their own: in one pool, the
// slots a freed tree left behind mixed texts among the nodes of the next
// tree read into them, and walking that tree (writing it) took a quarter
// longer.
Pool& pool()
{
    // Never destroyed: nodes of static trees may be released at exit.
    static Pool* instance = new Pool(true, 0);
    return *instance;
}

Pool& textPool()
{
    static Pool* instance = new Pool(false, 1);
    return *instance;
}

// Memory of a pool (given by its accessor, so that builds without pools
// make none), or of the allocator for sizes the pools do not serve.
void* allocateIn(Pool& (*pool)(), std::size_t size)
{
    if (!EDITOR_NODE_POOL || size > kClasses * kGranule)
        return ::operator new(size);
    return pool().allocate(size);
}

void releaseIn(Pool& (*pool)(), void* memory, std::size_t size) noexcept
{
    if (!EDITOR_NODE_POOL || size > kClasses * kGranule) {
        ::operator delete(memory);
        return;
    }
    pool().release(memory, size);
}

} // namespace

void* NodePool::allocate(std::size_t size)
{
    return allocateIn(pool, size);
}

void NodePool::release(void* memory, std::size_t size) noexcept
{
    releaseIn(pool, memory, size);
}

void* NodePool::allocateText(std::size_t size)
{
    return allocateIn(textPool, size);
}

void NodePool::releaseText(void* memory, std::size_t size) noexcept
{
    releaseIn(textPool, memory, size);
}

std::size_t NodePool::blockBytes()
{
    return EDITOR_NODE_POOL ? pool().blockBytes() + textPool().blockBytes() : 0;
}
