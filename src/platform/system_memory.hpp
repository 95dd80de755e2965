#pragma once

#include <cstddef>

// Memory straight from the operating system, for pictures big enough that
// the heap's way of keeping freed blocks costs the player more than it saves.
namespace system_memory {

// Zeroed, page-aligned memory of `length` bytes, or nullptr when the system
// refuses; give it back with `unmap`.
void* map(std::size_t length);
void unmap(void* mapping, std::size_t length);

// Asks for huge pages under [at, at + length) where the system gives them
// without special rights (Linux's transparent huge pages); elsewhere nothing.
void prefer_huge_pages(void* at, std::size_t length);

// Makes the heap give every freed block of at least `bytes` back to the
// system at once, instead of keeping it for later use.
void return_freed_blocks_from(std::size_t bytes);

}  // namespace system_memory
