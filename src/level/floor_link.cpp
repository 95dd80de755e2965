#include "level/floor_link.hpp"

#if TELMARCH_FLOOR_LINKS
#include <zlib.h>
#endif

namespace level {

namespace {

constexpr std::string_view KEY = "floor=";

}  // namespace

std::string_view link_payload(std::string_view link) {
    // A link pasted from a message often brings a blank or a line end along.
    while (!link.empty() && std::string_view(" \t\r\n").find(link.front()) != std::string_view::npos)
        link.remove_prefix(1);
    while (!link.empty() && std::string_view(" \t\r\n").find(link.back()) != std::string_view::npos)
        link.remove_suffix(1);
    const std::size_t hash = link.find('#');
    if (hash != std::string_view::npos) link.remove_prefix(hash + 1);
    if (link.substr(0, KEY.size()) != KEY) throw PackRefused("this is no link to a shared floor (no #floor= in it)");
    link.remove_prefix(KEY.size());
    if (link.size() > MAX_LINK_CHARS)
        throw PackRefused("the link is too long: " + std::to_string(link.size()) +
                          " characters after #floor=, at most " + std::to_string(MAX_LINK_CHARS));
    return link;
}

std::string floor_link(const FloorPack& pack) {
    const std::string payload = base64url(deflated(write_pack(pack)));
    if (payload.size() > MAX_LINK_CHARS)
        throw PackRefused("the floor's link would be " + std::to_string(payload.size()) + " characters, at most " +
                          std::to_string(MAX_LINK_CHARS));
    // Appended rather than joined to a literal: g++ 12 at -O2 takes "#" + a
    // string for an overlapping copy (GCC bug 105329), which -Werror makes fatal.
    std::string link = "#";
    link += KEY;
    link += payload;
    return link;
}

FloorPack read_floor_link(std::string_view link) {
    return read_pack(inflated(from_base64url(link_payload(link)), MAX_PACK_BYTES));
}

#if TELMARCH_FLOOR_LINKS

bool links_available() { return true; }

std::string deflated(std::string_view bytes) {
    z_stream stream{};
    // Raw deflate (negative window bits): no zlib header, as the browser's
    // DecompressionStream('deflate-raw') reads it.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw PackRefused("cannot compress the floor");
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) throw PackRefused("cannot compress the floor");
    return out;
}

std::string inflated(std::string_view compressed, std::size_t cap) {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) throw PackRefused("cannot decompress the link");
    // Room for one byte past the cap: a stream that fills it is refused
    // without another byte of it decompressed.
    std::string out(cap + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_FINISH);
    const std::size_t size = stream.total_out;
    const bool rest = stream.avail_in > 0;
    inflateEnd(&stream);
    if (size > cap)
        throw PackRefused("the link unpacks to more than the " + std::to_string(cap / 1024) +
                          " KB a shared floor may be");
    if (status != Z_STREAM_END || rest) throw PackRefused("the link is damaged: its compressed floor does not unpack");
    out.resize(size);
    return out;
}

#else

bool links_available() { return false; }

// Builds without zlib (the browser's and Windows' builds) make no links: the
// page decompresses with the browser's own decompressor.
std::string deflated(std::string_view) { throw PackRefused("this build makes no links: it was built without zlib"); }
std::string inflated(std::string_view, std::size_t) {
    throw PackRefused("this build reads no links: it was built without zlib");
}

#endif

}  // namespace level
