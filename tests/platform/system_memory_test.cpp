#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "platform/system_memory.hpp"

// Large pictures take their pixels straight from the system: fresh memory
// must read as zeros (a new picture is transparent black) and take writes to
// its last byte.
TEST(SystemMemory, MapsZeroedWritablePagesAndGivesThemBack) {
    for (const std::size_t length : {std::size_t{4096}, std::size_t{3} << 20, std::size_t{30} << 20}) {
        SCOPED_TRACE(length);
        void* mapping = system_memory::map(length);
        ASSERT_NE(mapping, nullptr);
        auto* bytes = static_cast<std::uint8_t*>(mapping);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(mapping) % 4096, 0u);
        std::size_t nonzero = 0;
        for (std::size_t at = 0; at < length; at += 997) nonzero += bytes[at] != 0;
        EXPECT_EQ(nonzero, 0u);
        bytes[0] = 1;
        bytes[length - 1] = 2;
        EXPECT_EQ(bytes[0] + bytes[length - 1], 3);
        system_memory::prefer_huge_pages(mapping, length / 4096 * 4096);
        EXPECT_EQ(bytes[length - 1], 2);
        system_memory::unmap(mapping, length);
    }
}
