#include "platform/system_memory.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace system_memory {

#ifdef _WIN32

void* map(std::size_t length) { return VirtualAlloc(nullptr, length, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }

void unmap(void* mapping, std::size_t) { VirtualFree(mapping, 0, MEM_RELEASE); }

// Large pages on Windows need the "lock pages in memory" right, which a
// player's account does not have.
void prefer_huge_pages(void*, std::size_t) {}

// Windows' heap already takes blocks this large straight from the system and
// gives them back when freed.
void return_freed_blocks_from(std::size_t) {}

#else

void* map(std::size_t length) {
    void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return mapping == MAP_FAILED ? nullptr : mapping;
}

void unmap(void* mapping, std::size_t length) { munmap(mapping, length); }

void prefer_huge_pages(void* at, std::size_t length) { madvise(at, length, MADV_HUGEPAGE); }

void return_freed_blocks_from(std::size_t bytes) {
    // glibc raises its mmap threshold to the largest block ever freed, so after
    // a 4K window every later picture came from the heap, which it never hands
    // back: memory stayed at its 4K peak. A fixed threshold keeps pictures in
    // their own mappings, returned to the system when freed.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes));
}

#endif

}  // namespace system_memory
