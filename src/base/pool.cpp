/*
 * Serves small blocks from per-size free lists and 256 KiB chunks. No block carries a header, so
 * deallocate finds the size class from the caller's size alone, and a freed block holds its list
 * link in its own first bytes. Chunks return to the heap only with the pool's destruction.
 */
#include "base/pool.hpp"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SCRUB_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCRUB_POOL_BYPASS 1
#endif
#endif

namespace scrub {
namespace {
constexpr std::size_t kChunk = 256 * 1024;
constexpr std::align_val_t kChunkAlign{64};
}  // namespace

BlockPool::~BlockPool() {
    for (void* c : m_chunks) ::operator delete(c, kChunkAlign);
}

// Classes 0 to 3 step by 16 bytes, later ones by 64. Size 0 shares class 0; 65 gives 3 + 128 / 64
// - 1 = 4, whose blocks hold 128 bytes.
std::size_t BlockPool::classOf(std::size_t size) {
    if (size <= 64) return (size + 15) / 16 - (size ? 1 : 0);  // 16, 32, 48, 64 -> 0..3
    return 3 + (size + 63) / 64 - 1;  // 128 -> 4, 192 -> 5, ...
}

std::size_t BlockPool::blockSize(std::size_t cls) { return cls < 4 ? (cls + 1) * 16 : (cls - 2) * 64; }

void* BlockPool::allocate(std::size_t size) {
    if (size > kLargest) return ::operator new(size, kChunkAlign);
    SizeClass& k = m_classes[classOf(size)];
    if (k.free) {
        Free* f = k.free;
        k.free = f->next;
        return f;
    }
    const std::size_t bs = blockSize(classOf(size));
    if (k.next == k.end) {
        // Room for the pointer comes first, so push_back cannot throw and leak the new chunk.
        m_chunks.reserve(m_chunks.size() + 1);
        auto* c = static_cast<char*>(::operator new(kChunk, kChunkAlign));
        m_chunks.push_back(c);
        k.next = c;
        // The end is a whole number of blocks, so next meets it exactly: 48-byte blocks use 5461 *
        // 48 = 262128 of 262144 bytes.
        k.end = c + kChunk / bs * bs;
    }
    void* p = k.next;
    k.next += bs;
    return p;
}

void BlockPool::deallocate(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size > kLargest) {
        ::operator delete(p, kChunkAlign);
        return;
    }
    SizeClass& k = m_classes[classOf(size)];
    auto* f = static_cast<Free*>(p);
    f->next = k.free;
    k.free = f;
}

#ifdef SCRUB_POOL_BYPASS
void* allocateEngineBlock(std::size_t size) { return ::operator new(size); }
void freeEngineBlock(void* p, std::size_t) noexcept { ::operator delete(p); }
#else
namespace {
// Never destroyed: objects of static lifetime may be freed after this thread's locals are gone.
BlockPool& threadPool() {
    thread_local BlockPool* pool = new BlockPool;
    return *pool;
}
}  // namespace
void* allocateEngineBlock(std::size_t size) { return threadPool().allocate(size); }
void freeEngineBlock(void* p, std::size_t size) noexcept { threadPool().deallocate(p, size); }
#endif

}  // namespace scrub
