/*
 * Holds the recording format to its promises by writing one sample recording as text and reading
 * it back, whole or spoilt. A whole file must return every value exactly; a damaged, cut or
 * garbled one may fail only with replay::BadFile and a message of one line. Most tests edit the
 * text that written() makes of sample(), so they depend on the exact words and values the sample
 * puts there. The digest test stands apart and compares folders of game data instead.
 */
#include "replay_file.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <bit>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/temp_tree.hpp"

namespace {

using replay::bit_of;

// A recording with a little of everything the format holds.
replay::Recording sample() {
    replay::Recording recording;
    // The seed is 2^64 - 59, too large for a signed 64-bit number, so reading it through one would
    // show. The speed is not set here: HoldsTheSpeedOfASlowedRun relies on the sample running at
    // 100.
    recording.header = {replay::FORMAT, "0.2.0", "0123456789abcdef", 18446744073709551557ULL, 1600, 900};
    recording.pad_count = 2;
    // An empty slot and a filled one, so that both forms are written and read back.
    recording.pads = {std::nullopt, replay::Pad{1, 6, 2}};
    const std::vector<RawEvent> every_kind = {RawEvent::key_down(KeyboardKey::Space),
                                              {RawEvent::Kind::KeyUp, KeyboardKey::Left, 0, 0, 0},
                                              RawEvent::button_down(3),
                                              RawEvent::close(),
                                              RawEvent::resized(1024, 576),
                                              RawEvent::window_changed(),
                                              RawEvent::toggle_fullscreen(),
                                              RawEvent::window_left(),
                                              RawEvent::window_returned(),
                                              RawEvent::key_down(KeyboardKey::Other)};
    const replay::PadState still{};
    // A stick just over the half: its exact value decides a step.
    const replay::PadState pushed{1, -1, 0.5000000000000001, -16384.0 / 32768.0};
    // The second frame changes everything at once, the third repeats its keys and sticks with no
    // event or check, and the fourth lets go. The damage cases search for text that comes from
    // these values, such as "#deadbeef" or 3fe0000000000001, the bits of 0.5 + 2^-53; change a
    // value here and its case must follow.
    recording.frames = {
        {0, {}, 0, {still, still}, std::nullopt},
        {16, every_kind, bit_of(KeyboardKey::W) | bit_of(KeyboardKey::Right), {still, pushed}, 0xdeadbeefu},
        {17, {}, bit_of(KeyboardKey::W) | bit_of(KeyboardKey::Right), {still, pushed}, std::nullopt},
        {5000, {RawEvent::key_down(KeyboardKey::Escape)}, 0, {still, still}, 0x00000001u},
    };
    recording.ending = {0x0badf00du, "at the exit stair"};
    return recording;
}

// Drives the writer in the order of the file: header, number of pads, each pad, the frames, then
// the ending. A frame's check is a call of its own, made right after that frame.
std::string written(const replay::Recording& recording) {
    std::ostringstream out;
    replay::Writer writer(out, recording.header);
    writer.pad_count(recording.pad_count);
    for (std::size_t i = 0; i < recording.pads.size(); ++i) writer.pad(static_cast<int>(i), recording.pads[i]);
    for (const replay::Frame& frame : recording.frames) {
        writer.frame(frame);
        if (frame.check) writer.check(*frame.check);
    }
    writer.end(recording.ending);
    return out.str();
}

replay::Recording read(const std::string& text) {
    std::istringstream in(text);
    return replay::read(in);
}

// What a failed read says, or "" when the text reads.
std::string refusal(const std::string& text) {
    // Only BadFile becomes text. Any other exception passes through and fails the calling test, so
    // a reader that lets a parsing error of the library escape is noticed.
    try {
        read(text);
    } catch (const replay::BadFile& bad) {
        return bad.what();
    }
    return "";
}

bool same_event(const RawEvent& a, const RawEvent& b) {
    return a.kind == b.kind && a.key == b.key && a.button == b.button && a.width == b.width && a.height == b.height;
}

TEST(ReplayFile, ReadsBackWhatItWrote) {
    const replay::Recording original = sample();
    const replay::Recording back = read(written(original));
    EXPECT_EQ(back.header.game_version, "0.2.0");
    EXPECT_EQ(back.header.data_digest, "0123456789abcdef");
    EXPECT_EQ(back.header.seed, 18446744073709551557ULL);
    EXPECT_EQ(back.header.width, 1600);
    EXPECT_EQ(back.header.height, 900);
    EXPECT_EQ(back.pad_count, 2);
    ASSERT_EQ(back.pads.size(), 2u);
    EXPECT_FALSE(back.pads[0]);
    ASSERT_TRUE(back.pads[1]);
    EXPECT_EQ(back.pads[1]->buttons, 6);
    ASSERT_EQ(back.frames.size(), original.frames.size());
    for (std::size_t i = 0; i < original.frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const replay::Frame& want = original.frames[i];
        const replay::Frame& got = back.frames[i];
        EXPECT_EQ(got.delta_t, want.delta_t);
        EXPECT_EQ(got.held, want.held);
        EXPECT_EQ(got.pads, want.pads);
        EXPECT_EQ(got.check, want.check);
        // Events of no meaning to the game are not kept.
        std::vector<RawEvent> kept;
        for (const RawEvent& event : want.events) {
            if (event.kind != RawEvent::Kind::Other) kept.push_back(event);
        }
        ASSERT_EQ(got.events.size(), kept.size());
        for (std::size_t e = 0; e < kept.size(); ++e) EXPECT_TRUE(same_event(got.events[e], kept[e])) << e;
    }
    EXPECT_EQ(back.ending.state, 0x0badf00du);
    EXPECT_EQ(back.ending.how, "at the exit stair");
}

// The sample's third frame holds the same keys and sticks as the one before and has neither event
// nor check, so its line is "17" and nothing more.
TEST(ReplayFile, AQuietFrameIsItsLengthAlone) {
    const std::string text = written(sample());
    EXPECT_NE(text.find("\n17\n"), std::string::npos) << text;
}

struct Damage {
    std::string what;
    std::string from;  // replaced in the sample's text by `to`
    std::string to;
    std::string says;  // the refusal holds this
};

class DamagedReplay : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedReplay, IsRefusedInOneLineThatSaysWhy) {
    const Damage& damage = GetParam();
    std::string text = written(sample());
    // With nothing to search for, `to` is the whole file rather than a replacement.
    if (!damage.from.empty()) {
        // Only the first match is replaced. The assertion names the text when the sample no longer
        // holds it; without it, replacing at npos would throw std::out_of_range.
        const std::size_t at = text.find(damage.from);
        ASSERT_NE(at, std::string::npos) << damage.from;
        text.replace(at, damage.from.size(), damage.to);
    } else {
        text = damage.to;
    }
    const std::string said = refusal(text);
    EXPECT_NE(said.find(damage.says), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), std::string::npos) << said;
}

// Each case pairs one damage with a piece of the message it must bring, so rewording a message in
// the reader means rewording it here. Two cases start from the same "+_": "+Z" spoils the key
// alone, "?" the whole event. "end 5" is wrong because the sample has four frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedReplay,
    ::testing::Values(
        Damage{"empty", "", "", "empty"}, Damage{"another file", "", "\x89PNG\r\n\x1a\n", "no recording"},
        Damage{"a later format", "telmarch replay 1", "telmarch replay 2", "format 2; this game plays format 1"},
        Damage{"no format", "telmarch replay 1", "telmarch replay x", "line 1"},
        Damage{"the header cut short", "", "telmarch replay 1\ngame 0.2.0\n", "before 'data'"},
        Damage{"a short digest", "0123456789abcdef", "0123", "line 3"},
        Damage{"a seed of words", "seed 18446744073709551557", "seed many", "line 4"},
        Damage{"a window of no size", "window 1600 900", "window 0 900", "window width '0'"},
        Damage{"an unknown key", "+_", "+Z", "'+Z' is no input"},
        Damage{"an unknown event", "+_", "?", "'?' is no input"},
        Damage{"a held key unknown", " hWr", " hW!", "holds no key '!'"},
        Damage{"a frame length of words", "\n17\n", "\nseventeen\n", "frame length"},
        Damage{"a negative frame length", "\n17\n", "\n-17\n", "frame length"},
        Damage{"a doubled space", " hWr", "  hWr", "doubled space"},
        Damage{"a broken check", "#deadbeef", "#deadbeeg", "a check"},
        Damage{"a gamepad not opened", "p1:", "p7:", "gamepad '7'"},
        Damage{"a stick cut short", "3fe0000000000001", "3fe00", "stick"},
        Damage{"a resize of no height", "z1024,576", "z1024,", "window height"},
        Damage{"frames miscounted", "end 4", "end 5", "counts '5' frames, the file holds 4"},
        Damage{"more after the end", "at the exit stair\n", "at the exit stair\n17\n", "more after the last line"},
        Damage{"no last line", "end 4 0badf00d at the exit stair\n", "", "cut short"},
        Damage{"an empty line", "\n17\n", "\n\n17\n", "empty line"}),
    [](const auto& case_info) {
        // GoogleTest takes only letters, digits and underscores in a case's name, so "a later
        // format" becomes "a_later_format". Two descriptions that come out alike would clash. The
        // cast is needed because isalnum is undefined for a negative char.
        std::string name;
        for (const char c : case_info.param.what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(ReplayFile, EveryCutOfAFileIsRefusedAsCutShort) {
    const std::string text = written(sample());
    // Past its first line, whatever line the cut goes through, the file is
    // said to end early: a half line is never read as a line.
    const std::size_t first_line = text.find('\n');
    // The longest cut drops just the final newline, and even that must be refused: an ending
    // without its newline could be half of a longer one.
    for (std::size_t length = 0; length < text.size(); ++length) {
        const std::string said = refusal(text.substr(0, length));
        EXPECT_FALSE(said.empty()) << "cut at " << length << " reads";
        // A cut within the first line, or just before its newline, must be refused too, but may
        // give another reason, since the text may not yet be known for a recording.
        if (length <= first_line) continue;
        EXPECT_TRUE(said.ends_with("the file is cut short") || said.starts_with("the file ends in its header"))
            << "cut at " << length << ": " << said;
    }
    // The uncut text reads, so the refusals above come from the cuts and not from the sample.
    EXPECT_EQ(refusal(text), "");
}

TEST(ReplayFile, GarbledBytesAreReadOrRefusedNeverMore) {
    const std::string text = written(sample());
    // The standard fixes this generator's sequence, so a fixed seed gives the same 3000 texts on
    // every platform and a failure can be repeated.
    std::mt19937_64 chance(20270103);
    for (int trial = 0; trial < 3000; ++trial) {
        std::string garbled = text;
        const int flips = 1 + static_cast<int>(chance() % 4);
        for (int i = 0; i < flips; ++i) {
            // The right side of an assignment is evaluated first, so the byte is drawn before its
            // place. A draw may hit the same place twice or write the byte already there, so some
            // texts carry fewer changes than `flips`, or none.
            garbled[chance() % garbled.size()] = static_cast<char>(chance() % 256);
        }
        // BadFile or a recording: anything else escapes and fails the test.
        try {
            read(garbled);
        } catch (const replay::BadFile& bad) {
            EXPECT_EQ(std::string(bad.what()).find('\n'), std::string::npos);
        }
    }
}

TEST(ReplayFile, DigestFollowsTheFloorsAndPicturesAlone) {
    TempTree tree;
    tree.write("lvl/00/room00.txt", "player 6 4\n");
    tree.write("img/stone.png", "pixels");
    tree.write("sound/step.ogg", "noise");
    tree.write("font/Game_font.ttf", "glyphs");
    // This tree stays in place while the others are built in folders of their own, so equal
    // digests also show that the root's path does not count.
    const std::string shipped = replay::data_digest(tree.path());
    EXPECT_EQ(shipped.size(), 16u);
    struct Change {
        std::string file;
        std::string text;
        bool counts;
    };
    // `counts` says whether the digest must differ. The added room01.txt is empty, so its name
    // alone has to change the digest.
    for (const Change& change :
         {Change{"sound/step.ogg", "other noise", false}, Change{"font/Game_font.ttf", "a port's cut", false},
          Change{"lvl/00/room00.txt", "player 6 5\n", true}, Change{"lvl/00/room01.txt", "", true},
          Change{"img/stone.png", "pixelz", true}}) {
        SCOPED_TRACE(change.file);
        TempTree changed;
        // Only the floor and the picture are copied, without sound or font. The two cases that
        // must match therefore also show that a missing sound or font file changes nothing.
        changed.write("lvl/00/room00.txt", "player 6 4\n");
        changed.write("img/stone.png", "pixels");
        changed.write(change.file, change.text);
        EXPECT_EQ(replay::data_digest(changed.path()) != shipped, change.counts);
    }
    // A file moved to another floor is another game, though every byte stays.
    TempTree moved;
    moved.write("lvl/01/room00.txt", "player 6 4\n");
    moved.write("img/stone.png", "pixels");
    EXPECT_NE(replay::data_digest(moved.path()), shipped);
}

}  // namespace

namespace {

// A run played slowed says so in its header, and only then: a run at full
// speed is written as before.
TEST(ReplayFile, HoldsTheSpeedOfASlowedRun) {
    replay::Recording slowed = sample();
    slowed.header.speed = 75;
    const std::string text = written(slowed);
    // The speed has a line of its own directly after the window's, before the pads.
    EXPECT_NE(text.find("window 1600 900\nspeed 75\n"), std::string::npos) << text;
    EXPECT_EQ(read(text).header.speed, 75);
    const std::string full = written(sample());
    // Full speed leaves no trace in the file, and a file without the line reads as 100.
    EXPECT_EQ(full.find("speed"), std::string::npos) << full;
    EXPECT_EQ(read(full).header.speed, 100);
}

struct SpeedDamage {
    std::string line;
    std::string says;
};

class DamagedSpeed : public ::testing::TestWithParam<SpeedDamage> {};

TEST_P(DamagedSpeed, IsRefusedInOneLine) {
    std::string text = written(sample());
    // The case that begins with "0\n" brings a frame of no length and goes in before the sample's
    // 16 ms frame, so its speed line comes after frames have begun. The others go in before the
    // pads, where a speed line belongs, so only their wording is at fault. Were the place not
    // found, insert would throw and fail the test.
    const std::string& line = GetParam().line;
    // Before the first frame, or (for the last case) after it.
    const std::string before = line.starts_with("0\n") ? "16 " : "pads ";
    text.insert(text.find(before), line);
    const std::string said = refusal(text);
    EXPECT_NE(said.find(GetParam().says), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), std::string::npos) << said;
}

// The first case also pins the line number: format, game, data, seed and window take five lines,
// so the inserted one is the sixth. The others ask only for the quoted text or the reason.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedSpeed,
                         ::testing::Values(SpeedDamage{"speed 60\n", "line 6: a speed of 'speed 60'"},
                                           SpeedDamage{"speed\n", "a speed of 'speed'"},
                                           SpeedDamage{"speed 50 75\n", "a speed of 'speed 50 75'"},
                                           SpeedDamage{"0\nspeed 50\n", "a speed after the first frame"}));

}  // namespace
