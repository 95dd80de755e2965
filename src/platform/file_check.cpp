/*
 * Refuses bad files before anything decodes them, and says why in one line. A path must name a
 * regular file, which is then read whole up to a limit; its bytes go through a walk over PNG
 * chunks or Ogg pages that tests lengths against the bytes left and checksums against tables built
 * on first use. The walk yields the picture's size or the sound's playing time. A failed check
 * throws Refused, so a returned value means the walk reached its end.
 */
#include "platform/file_check.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

#include "platform/utf8_path.hpp"

namespace file_check {
namespace {

using Crc32Table = std::array<std::uint32_t, 256>;

// PNG's checksum: the reflected CRC-32 of zlib.
const Crc32Table& png_table() {
    // Built on the first call and kept, so png_crc spends one lookup on a byte instead of eight
    // shifts. For n = 128, seven shifts bring the value down to 1, and the eighth leaves
    // 0xEDB88320.
    static const Crc32Table table = [] {
        Crc32Table t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

std::uint32_t png_crc(const unsigned char* data, std::size_t size) {
    const Crc32Table& table = png_table();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Ogg's page checksum: the same polynomial, unreflected, from zero.
const Crc32Table& ogg_table() {
    static const Crc32Table table = [] {
        Crc32Table t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            // The byte starts at the top because this form shifts left: for n = 1, seven shifts
            // give 0x80000000, and the eighth drops that bit and leaves 0x04C11DB7.
            std::uint32_t c = n << 24;
            for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

std::uint32_t big_endian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t little_endian32(const unsigned char* p) {
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

std::uint64_t little_endian64(const unsigned char* p) {
    return (std::uint64_t{little_endian32(p + 4)} << 32) | little_endian32(p);
}

// The text goes into error messages, where raw bytes of a damaged type must not appear. No name
// that png_size compares with contains '?', so a replaced byte cannot turn a bad type into a known
// one.
std::string printable_type(const unsigned char* type) {
    std::string text;
    for (int i = 0; i < 4; ++i) text += (type[i] >= 0x21 && type[i] < 0x7F) ? static_cast<char>(type[i]) : '?';
    return text;
}

}  // namespace

Refused::Refused(const std::string& what, const std::string& path, const std::string& why)
    : std::runtime_error(what + " " + readable(path, 200) + ": " + why), reason_(why) {}

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The open regular file at `path`, or an error "<what> <path>: <the system's reason>".
File open_regular(const std::string& path, const std::string& what) {
    std::error_code error;
    const auto status = std::filesystem::status(utf8_path(path), error);
    if (error) throw Refused(what, path, error.message());
    if (std::filesystem::is_directory(status)) throw Refused(what, path, std::strerror(EISDIR));
    if (!std::filesystem::is_regular_file(status)) throw Refused(what, path, "not a regular file");
    File file(open_for_reading(path), std::fclose);
    if (!file) throw Refused(what, path, std::strerror(errno));
    return file;
}

}  // namespace

// The returned handle is dropped at once, which closes the file again.
void check_readable(const std::string& path, const std::string& what) { open_regular(path, what); }

std::string read_file(const std::string& path, const std::string& what, std::size_t limit) {
    const File file = open_regular(path, what);
    std::string bytes;
    // One byte past the limit tells a file that is too big, even one that grows.
    std::array<char, 65536> block{};
    // The size is tested before each block, so at most one block beyond the limit is held: 64 KiB
    // over 32 MiB by default. A short read means the end or an error, which ferror tells apart
    // afterwards.
    while (bytes.size() <= limit) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), file.get());
        bytes.append(block.data(), got);
        if (got < block.size()) break;
    }
    if (std::ferror(file.get())) throw Refused(what, path, std::strerror(errno));
    if (bytes.size() > limit) throw Refused(what, path, "larger than " + std::to_string(limit >> 20) + " MiB");
    return bytes;
}

std::pair<int, int> png_size(const std::string& text, const std::string& path) {
    const auto fail = [&path](const std::string& reason) { return Refused("Cannot load picture", path, reason); };
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(bytes, SIGNATURE, 8) != 0) throw fail("not a PNG file");
    std::size_t at = 8;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool header = false;
    bool data = false;
    for (;;) {
        // Twelve bytes are a chunk's length, type and checksum. The whole chunk is checked to fit
        // before `at` moves past it, so `at` never exceeds `size` and these unsigned subtractions
        // cannot wrap.
        if (size - at < 12) throw fail("cut short before its end");
        const std::uint32_t length = big_endian32(bytes + at);
        const unsigned char* type = bytes + at + 4;
        if (length > 0x7FFFFFFFu || size - at - 12 < length) throw fail("cut short before its end");
        const std::string name = printable_type(type);
        // The checksum covers the type and the data but not the length field. The cap on `length`
        // above keeps `length + 4` within 32 bits.
        if (png_crc(type, length + 4) != big_endian32(type + 4 + length)) {
            throw fail("damaged (its " + name + " chunk fails its checksum)");
        }
        if (!header) {
            if (name != "IHDR" || length != 13) throw fail("not a PNG file (no header chunk first)");
            width = big_endian32(type + 4);
            height = big_endian32(type + 8);
            header = true;
        }
        data = data || name == "IDAT";
        at += 12 + std::size_t{length};
        if (name == "IEND") break;
    }
    if (!data) throw fail("damaged (no picture data)");
    // The 1LL makes the product 64-bit. 8192 x 2048 is exactly 16777216 pixels and passes; 8192 x
    // 2049 is refused although both sides are allowed.
    if (width == 0 || height == 0 || width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE ||
        1LL * width * height > MAX_PICTURE_PIXELS) {
        throw fail(std::to_string(width) + " x " + std::to_string(height) + " pixels; pictures may be at most " +
                   std::to_string(MAX_PICTURE_SIDE) + " pixels a side and " + std::to_string(MAX_PICTURE_PIXELS) +
                   " pixels in all");
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

std::pair<int, int> check_png(const std::string& path) {
    return png_size(read_file(path, "Cannot load picture"), path);
}

double ogg_seconds(const std::string& text, const std::string& path, const std::string& what) {
    const auto fail = [&](const std::string& reason) { return Refused(what, path, reason); };
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    if (size < 4 || std::memcmp(bytes, "OggS", 4) != 0) throw fail("not an Ogg file");
    // A Vorbis stream's identification, comment and setup packets.
    constexpr std::uint64_t HEADER_PACKETS = 3;
    // Each logical stream: its sample rate, the furthest position a page
    // names, and how many packets it holds. The positions are the file's own
    // word and can lie; the packets cannot, since the decoder decodes every
    // one of them, and each after the first gives at least half a short block.
    struct Stream {
        std::uint32_t rate = 0;
        std::uint64_t short_block = 0;
        std::uint64_t last_sample = 0;
        std::uint64_t packets = 0;
        std::uint64_t samples_at_least() const {
            // With a short block of 256, 104 packets give (104 - 3 - 1) * 128 = 12800 samples,
            // about 0.29 s at 44100 Hz. Four packets or fewer give 0, which also keeps the
            // unsigned subtraction from wrapping.
            return packets > HEADER_PACKETS + 1 ? (packets - HEADER_PACKETS - 1) * (short_block / 2) : 0;
        }
    };
    std::map<std::uint32_t, Stream> streams;
    const Crc32Table& table = ogg_table();
    std::size_t at = 0;
    while (at < size) {
        // Pages must follow one another up to the last byte, so stray bytes between or after them
        // are refused too.
        if (size - at < 27 || std::memcmp(bytes + at, "OggS", 4) != 0) throw fail("damaged or cut short");
        const unsigned char* page = bytes + at;
        const std::size_t segments = page[26];
        if (size - at < 27 + segments) throw fail("cut short before its end");
        std::size_t body = 0;
        // One lacing byte per segment follows the 27-byte header, and their sum is the body's
        // size: at most 255 * 255 = 65025 bytes.
        for (std::size_t i = 0; i < segments; ++i) body += page[27 + i];
        const std::size_t length = 27 + segments + body;
        if (size - at < length) throw fail("cut short before its end");
        std::uint32_t crc = 0;
        for (std::size_t i = 0; i < length; ++i) {
            // The page's checksum is computed with its own four bytes taken as zero.
            const unsigned char byte = (i >= 22 && i < 26) ? 0 : page[i];
            crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFFu];
        }
        if (crc != little_endian32(page + 22)) throw fail("damaged (a page fails its checksum)");
        const std::uint32_t serial = little_endian32(page + 14);
        const bool first = (page[5] & 0x02) != 0;
        const unsigned char* packet = page + 27 + segments;
        // A new serial number makes an entry with rate 0, which marks a stream whose first page
        // has not come. Such a stream is refused below, so the division at the end never meets a
        // zero rate.
        Stream& stream = streams[serial];
        if (first) {
            if (body < 30 || std::memcmp(packet, "\x01vorbis", 7) != 0) throw fail("not an Ogg Vorbis file");
            stream.rate = little_endian32(packet + 12);
            if (stream.rate == 0) throw fail("damaged (no sample rate)");
            // The low four bits hold the short block's size as a power of two: 8 means 256
            // samples.
            stream.short_block = std::uint64_t{1} << (packet[28] & 0x0Fu);
        } else if (stream.rate == 0) {
            throw fail("damaged (a page of a stream that never began)");
        }
        // A lacing value under 255 ends a packet.
        for (std::size_t i = 0; i < segments; ++i) stream.packets += page[27 + i] < 255 ? 1 : 0;
        const std::uint64_t position = little_endian64(page + 6);
        // All ones: no packet ends on this page.
        if (position != ~std::uint64_t{0} && position > stream.last_sample) stream.last_sample = position;
        at += length;
    }
    double seconds = 0;
    for (const auto& [serial, stream] : streams) {
        // Sound whose pages never say where in it they end: the decoder finds
        // no place to play from and plays silence for as long as the game runs.
        if (stream.packets > HEADER_PACKETS && stream.last_sample == 0) {
            throw fail("damaged (its pages give no positions)");
        }
        // The longer of the two measures counts, so a page position that is too small cannot hide
        // a long sound. Several streams add up, as if played one after another.
        seconds += static_cast<double>(std::max(stream.last_sample, stream.samples_at_least())) / stream.rate;
    }
    return seconds;
}

std::string readable(const std::string& name, std::size_t limit) {
    // A message is one line: a newline or other control character in a
    // name (a folder, an option) is shown as an escape, never written.
    std::string shown;
    for (const char c : name) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed. They pass
        // unchanged, which keeps UTF-8 names legible.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else {
            static constexpr char HEX[] = "0123456789abcdef";
            shown += std::string("\\x") + HEX[byte >> 4] + HEX[byte & 0xF];
        }
        // Stopping here spares copying a huge name, and having passed the limit means that
        // shown[limit] exists for the cut.
        if (shown.size() > limit) break;
    }
    if (shown.size() <= limit) return shown;
    // Cut before the limit, and never inside a UTF-8 character.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    // With a limit of 5, "abcd" and a two-byte character make 6 bytes: byte 5 continues a
    // character, so the cut moves back to 4 and that character is dropped whole.
    return shown.substr(0, cut) + "... (" + std::to_string(name.size()) + " characters)";
}

}  // namespace file_check
