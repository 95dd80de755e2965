/*
 * Holds the file checks to both sides of their job: whole shipped files pass, and damaged, cut or
 * oversized ones are refused with a fitting reason. Good bytes come from shipped(), the hostile
 * helpers bend them in memory, and refusal() turns the thrown Refused into text that the tables of
 * cases search. The last two tests cover readable(), which escapes and shortens names for
 * messages.
 */
#include "platform/file_check.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/temp_tree.hpp"
#include "harness/game_harness.hpp"
#include "harness/hostile_files.hpp"

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error, so a wrong path shows only in the caller's expectations.
std::string shipped(const std::string& relative) {
    std::ifstream in(GameHarness::default_resource_root() + "/" + relative, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The reason a check gives, or "" when it passes.
template <class Check>
std::string refusal(Check check) {
    // Only Refused counts as a refusal. Another exception passes through to the test, so a check
    // that breaks in some other way is not taken for one that works.
    try {
        check();
    } catch (const file_check::Refused& refused) {
        return refused.what();
    }
    // An empty text contains none of the expected reasons, so a bad file that is accepted fails
    // the caller's EXPECT_NE.
    return "";
}

}  // namespace

TEST(FileCheck, EveryShippedPictureIsWholeAndWithinTheLimits) {
    int pictures = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(GameHarness::default_resource_root() + "/img")) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().string());
        // Nothing catches Refused here: the first picture refused ends the test.
        const auto [width, height] = file_check::check_png(entry.path().string());
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        ++pictures;
    }
    // Guards against a loop that checked nothing, for example after the pictures moved to another
    // folder.
    EXPECT_GT(pictures, 50);
}

TEST(FileCheck, DamagedCutOrOversizedPicturesAreRefusedWithTheirReason) {
    const std::string icon = shipped("img/icon.png");
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;
    };
    // The offsets follow the PNG layout. The signature takes 8 bytes and the IHDR chunk 25, so a
    // cut at 40 ends inside the head of the next chunk. Byte 8 is the high byte of IHDR's length,
    // byte 18 lies in the width, and the last 12 bytes are the IEND chunk, which carries no data.
    // 8000 x 8000 keeps both sides under 8192, so only the area can refuse it.
    const std::vector<Case> cases = {
        {"not a PNG", "GIF89a not a png", "not a PNG file"},
        {"empty", "", "not a PNG file"},
        {"cut after the header", icon.substr(0, 40), "cut short before its end"},
        {"cut before IEND", icon.substr(0, icon.size() - 12), "cut short before its end"},
        {"damaged picture data", hostile::flipped(icon, hostile::png_data_offset(icon) + 20),
         "its IDAT chunk fails its checksum"},
        {"damaged header", hostile::flipped(icon, 18), "its IHDR chunk fails its checksum"},
        {"a chunk length past the end", hostile::flipped(icon, 8), "cut short before its end"},
        {"30000 x 30000", hostile::png_claiming(30000, 30000), "30000 x 30000 pixels; pictures may be at most 8192"},
        {"100000 x 1", hostile::png_claiming(100000, 1), "100000 x 1 pixels"},
        {"8000 x 8000, over the area", hostile::png_claiming(8000, 8000), "8000 x 8000 pixels"},
        {"zero wide", hostile::png_claiming(0, 10), "0 x 10 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bytes are already in memory; the path serves the message and names no real file.
        const std::string reason = refusal([&] { file_check::png_size(c.bytes, "img/x.png"); });
        EXPECT_NE(reason.find("Cannot load picture img/x.png: "), std::string::npos) << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    // The largest picture the limits allow still passes.
    EXPECT_EQ(file_check::png_size(hostile::png_claiming(8192, 2048), "big.png"), (std::pair{8192, 2048}));
    // Both sizes come to 16777216 pixels, but only the first also touches the side limit of 8192.
    EXPECT_EQ(file_check::png_size(hostile::png_claiming(4096, 4096), "big.png"), (std::pair{4096, 4096}));
}

TEST(FileCheck, UnreadableFilesGiveTheSystemsReason) {
    TempTree tree;
    // A plain file, used below as if it were a folder, to get a path that cannot be resolved.
    const std::string file = tree.write("plain", "x");
    struct Case {
        const char* what;
        std::string path;
        const char* reason;
    };
    // The folder is named like a picture, so its refusal has to come from what it is and not from
    // its extension.
    const std::vector<Case> cases = {
        {"missing", tree.path() + "/none.png", "No such file or directory"},
        {"a folder", tree.mkdir("folder.png"), "Is a directory"},
#ifdef _WIN32  // Windows finds no such path below a file
        {"below a plain file", file + "/sub.png", "No such file or directory"},
#else
        {"below a plain file", file + "/sub.png", "Not a directory"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string reason = refusal([&] { file_check::check_png(c.path); });
        // Path and reason are sought as one piece, so the right reason given for another file does
        // not pass.
        EXPECT_NE(reason.find(c.path + ": " + c.reason), std::string::npos) << reason;
    }
}

// A file is read whole up to the limit, across many reads, and one byte more
// is enough to refuse it.
TEST(FileCheck, FilesAreReadWholeUpToTheirLimit) {
    TempTree tree;
    // The refusal text expected below, "larger than 1 MiB", is this number in words; change both
    // together.
    constexpr std::size_t LIMIT = std::size_t{1} << 20;
    struct Case {
        const char* what;
        std::size_t size;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"empty", 0, false},
        {"one block and a byte", 65537, false},
        {"exactly the limit", LIMIT, false},
        {"one byte over", LIMIT + 1, true},
        {"far over", 3 * LIMIT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes(c.size, 'x');
        // The odd last byte shows that the end of the file arrives in its place. The guard is
        // needed because back() on an empty string is undefined.
        if (!bytes.empty()) bytes.back() = 'y';
        const std::string file = tree.write(c.what, bytes);
        if (c.refused) {
            EXPECT_NE(refusal([&] { file_check::read_file(file, "Cannot read", LIMIT); }).find("larger than 1 MiB"),
                      std::string::npos);
        } else {
            EXPECT_EQ(file_check::read_file(file, "Cannot read", LIMIT), bytes);
        }
    }
}

TEST(FileCheck, SoundLengthComesFromThePagesAndDamageIsRefused) {
    const std::string effect = shipped("sound/sfx/hit.ogg");
    const double seconds = file_check::ogg_seconds(effect, "hit.ogg", "Cannot load sound effect");
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 5.0);
    // Six hours is 21600 seconds, and the measured length may be off by one second.
    EXPECT_NEAR(file_check::ogg_seconds(hostile::ogg_lasting(effect, 6 * 3600.0), "hit.ogg", "x"), 6 * 3600.0, 1.0);
    // Pages that claim less than their packets hold are measured by the packets.
    const std::string lying = hostile::ogg_with_last_page_repeated(effect, 4000);
    // The bound is a multiple of the untouched effect's own length, so it holds if the effect is
    // replaced by a longer or shorter one.
    EXPECT_GT(file_check::ogg_seconds(lying, "hit.ogg", "x"), 100 * seconds);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // All but the first case are made from the real effect, so the damage named is what sets them
    // apart from a file that passes.
    const std::vector<Case> cases = {
        {"not Ogg", "RIFF....WAVE", "not an Ogg file"},
        {"cut in a page", effect.substr(0, effect.size() - 10), "cut short before its end"},
        {"damaged in the middle", hostile::flipped(effect, effect.size() / 2), "fails its checksum"},
        {"trailing junk", effect + "junk after the last page", "damaged or cut short"},
        {"no positions", hostile::ogg_without_positions(effect), "damaged (its pages give no positions)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string reason =
            refusal([&] { file_check::ogg_seconds(c.bytes, "sfx/hit.ogg", "Cannot load sound effect"); });
        EXPECT_NE(reason.find("Cannot load sound effect sfx/hit.ogg: "), std::string::npos) << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

// A name in a message never breaks its line, and a cut never splits a character.
TEST(FileCheck, NamesAreShownOnOneLine) {
    struct Case {
        std::string name;
        std::size_t limit;
        std::string shown;
    };
    // The limit applies to the text as shown, the count to the name as given. Each newline shows
    // as two characters, so five of the 300 fit into 10. The accented letter takes two bytes, the
    // fourth and fifth; a limit of 4 would split it, so the cut falls back to 3, and the count of
    // 5 is in bytes.
    const std::vector<Case> cases = {
        {"two\nlines", 80, "two\\nlines"},
        {"tab\there", 80, "tab\\there"},
        {"\x1b[31mred", 80, "\\x1b[31mred"},
        {"caf\xc3\xa9", 4, "caf... (5 characters)"},
        {std::string(300, '\n'), 10, "\\n\\n\\n\\n\\n... (300 characters)"},
    };
    for (const Case& c : cases) EXPECT_EQ(file_check::readable(c.name, c.limit), c.shown);
}

TEST(FileCheck, LongNamesAreCutToAReadableLength) {
    EXPECT_EQ(file_check::readable("room07"), "room07");
    const std::string megabyte(1 << 20, 'r');
    const std::string shown = file_check::readable(megabyte);
    // Leaves room for the name cut at the default limit plus the note with its full length, 1 <<
    // 20 = 1048576.
    EXPECT_LT(shown.size(), 120u);
    EXPECT_NE(shown.find("(1048576 characters)"), std::string::npos);
}
