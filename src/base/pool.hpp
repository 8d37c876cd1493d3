#pragma once
#include <cstddef>
#include <vector>

namespace scrub {

// Blocks of a few sizes handed out from large chunks, each size from chunks of its own, freed
// blocks reused first. Objects and components come from here so that a scene built in one go
// lies in memory in creation order: the per-frame passes then stream through it instead of
// chasing pointers across the heap. Blocks of 64 bytes and more start on a 64-byte boundary.
class BlockPool {
public:
    static constexpr std::size_t kLargest = 1024;  // larger blocks come from the heap

    BlockPool() = default;
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    void* allocate(std::size_t size);
    // size must be the one given to allocate.
    void deallocate(void* p, std::size_t size) noexcept;

private:
    static constexpr std::size_t kClasses = 4 + kLargest / 64;
    static std::size_t classOf(std::size_t size);
    static std::size_t blockSize(std::size_t cls);
    struct Free {
        Free* next;
    };
    struct SizeClass {
        Free* free = nullptr;
        char* next = nullptr;
        char* end = nullptr;
    };
    SizeClass m_classes[kClasses];
    std::vector<void*> m_chunks;
};

// The pool objects and components of this thread are allocated from. Under the address
// sanitizer they come from the heap instead, so its checks of use after free and leaks see them.
void* allocateEngineBlock(std::size_t size);
void freeEngineBlock(void* p, std::size_t size) noexcept;

}  // namespace scrub
