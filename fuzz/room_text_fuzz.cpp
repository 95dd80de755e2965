// Feeds arbitrary bytes through the room reader's text step, the part of the
// game that reads room files, and checks what it hands on: every described
// tile lies on the grid and every line that is handed on has tokens.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/room_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    room_text::read(text, [](const RoomFileLine& line) {
        if (line.tokens.empty()) std::abort();
        if (line.malformed && line.line) std::abort();
        // The report of a bad line stays one line of modest length.
        const std::string report = room_text::list_form(line.tokens);
        if (report.find('\n') != std::string::npos || report.size() > 2000) std::abort();
        if (!line.line) return;
        using K = RoomLine::Keyword;
        const RoomLine& described = *line.line;
        const bool on_tile = described.keyword == K::STAIR || described.keyword == K::PLAYER ||
                             described.keyword == K::ENEMY || described.keyword == K::ITEM ||
                             described.keyword == K::ENTITY;
        if (on_tile && (described.x < 0 || described.x > 12 || described.y < 0 || described.y > 8)) std::abort();
    });
    return 0;
}
