#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

// Cheap whole-file checks of the game's pictures and sounds, made before
// anything is decoded: a damaged or hostile file is refused with the reason
// at start, instead of ending the game, or exhausting memory, when it is
// first drawn or heard.
namespace file_check {

// A file refused: what() is the whole line, reason() only why.
class Refused : public std::runtime_error {
public:
    Refused(const std::string& what, const std::string& path, const std::string& why);
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// The largest picture the game decodes: 8192 pixels a side, and 16 Mi pixels
// in all (64 MiB decoded). The largest shipped picture is 1920 x 1080; an
// 8000 x 8000 sheet already froze a floor entry for seconds.
constexpr int MAX_PICTURE_SIDE = 8192;
constexpr long long MAX_PICTURE_PIXELS = 16LL << 20;
// No data file the game reads whole is larger than this.
constexpr std::size_t MAX_FILE_BYTES = std::size_t{32} << 20;

// The bytes of the regular file at `path`; throws file_check::Refused
// "<what> <path>: <reason>" with the system's reason when it cannot be read
// (a FIFO or device is refused unopened, so it cannot block).
std::string read_file(const std::string& path, const std::string& what, std::size_t limit = MAX_FILE_BYTES);

// Throws as read_file would unless the regular file at `path` can be opened
// for reading; reads nothing.
void check_readable(const std::string& path, const std::string& what);

// Width and height of the PNG in `bytes`, after walking every chunk up to
// IEND and checking its checksum (no pixel data is inflated). Throws
// file_check::Refused "Cannot load picture <path>: <reason>" when the file is
// no PNG, is damaged or cut short, or is larger than the limits above.
std::pair<int, int> png_size(const std::string& bytes, const std::string& path);
// The same for the file at `path`.
std::pair<int, int> check_png(const std::string& path);

// How long the Ogg Vorbis sound in `bytes` plays, in seconds, after checking
// every page's checksum: what its pages' positions say, or more when it
// holds more packets than that length can have (a file lying about its
// length is measured by what a decoder would make of it). Throws
// file_check::Refused "<what> <path>: <reason>" when it is no Ogg Vorbis
// file or is damaged or cut short.
double ogg_seconds(const std::string& bytes, const std::string& path, const std::string& what);

// A name as a message shows it: at most `limit` characters, the cut marked.
// Control characters (a newline in a folder's name) are shown as escapes
// (\n, \t, \x1b), so the message stays one line.
std::string readable(const std::string& name, std::size_t limit = 80);

}  // namespace file_check
