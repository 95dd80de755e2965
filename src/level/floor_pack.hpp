#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One floor of a dungeon as one text, to share as a link: the floor's name
// and the text of each room file, in canonical form. Reading one is reading
// a stranger's input: nothing in it may name a place outside the floor's own
// folder, and every room passes the game's reader of room files and its limits.
//
//     TELMARCH FLOOR 1
//     FLOOR 00
//     ROOM room03.lvl 183
//     ...the room file's 183 bytes...
//     ROOM room10.lvl 412
//     ...
//     END
namespace level {

// Why a pack (or a link to one) is refused: one line, in a designer's words.
struct PackRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct FloorPack {
    std::string floor;
    // Each room file's name and text, in name order.
    std::vector<std::pair<std::string, std::string>> rooms;
};

// The largest pack a link may unpack to: the shipped floors are 7 to 18 KB.
constexpr std::size_t MAX_PACK_BYTES = 256 * 1024;
// The most rooms of a shared floor: the shipped ones have 5 to 29.
constexpr std::size_t MAX_PACK_ROOMS = 100;
// The longest floor or room file name.
constexpr std::size_t MAX_NAME_BYTES = 64;
// The longest link fragment after "#floor=": base64url of the compressed pack.
constexpr std::size_t MAX_LINK_CHARS = 64 * 1024;

// The pack's text. Throws PackRefused for a floor read_pack would refuse.
std::string write_pack(const FloorPack& pack);
// The floor a pack holds; throws PackRefused with the first reason it is not one.
FloorPack read_pack(std::string_view text);

// The floor FLOOR of the dungeon folder DIR, its rooms in canonical form;
// throws PackRefused when there is none or it could not be shared.
FloorPack pack_floor(const std::string& dungeon_dir, const std::string& floor);
// Writes the floor as DIR/FLOOR/ with its room files; refuses a floor folder
// that is already there and holds anything.
void write_floor(const FloorPack& pack, const std::string& dungeon_dir);
// The floor to be played alone: its stairs lead out of the dungeon, as the
// last floor's does, since there is no other floor to go down to.
FloorPack played_alone(FloorPack pack);

// base64url (RFC 4648, section 5) without padding, as a link's fragment holds it.
std::string base64url(std::string_view bytes);
// The bytes again; throws PackRefused for a character or a length base64url never has.
std::string from_base64url(std::string_view text);

}  // namespace level
