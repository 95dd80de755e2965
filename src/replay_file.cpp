/*
 * Turns a run into lines of text and back, and digests the game's data files. The Writer puts out
 * the header, then gamepad, frame and check lines as they happen, and the last line; read() takes
 * the same lines apart, refuses whatever breaks the format with a BadFile, and builds a Recording.
 * Both sides keep the held keys and the gamepad states from one frame to the next, because a frame
 * line names only what changed. A change to a token or to the order of lines must therefore be
 * made on both sides at once.
 */
#include "replay_file.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>
#include <utility>

#include "game_speed.hpp"
#include "platform/directory.hpp"
#include "platform/file_check.hpp"

namespace replay {

namespace {

// Each key by one character; arrows and the odd keys by lower-case letters
// that no letter key of the game uses.
struct KeyLetter {
    KeyboardKey key;
    char letter;
};
// Used in both directions, so no key and no letter may stand here twice. Case matters: 'D' is the
// D key, 'd' the down arrow. Changing a letter changes what existing recordings mean.
constexpr std::array<KeyLetter, 14> KEY_LETTERS = {{
    {KeyboardKey::W, 'W'},
    {KeyboardKey::A, 'A'},
    {KeyboardKey::S, 'S'},
    {KeyboardKey::D, 'D'},
    {KeyboardKey::Up, 'u'},
    {KeyboardKey::Down, 'd'},
    {KeyboardKey::Left, 'l'},
    {KeyboardKey::Right, 'r'},
    {KeyboardKey::Space, '_'},
    {KeyboardKey::E, 'E'},
    {KeyboardKey::Q, 'Q'},
    {KeyboardKey::Escape, 'x'},
    {KeyboardKey::M, 'm'},
    {KeyboardKey::Other, 'o'},
}};

// A key without an entry is written as 'o' and so comes back as KeyboardKey::Other.
char letter_of(KeyboardKey key) {
    for (const KeyLetter& entry : KEY_LETTERS) {
        if (entry.key == key) return entry.letter;
    }
    return 'o';
}

std::optional<KeyboardKey> key_of(char letter) {
    for (const KeyLetter& entry : KEY_LETTERS) {
        if (entry.letter == letter) return entry.key;
    }
    return std::nullopt;
}

// The same 64 bits read as the other type (the browser's library has no
// std::bit_cast yet).
template <class To, class From>
To same_bits(From value) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &value, sizeof to);
    return to;
}

// A double written as its 64 bits, so that a stick's value comes back exact
// whatever the machine's number formatting.
std::string bits_of(double value) {
    // 16 hex digits and the closing zero byte.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(same_bits<std::uint64_t>(value)));
    return text;
}

// Hat at -1,0 and stick at 1.0,0.0 on gamepad 0 gives "p0:-1,0,3ff0000000000000,0000000000000000".
std::string pad_token(std::size_t index, const PadState& state) {
    std::ostringstream token;
    token << 'p' << index << ':' << state.hat_x << ',' << state.hat_y << ',' << bits_of(state.axis_x) << ','
          << bits_of(state.axis_y);
    return token.str();
}

// No token may start with 'h' or 'p', which read() takes for held keys and gamepad states. An
// event of kind Other gives an empty string, which the Writer leaves out.
std::string event_token(const RawEvent& event) {
    switch (event.kind) {
        case RawEvent::Kind::KeyDown: return std::string("+") + letter_of(event.key);
        case RawEvent::Kind::KeyUp: return std::string("-") + letter_of(event.key);
        case RawEvent::Kind::ButtonDown: return "b" + std::to_string(event.button);
        case RawEvent::Kind::Close: return "c";
        case RawEvent::Kind::Resized: return "z" + std::to_string(event.width) + "," + std::to_string(event.height);
        case RawEvent::Kind::WindowChanged: return "w";
        case RawEvent::Kind::ToggleFullscreen: return "f";
        case RawEvent::Kind::WindowLeft: return "L";
        case RawEvent::Kind::WindowReturned: return "R";
        case RawEvent::Kind::Other: break;
    }
    return "";
}

// The reader's position, for the one line that names a fault.
class Lines {
public:
    explicit Lines(std::istream& in) : in_(in) {}
    // The line is counted before its length is tested, so that fail() names the right one. A
    // carriage return before the line break is dropped, which lets a file with Windows line ends
    // be read.
    bool next(std::string& line) {
        if (!std::getline(in_, line)) return false;
        ++number_;
        if (line.size() > MAX_LINE) fail("a line of " + std::to_string(line.size()) + " characters");
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }
    [[noreturn]] void fail(const std::string& what) const {
        throw BadFile("line " + std::to_string(number_) + ": " + what);
    }
    int number() const { return number_; }

private:
    static constexpr std::size_t MAX_LINE = 1u << 16;
    std::istream& in_;
    int number_ = 0;
};

// Splits at single spaces: "16  +W" gives "16", "" and "+W", and a leading space gives an empty
// first word. One trailing space adds no word, as the loop stops at the end of the line.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end == at) {
            result.push_back("");  // a doubled space: refused by whoever reads the word
        } else {
            result.push_back(line.substr(at, end - at));
        }
        at = end + 1;
    }
    return result;
}

// Accepts the text only if all of it is the number: "12x", an empty text, a leading space or plus
// sign and a value too large for T all give nothing. An unsigned T refuses a minus sign as well.
template <class T>
std::optional<T> number(std::string_view text, int base = 10) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

std::string quoted(const std::string& text) {
    std::string result(1, '\'');
    result += file_check::readable(text);
    result += '\'';
    return result;
}

// Whole numbers within what a frame or a window may hold.
int bounded(const Lines& lines, std::string_view text, int low, int high, const std::string& what) {
    // Both ends of the range are allowed. fail() throws, so the value below is present and in
    // range.
    const auto value = number<int>(text);
    if (!value || *value < low || *value > high) lines.fail(what + " " + quoted(std::string(text)));
    return *value;
}

// Cuts at the first `at` only. Without one the second part is empty, which the number parsing of
// the callers then refuses. The parts are views into the caller's text and must not outlive it.
std::pair<std::string_view, std::string_view> split(std::string_view text, char at) {
    const std::size_t place = text.find(at);
    if (place == std::string_view::npos) return {text, {}};
    return {text.substr(0, place), text.substr(place + 1)};
}

// The frame lengths a run may hold: a window dragged for minutes is one long frame.
constexpr int MAX_DELTA = 24 * 60 * 60 * 1000;
constexpr int MAX_SIDE = 1 << 16;
constexpr int MAX_PADS = 64;

// Needs four parts. A surplus comma stays in the last part and fails its length test, and a
// missing part is empty and fails as a number. The sticks must have their full 16 digits, as
// bits_of writes them; number() alone would accept fewer.
PadState read_pad_state(const Lines& lines, std::string_view text) {
    const auto [hat_x, rest] = split(text, ',');
    const auto [hat_y, rest2] = split(rest, ',');
    const auto [axis_x, axis_y] = split(rest2, ',');
    PadState state;
    state.hat_x = bounded(lines, hat_x, -1, 1, "a gamepad hat at");
    state.hat_y = bounded(lines, hat_y, -1, 1, "a gamepad hat at");
    const auto x = number<std::uint64_t>(axis_x, 16);
    const auto y = number<std::uint64_t>(axis_y, 16);
    if (!x || !y || axis_x.size() != 16 || axis_y.size() != 16)
        lines.fail("a gamepad stick at " + quoted(std::string(text)));
    state.axis_x = same_bits<double>(*x);
    state.axis_y = same_bits<double>(*y);
    return state;
}

// The token must not be empty, as its first character is read at once; read() refuses empty words
// before it calls this. A known letter with a malformed rest, such as "b" alone or "cx", falls
// through to the failure at the end.
RawEvent read_event(const Lines& lines, const std::string& token) {
    const char kind = token[0];
    const std::string_view rest = std::string_view(token).substr(1);
    if ((kind == '+' || kind == '-') && rest.size() == 1 && key_of(rest[0])) {
        RawEvent event = RawEvent::key_down(*key_of(rest[0]));
        if (kind == '-') event.kind = RawEvent::Kind::KeyUp;
        return event;
    }
    if (kind == 'b' && !rest.empty()) return RawEvent::button_down(bounded(lines, rest, 0, 255, "a gamepad button"));
    if (kind == 'z' && !rest.empty()) {
        const auto [width, height] = split(rest, ',');
        return RawEvent::resized(bounded(lines, width, 1, MAX_SIDE, "a window width"),
                                 bounded(lines, height, 1, MAX_SIDE, "a window height"));
    }
    if (rest.empty()) {
        switch (kind) {
            case 'c': return RawEvent::close();
            case 'w': return RawEvent::window_changed();
            case 'f': return RawEvent::toggle_fullscreen();
            case 'L': return RawEvent::window_left();
            case 'R': return RawEvent::window_returned();
            default: break;
        }
    }
    lines.fail(quoted(token) + " is no input of a frame");
}

// Returns what follows the keyword and one space. Each call consumes a line, so the calls must
// come in the order in which the Writer's constructor writes the header.
std::string expect(Lines& lines, const std::string& keyword) {
    std::string line;
    if (!lines.next(line)) throw BadFile("the file ends in its header, before '" + keyword + "'");
    if (!line.starts_with(keyword + " ")) lines.fail("'" + keyword + "' expected, found " + quoted(line));
    return line.substr(keyword.size() + 1);
}

// FNV-1a over the bytes, going on from `hash`, so that several pieces can be chained into one
// digest. Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and
// flip the upper bits too, giving different digests on different platforms. The multiplication
// wraps at 64 bits by design of the hash.
std::uint64_t fnv1a(std::uint64_t hash, std::string_view bytes) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Collects pairs of the name below the root, with '/' between its parts, and the path to open.
// Only the name goes into the digest, so the place where the game is installed does not change it.
// Entries that are neither directory nor regular file are passed over.
void list_files(const std::string& dir, const std::string& relative,
                std::vector<std::pair<std::string, std::string>>& out) {
    for (const DirectoryEntry& entry : list_directory(dir)) {
        const std::string name = relative + entry.name;
        if (entry.is_directory) {
            list_files(entry.path, name + "/", out);
        } else if (entry.is_regular_file) {
            out.push_back({name, entry.path});
        }
    }
}

}  // namespace

// Padded with zeros, so 255 gives "000000ff"; read() insists on all eight digits.
std::string hex(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

// The stream is held by reference and must outlive the Writer. The header is flushed at once. The
// speed line follows the fixed header lines and may be missing, in which case the reader keeps the
// default of Header.
Writer::Writer(std::ostream& out, const Header& header) : out_(out) {
    out_ << "telmarch replay " << header.format << "\n"
         << "game " << header.game_version << "\n"
         << "data " << header.data_digest << "\n"
         << "seed " << header.seed << "\n"
         << "window " << header.width << " " << header.height << std::endl;
    if (header.speed != GameSpeed::FULL) out_ << "speed " << header.speed << std::endl;
}

// May be written more than once in a run; the reader keeps the last count.
void Writer::pad_count(int count) { out_ << "pads " << count << "\n"; }

// Gamepads must be written with indices 0, 1, 2 and so on without a gap, including those that
// would not open, or read() refuses the file.
void Writer::pad(int index, const std::optional<Pad>& pad) {
    out_ << "pad " << index;
    if (pad) {
        out_ << " " << pad->hats << " " << pad->buttons << " " << pad->axes << "\n";
    } else {
        out_ << " none\n";
    }
}

// Writes the length, then only what changed, then the events. Pressing W, holding it for a frame
// and letting go gives "16 hW +W", "16" and "16 h -W": a bare "h" means that no key is held any
// more.
void Writer::frame(const Frame& frame) {
    out_ << frame.delta_t;
    if (frame.held != held_) {
        out_ << " h";
        for (const KeyLetter& entry : KEY_LETTERS) {
            if ((frame.held & bit_of(entry.key)) != 0) out_ << entry.letter;
        }
        held_ = frame.held;
    }
    for (std::size_t i = 0; i < frame.pads.size(); ++i) {
        // A new gamepad is compared with a state at rest, so nothing is written for it until it
        // moves. The reader fills in the same state at rest.
        if (i >= pads_.size()) pads_.push_back({});
        if (frame.pads[i] == pads_[i]) continue;
        out_ << " " << pad_token(i, frame.pads[i]);
        pads_[i] = frame.pads[i];
    }
    for (const RawEvent& event : frame.events) {
        const std::string token = event_token(event);
        // An empty token would leave a doubled space in the line, which read() refuses.
        if (!token.empty()) out_ << " " << token;
    }
    out_ << "\n";
    ++frames_;
}

// Belongs to the frame line written last, so it must follow that frame's call of frame(). The
// flush also brings out the frame lines gathered since the one before.
void Writer::check(std::uint32_t state) { out_ << "#" << hex(state) << std::endl; }

// The frame count lets the reader notice lost lines. `how` may hold spaces but must not be empty,
// since the reader wants at least one word after the state.
void Writer::end(const Ending& ending) {
    out_ << "end " << frames_ << " " << hex(ending.state) << " " << ending.how << std::endl;
}

Recording read(std::istream& whole) {
    // The last line ends with its line break: a file cut inside it is cut short.
    std::ostringstream text;
    text << whole.rdbuf();
    std::string content = text.str();
    const bool closed = !content.empty() && content.back() == '\n';
    // A line the cut went through is no line: what it says is not read, so
    // a file cut anywhere is refused as cut short, not for a half line.
    if (const std::size_t last_break = content.rfind('\n'); !closed && last_break != std::string::npos) {
        // Keeps the last whole line with its break: "16\n17 +" becomes "16\n". A text without a
        // single break is left as it is and judged by its first line.
        content.resize(last_break + 1);
    }
    std::istringstream in(content);
    Lines lines(in);
    Recording recording;
    std::string line;
    if (!lines.next(line)) throw BadFile("the file is empty");
    if (!line.starts_with("telmarch replay ")) throw BadFile("this is no recording of the game");
    // 16 is the length of "telmarch replay " with its space.
    const auto format = number<int>(std::string_view(line).substr(16));
    if (!format) lines.fail("no format number in " + quoted(line));
    // Tested before anything else is read, because the lines of another format need not mean the
    // same.
    if (*format != FORMAT) {
        throw BadFile("it is a recording of format " + std::to_string(*format) + "; this game plays format " +
                      std::to_string(FORMAT));
    }
    Header& header = recording.header;
    header.format = *format;
    header.game_version = file_check::readable(expect(lines, "game"));
    header.data_digest = expect(lines, "data");
    // The digest stays text and is parsed only to make sure that it consists of 16 hex digits.
    if (header.data_digest.size() != 16 || !number<std::uint64_t>(header.data_digest, 16)) {
        lines.fail("a data digest of " + quoted(header.data_digest));
    }
    const std::string seed = expect(lines, "seed");
    if (!number<std::uint64_t>(seed)) lines.fail("a seed of " + quoted(seed));
    header.seed = *number<std::uint64_t>(seed);
    const std::vector<std::string> window = words(expect(lines, "window"));
    if (window.size() != 2) lines.fail("a window size of " + quoted(line));
    header.width = bounded(lines, window[0], 1, MAX_SIDE, "a window width");
    header.height = bounded(lines, window[1], 1, MAX_SIDE, "a window height");

    // What is held and how the gamepads stand, carried from line to line like held_ and pads_ in
    // the Writer; each frame receives a full copy.
    HeldKeys held = 0;
    std::vector<PadState> pads;
    bool ended = false;
    while (lines.next(line)) {
        if (ended) lines.fail("more after the last line");
        // The line must be '#' and eight hex digits, nine characters in all. The value is attached
        // to the frame read last.
        if (line.starts_with("#")) {
            const auto state = number<std::uint32_t>(std::string_view(line).substr(1), 16);
            if (!state || line.size() != 9) lines.fail("a check of " + quoted(line));
            if (recording.frames.empty()) lines.fail("a check before the first frame");
            recording.frames.back().check = *state;
            continue;
        }
        const std::vector<std::string> parts = words(line);
        if (parts.empty() || parts[0].empty()) lines.fail("an empty line");
        if (parts[0] == "speed") {
            // Each frame's share depends on the carry of every frame before it.
            if (!recording.frames.empty()) lines.fail("a speed after the first frame");
            const auto speed = parts.size() == 2 ? number<int>(parts[1]) : std::nullopt;
            if (!speed || !GameSpeed::offered(*speed)) lines.fail("a speed of " + quoted(line));
            header.speed = *speed;
            continue;
        }
        if (parts[0] == "pads") {
            if (parts.size() != 2) lines.fail("a pad count of " + quoted(line));
            recording.pad_count = bounded(lines, parts[1], 0, MAX_PADS, "a pad count");
            continue;
        }
        if (parts[0] == "pad") {
            if (parts.size() < 3) lines.fail("a gamepad of " + quoted(line));
            const int index = bounded(lines, parts[1], 0, MAX_PADS - 1, "a gamepad number");
            // The index must equal the number of gamepads so far, so that a place in the list is
            // the gamepad's number. One that would not open takes its place as an empty entry.
            if (index != static_cast<int>(recording.pads.size())) lines.fail("gamepad " + parts[1] + " out of order");
            if (parts.size() == 3 && parts[2] == "none") {
                recording.pads.push_back(std::nullopt);
            } else if (parts.size() == 5) {
                recording.pads.push_back(Pad{bounded(lines, parts[2], 0, 255, "a hat count"),
                                             bounded(lines, parts[3], 0, 255, "a button count"),
                                             bounded(lines, parts[4], 0, 255, "an axis count")});
            } else {
                lines.fail("a gamepad of " + quoted(line));
            }
            continue;
        }
        if (parts[0] == "end") {
            if (parts.size() < 4) lines.fail("a last line of " + quoted(line));
            const auto frames = number<std::size_t>(parts[1]);
            if (!frames || *frames != recording.frames.size()) {
                lines.fail("the last line counts " + quoted(parts[1]) + " frames, the file holds " +
                           std::to_string(recording.frames.size()));
            }
            const auto state = number<std::uint32_t>(parts[2], 16);
            if (!state || parts[2].size() != 8) lines.fail("an end check of " + quoted(parts[2]));
            recording.ending.state = *state;
            // Cut from the line rather than from the words, so its spaces survive: "end 300
            // 0000abcd at the exit stair" gives "at the exit stair".
            recording.ending.how = line.substr(line.find(parts[2]) + parts[2].size() + 1);
            ended = true;
            continue;
        }
        Frame frame;
        // Whatever matched no keyword above is taken for a frame, so an unknown keyword is refused
        // here as a bad frame length.
        frame.delta_t = bounded(lines, parts[0], 0, MAX_DELTA, "a frame length of");
        for (std::size_t i = 1; i < parts.size(); ++i) {
            const std::string& token = parts[i];
            if (token.empty()) lines.fail("a doubled space");
            if (token[0] == 'h') {
                // The token names the whole set of held keys, not a difference, so the old set is
                // cleared first.
                held = 0;
                for (const char letter : token.substr(1)) {
                    const auto key = key_of(letter);
                    if (!key) lines.fail(quoted(token) + " holds no key " + quoted(std::string(1, letter)));
                    held |= bit_of(*key);
                }
            } else if (token[0] == 'p') {
                const auto [index_text, state] = split(std::string_view(token).substr(1), ':');
                // Only a gamepad announced by an earlier line can have a state. With none
                // announced the upper bound is -1 and every index is refused.
                const int index =
                    bounded(lines, index_text, 0, static_cast<int>(recording.pads.size()) - 1, "a state of gamepad");
                if (pads.size() <= static_cast<std::size_t>(index)) pads.resize(static_cast<std::size_t>(index) + 1);
                pads[static_cast<std::size_t>(index)] = read_pad_state(lines, state);
            } else {
                frame.events.push_back(read_event(lines, token));
            }
        }
        frame.held = held;
        frame.pads = pads;
        // Gives each announced gamepad a state, at rest for those that have not moved yet. It
        // never cuts one off, as the indices above are bounded by the same list.
        frame.pads.resize(recording.pads.size());
        recording.frames.push_back(std::move(frame));
    }
    if (!ended || !closed) {
        throw BadFile("it stops after frame " + std::to_string(recording.frames.size()) +
                      " without its last line: the file is cut short");
    }
    return recording;
}

// Failures to read the file are turned into BadFile too, so a caller can treat them like a fault
// in the content. The shift turns bytes into megabytes: 256u << 20 is shown as 256.
Recording read_file(const std::string& path) {
    std::string text;
    try {
        text = read_text(path, MAX_FILE_BYTES);
    } catch (const FileTooLarge&) {
        throw BadFile("it is larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MB, no recording of the game");
    } catch (const std::runtime_error& failure) {
        throw BadFile(failure.what());
    }
    std::istringstream in(std::move(text));
    return read(in);
}

std::string data_digest(const std::string& root) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string dir : {"lvl", "img"}) list_files(root + "/" + dir, dir + "/", files);
    // The listing's order is the file system's; the digest must not be.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const auto& [name, path] : files) {
        const std::string content = read_text(path, MAX_FILE_BYTES);
        hash = fnv1a(hash, name);
        // The zero byte and the size keep name and content apart: a file "ab" holding "c" and a
        // file "a" holding "bc" would otherwise feed in the same bytes. The length of 1 is needed,
        // as a view made from the bare literal would end before its zero byte.
        hash = fnv1a(hash, std::string_view("\0", 1));
        hash = fnv1a(hash, std::to_string(content.size()));
        hash = fnv1a(hash, content);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace replay
