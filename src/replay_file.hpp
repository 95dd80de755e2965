#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input_backend.hpp"

// A recorded run, as `telmarch --record` writes it and `--replay` reads it: a
// short text file. First what the run depends on (the file's format, the
// game's version, a digest of the data, the seed of chance, the window's
// size, and the game's speed where it was slowed), then one line per frame with its length, its events and what was
// held, and every second of play a check of the game's state. The last line
// says how many frames there were and how the run ended, so a file cut short
// is told from a whole one.
namespace replay {

inline constexpr int FORMAT = 1;
// A longer file is no recording of ours (days of play).
inline constexpr std::size_t MAX_FILE_BYTES = 256u << 20;

struct Header {
    int format = FORMAT;
    std::string game_version;
    std::string data_digest;
    std::uint64_t seed = 0;
    int width = 800;
    int height = 450;
    // The game's speed in percent (GameSpeed): the frame lengths are the
    // wall clock's, and the game played their share. Written only when not
    // 100, so a run at full speed reads as before.
    int speed = 100;
};

// A gamepad as the game found it when it opened the device.
struct Pad {
    int hats = 0;
    int buttons = 0;
    int axes = 0;
};

// What the game reads of a gamepad in a frame: hat 0 and the first two axes.
struct PadState {
    int hat_x = 0;
    int hat_y = 0;
    double axis_x = 0.0;
    double axis_y = 0.0;
    bool operator==(const PadState&) const = default;
};

// The keyboard keys held while the frame was read, one bit per KeyboardKey.
using HeldKeys = std::uint32_t;
constexpr HeldKeys bit_of(KeyboardKey key) { return HeldKeys{1} << static_cast<int>(key); }

struct Frame {
    // The milliseconds the frame's timers count down.
    int delta_t = 0;
    std::vector<RawEvent> events;
    HeldKeys held = 0;
    // One per opened gamepad, in the order they were opened.
    std::vector<PadState> pads;
    // The game's state after the frame, where one was taken.
    std::optional<std::uint32_t> check;
};

struct Ending {
    std::uint32_t state = 0;
    std::string how;
};

struct Recording {
    Header header;
    // What the game was told of the gamepads: how many, and each opened one
    // by index (nothing for one that would not open).
    int pad_count = 0;
    std::vector<std::optional<Pad>> pads;
    std::vector<Frame> frames;
    Ending ending;
};

// A file that is no whole recording; the text says what is wrong in one line.
class BadFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes a recording as the run goes: each part is flushed at the checks
// and at the end, so a run that ends badly keeps what it played.
class Writer {
public:
    Writer(std::ostream& out, const Header& header);
    void pad_count(int count);
    void pad(int index, const std::optional<Pad>& pad);
    void frame(const Frame& frame);
    void check(std::uint32_t state);
    void end(const Ending& ending);
    int frames() const { return frames_; }

private:
    std::ostream& out_;
    int frames_ = 0;
    HeldKeys held_ = 0;
    std::vector<PadState> pads_;
};

// Reads a whole recording; throws BadFile naming the line and the fault.
Recording read(std::istream& in);
// Reads the recording in this file (at most MAX_FILE_BYTES).
Recording read_file(const std::string& path);

// A digest of every file under the resource root that decides how the game
// plays: the floors and the pictures (their sheets give the animations'
// frames); not the sounds, nor the font, which draws the same game in every
// port's cut of it. 16 hex digits.
std::string data_digest(const std::string& root);

// 8 hex digits, as the checks are written.
std::string hex(std::uint32_t value);

}  // namespace replay
