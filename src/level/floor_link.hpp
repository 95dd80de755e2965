#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "level/floor_pack.hpp"

// A shared floor as a link's fragment, "#floor=" and the floor's pack,
// compressed (raw deflate) and in base64url. The web page reads the same
// fragment with the browser's own raw-deflate decompressor and the same
// limits (floor_pack.hpp), then hands the pack to read_pack.
namespace level {

// Whether this build makes and reads links (it needs zlib: the Linux build).
bool links_available();

// "#floor=..." for the floor.
std::string floor_link(const FloorPack& pack);
// The floor a link holds: a whole address, "#floor=..." or "floor=..."; throws
// PackRefused with the first reason it is not one.
FloorPack read_floor_link(std::string_view link);

// The part of a link after "floor=", or throws PackRefused.
std::string_view link_payload(std::string_view link);
// Raw deflate at its best compression.
std::string deflated(std::string_view bytes);
// The bytes again, refused as soon as they come to more than `cap`: the
// decompressor is given room for cap + 1 bytes and no more.
std::string inflated(std::string_view compressed, std::size_t cap);

}  // namespace level
