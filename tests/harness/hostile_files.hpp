#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

// Data files as a careless packager or a hostile modder would ship them:
// pictures whose header promises gigabytes, sounds that play for hours, a
// font without a character map. Each stays well-formed where the game's
// checks look first, so only the check meant for it can refuse it.
namespace hostile {

inline std::uint32_t crc32(const std::string& bytes, std::uint32_t c = 0xFFFFFFFFu) {
    for (const char byte : bytes) {
        c ^= static_cast<unsigned char>(byte);
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c;
}

inline std::string big_endian32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xFFu);
    return bytes;
}

inline std::string png_chunk(const std::string& type, const std::string& data) {
    return big_endian32(static_cast<std::uint32_t>(data.size())) + type + data +
           big_endian32(crc32(type + data) ^ 0xFFFFFFFFu);
}

// A PNG whose every chunk and checksum is right, whose header says
// width x height (8-bit RGBA) and whose data is a few bytes of a zlib stream:
// a picture bomb, small on disk, gigabytes once decoded.
inline std::string png_claiming(std::uint32_t width, std::uint32_t height) {
    const std::string header = big_endian32(width) + big_endian32(height) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header) +
           png_chunk("IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + png_chunk("IEND", "");
}

// The PNG with its header saying width x height pixels of bit_depth bits
// instead (its checksum made right again): every chunk stays whole, the
// image data no longer fits the header.
inline std::string png_with_header(std::string png, std::uint32_t width, std::uint32_t height, int bit_depth) {
    constexpr std::size_t DATA = 16;  // signature, the header's length and type
    png.replace(DATA, 9, big_endian32(width) + big_endian32(height) + static_cast<char>(bit_depth));
    png.replace(DATA + 13, 4, big_endian32(crc32(png.substr(DATA - 4, 17)) ^ 0xFFFFFFFFu));
    return png;
}

// The PNG with only the first `keep` bytes of its image data, in one IDAT
// chunk with a right checksum, then its end: whole chunks, a cut stream.
inline std::string png_with_data_cut(const std::string& png, std::size_t keep) {
    std::string before_data;
    std::string data;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = (static_cast<std::size_t>(static_cast<unsigned char>(png[at])) << 24) |
                                   (static_cast<std::size_t>(static_cast<unsigned char>(png[at + 1])) << 16) |
                                   (static_cast<std::size_t>(static_cast<unsigned char>(png[at + 2])) << 8) |
                                   static_cast<unsigned char>(png[at + 3]);
        const std::string type = png.substr(at + 4, 4);
        if (type == "IDAT") data += png.substr(at + 8, length);
        if (type != "IDAT" && type != "IEND" && data.empty()) before_data += png.substr(at, 12 + length);
        at += 12 + length;
    }
    return png.substr(0, 8) + before_data + png_chunk("IDAT", data.substr(0, keep)) + png_chunk("IEND", "");
}

// The bytes with one of them changed.
inline std::string flipped(std::string bytes, std::size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    return bytes;
}

// Where the first IDAT chunk's data of a PNG begins.
inline std::size_t png_data_offset(const std::string& png) { return png.find("IDAT") + 4; }

// The Ogg page at `page` with its checksum made right again.
inline void ogg_fix_checksum(std::string& ogg, std::size_t page) {
    for (int i = 0; i < 4; ++i) ogg[page + 22 + static_cast<std::size_t>(i)] = '\0';
    const std::size_t segments = static_cast<unsigned char>(ogg[page + 26]);
    std::size_t length = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i) length += static_cast<unsigned char>(ogg[page + 27 + i]);
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(ogg[page + i])) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i)
        ogg[page + 22 + static_cast<std::size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xFFu);
}

// An Ogg Vorbis file whose last page says it ends after `seconds` (its
// checksum made right again): to the game's length check the same as a
// sound of that length.
inline std::string ogg_lasting(std::string ogg, double seconds) {
    const std::size_t last = ogg.rfind("OggS");
    const std::size_t id = ogg.find("\x01vorbis");
    std::uint32_t rate = 0;
    for (int i = 3; i >= 0; --i)
        rate = (rate << 8) | static_cast<unsigned char>(ogg[id + 12 + static_cast<std::size_t>(i)]);
    const auto samples = static_cast<std::uint64_t>(seconds * rate);
    for (int i = 0; i < 8; ++i)
        ogg[last + 6 + static_cast<std::size_t>(i)] = static_cast<char>((samples >> (8 * i)) & 0xFFu);
    ogg_fix_checksum(ogg, last);
    return ogg;
}

// An Ogg Vorbis file whose every page says no packet ends on it (a position
// of all ones), each checksum made right again: a decoder finds the packets
// but never a place in the sound, and plays silence.
inline std::string ogg_without_positions(std::string ogg) {
    for (std::size_t page = 0; page + 27 <= ogg.size();) {
        ogg.replace(page + 6, 8, std::string(8, '\xff'));
        ogg_fix_checksum(ogg, page);
        const std::size_t segments = static_cast<unsigned char>(ogg[page + 26]);
        std::size_t length = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i) length += static_cast<unsigned char>(ogg[page + 27 + i]);
        page += length;
    }
    return ogg;
}

// An Ogg Vorbis file with its last page copied `times` more times at its
// end: every copy keeps a right checksum and the same position, so the
// pages still claim the old length while holding ever more packets, as a
// file that lies about its length would.
inline std::string ogg_with_last_page_repeated(const std::string& ogg, int times) {
    const std::string last = ogg.substr(ogg.rfind("OggS"));
    std::string bytes = ogg;
    for (int i = 0; i < times; ++i) bytes += last;
    return bytes;
}

// A TrueType font whose character map lists no subtable and whose glyphs
// have no names (from which FreeType would make a character map of its
// own): it opens, but has a glyph for no character.
inline std::string font_without_character_map(std::string ttf) {
    const auto u16 = [&ttf](std::size_t at) {
        return static_cast<std::size_t>((static_cast<unsigned char>(ttf[at]) << 8) |
                                        static_cast<unsigned char>(ttf[at + 1]));
    };
    const auto u32 = [&u16](std::size_t at) { return (u16(at) << 16) | u16(at + 2); };
    const std::size_t tables = u16(4);
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = 12 + 16 * i;
        if (ttf.compare(record, 4, "cmap") == 0) ttf.replace(u32(record + 8), 4, std::string(4, '\0'));
        if (ttf.compare(record, 4, "post") == 0) ttf.replace(u32(record + 8), 4, std::string("\0\3\0\0", 4));
    }
    return ttf;
}

// A TrueType font with every byte of its table `tag` set to `fill` (a
// table of glyph offsets all naught leaves every glyph without an outline,
// one of advances all naught every glyph without room): its character map
// stays whole, so every character still has a glyph.
inline std::string font_with_table_filled(std::string ttf, const std::string& tag, char fill) {
    const auto u16 = [&ttf](std::size_t at) {
        return static_cast<std::size_t>((static_cast<unsigned char>(ttf[at]) << 8) |
                                        static_cast<unsigned char>(ttf[at + 1]));
    };
    const auto u32 = [&u16](std::size_t at) { return (u16(at) << 16) | u16(at + 2); };
    for (std::size_t i = 0; i < u16(4); ++i) {
        const std::size_t record = 12 + 16 * i;
        if (ttf.compare(record, 4, tag) == 0)
            ttf.replace(u32(record + 8), u32(record + 12), std::string(u32(record + 12), fill));
    }
    return ttf;
}

}  // namespace hostile
