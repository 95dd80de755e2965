// Feeds arbitrary bytes to the reader of shared floors: as a pack, and, when
// they begin with "#floor=", as a link (base64url, then raw deflate within
// the cap). What it accepts must be a floor that stays inside its folder:
// plain names, no more rooms than the cap, and a pack that writes back to
// the very text it was read from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "level/floor_link.hpp"
#include "level/floor_pack.hpp"

namespace {

void check_name(const std::string& name) {
    if (name.empty() || name.size() > level::MAX_NAME_BYTES || name.front() == '.') std::abort();
    if (name.find("..") != std::string::npos) std::abort();
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        if (!plain) std::abort();
    }
}

void check_floor(const level::FloorPack& pack) {
    check_name(pack.floor);
    if (pack.floor.find('.') != std::string::npos) std::abort();
    if (pack.rooms.empty() || pack.rooms.size() > level::MAX_PACK_ROOMS) std::abort();
    for (const auto& [file, text] : pack.rooms) check_name(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.substr(0, 7) == "#floor=") {
        try {
            check_floor(level::read_floor_link(text));
        } catch (const level::PackRefused& refused) {
            if (std::string_view(refused.what()).find('\n') != std::string_view::npos) std::abort();
        }
        return 0;
    }
    level::FloorPack pack;
    try {
        pack = level::read_pack(text);
    } catch (const level::PackRefused& refused) {
        // A refusal is one line of modest length, whatever the bytes were.
        const std::string_view said = refused.what();
        if (said.empty() || said.find('\n') != std::string_view::npos || said.size() > 2000) std::abort();
        return 0;
    }
    check_floor(pack);
    if (text.size() > level::MAX_PACK_BYTES) std::abort();
    // Read in name order, written in name order: a pack in any other order is
    // the same floor, and its written form is read as the same floor again.
    const std::string written = level::write_pack(pack);
    if (level::read_pack(written).rooms != pack.rooms) std::abort();
    if (level::played_alone(pack).rooms.size() != pack.rooms.size()) std::abort();
    return 0;
}
