/*
 * Feeds small level files to Room and checks the sprites, the music, the name and the text printed
 * while reading. Tests on the RoomFile fixture mostly go through read(), which writes the lines
 * into a temporary tree, builds a Room from the path and leaves the captured output in `printed`.
 * Tests of the plain Room suite give a name instead of a file and, where sprites matter, use
 * StandIn objects on chosen tiles. Reading happens wholly in the constructor, so a test can judge
 * the room as soon as it exists.
 */
#include "base/room.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <typeinfo>

#include "base/stand_in.hpp"
#include "base/temp_tree.hpp"
#include "harness/game_harness.hpp"
#include "base/res.hpp"
#include "platform/directory.hpp"
#include "sprites/background.hpp"
#include "sprites/bossdoor.hpp"
#include "sprites/door.hpp"
#include "sprites/stair.hpp"
#include "sprites/stone.hpp"

namespace {

// Room files read their pictures from the built resource tree.
class RoomFile : public ::testing::Test {
protected:
    // Must run before a Room is built, as the constructor already loads pictures: "BACKGROUND
    // default" has to find its picture while "BACKGROUND nowhere" fails for its name alone.
    void SetUp() override { res::set_root(GameHarness::default_resource_root()); }

    // Reads a room file of these lines; what the reader printed goes to `printed`.
    std::unique_ptr<Room> read(const std::string& lines, const std::string& file = "room05.lvl") {
        // Writing to the same name again truncates the earlier file, so a test may call read() in
        // a loop without old lines showing through.
        const std::string path = tree.write(file, lines);
        // The capture spans only the constructor. The text must be one that Room accepts: an
        // exception would skip GetCapturedStdout and leave the capture running, which is why the
        // test of refused files builds its Room itself.
        testing::internal::CaptureStdout();
        auto room = std::make_unique<Room>(path);
        printed = testing::internal::GetCapturedStdout();
        return room;
    }

    // A member, so the files outlive the test body; gtest makes a new fixture for each test, and
    // with it a new directory.
    TempTree tree;
    // Holds the output of the latest read() only; compare it before reading the next file.
    std::string printed;
};

// One line of a room file, without its line end, and the exact text the reader should print for
// it, line end included.
struct BadLine {
    std::string line;
    std::string report;  // empty: ignored without a word
};

}  // namespace

TEST_F(RoomFile, ReportsMalformedLinesAndIgnoresUnknownOnes) {
    // The cases fix an order of checks: token count, then whole numbers, then the kind word, then
    // the grid. So "ITEM SWORD x 3" is reported for its x, but "ITEM SWORD 13 3" is ignored, since
    // the unknown kind is dropped before column 13 is judged. Columns run from 0 to 12 and rows
    // from 0 to 8, which makes 13 and 9 the first values refused. The text with a zero byte is
    // given its length, 11, because a plain literal would end at that byte.
    const std::vector<BadLine> cases = {
        // too few tokens
        {"DOOR TOP", "Cannot parse line: '['DOOR', 'TOP']'\n"},
        {"PLAYER 3", "Cannot parse line: '['PLAYER', '3']'\n"},
        {"MUSIC", "Cannot parse line: '['MUSIC']'\n"},
        {"BACKGROUND", "Cannot parse line: '['BACKGROUND']'\n"},
        {"STAIR 3 3", "Cannot parse line: '['STAIR', '3', '3']'\n"},
        {"ENTITY STONE 3", "Cannot parse line: '['ENTITY', 'STONE', '3']'\n"},
        // numbers that are not whole numbers
        {"DOOR TOP room01 #", "Cannot parse line: '['DOOR', 'TOP', 'room01', '#']'\n"},
        {"BOSSDOOR LEFT room01 1.5", "Cannot parse line: '['BOSSDOOR', 'LEFT', 'room01', '1.5']'\n"},
        {"STAIR x 3 01", "Cannot parse line: '['STAIR', 'x', '3', '01']'\n"},
        {"GHOST LAMP a 1", "Cannot parse line: '['GHOST', 'LAMP', 'a', '1']'\n"},
        // numbers come before the kind word, so an unknown kind does not hide them
        {"ITEM SWORD x 3", "Cannot parse line: '['ITEM', 'SWORD', 'x', '3']'\n"},
        {"ENTITY WOOD 3 -", "Cannot parse line: '['ENTITY', 'WOOD', '3', '-']'\n"},
        // off the grid
        {"PLAYER 13 4", "Cannot parse line: '['PLAYER', '13', '4']'\n"},
        {"STAIR 3 9 01", "Cannot parse line: '['STAIR', '3', '9', '01']'\n"},
        {"ENTITY STONE -1 4", "Cannot parse line: '['ENTITY', 'STONE', '-1', '4']'\n"},
        {"ENTITY MOVEABLE 3 9", "Cannot parse line: '['ENTITY', 'MOVEABLE', '3', '9']'\n"},
        // whole numbers of any length are whole numbers, and still off the grid
        {"PLAYER 99999999999 1", "Cannot parse line: '['PLAYER', '99999999999', '1']'\n"},
        {"ENTITY STONE 3 -99999999999", "Cannot parse line: '['ENTITY', 'STONE', '3', '-99999999999']'\n"},
        // bytes that cannot be printed are shown, not passed on
        {"ITEM KEY \x01 3", "Cannot parse line: '['ITEM', 'KEY', '\\x01', '3']'\n"},
        {std::string("PLAYER 1\0 3", 11), "Cannot parse line: '['PLAYER', '1\\x00', '3']'\n"},
        // an enemy of unknown kind
        {"ENEMY BOW 3 3", "Cannot parse line: '['ENEMY', 'BOW', '3', '3']'\n"},
        // a picture that cannot be loaded
        {"BACKGROUND nowhere", "Cannot parse line: '['BACKGROUND', 'nowhere']'\n"},
        // ignored without a word
        {"door TOP room01", ""},
        {"FLOOR 3 3", ""},
        {"ITEM SWORD 3 3", ""},
        {"ITEM SWORD 13 3", ""},
        {"ENTITY WOOD 3 3", ""},
        {"GHOST X 40 40", ""},
        {"GHOST X 99999999999 1", ""},
        {"  # DOOR TOP room01", ""},
        {"#PLAYER 13 4", ""},
        {" \t ", ""},
    };
    // Each line is a file of its own, so the expected report can be compared with the whole
    // output, and one case cannot hide behind another.
    for (const BadLine& bad : cases) {
        auto room = read(bad.line + "\n");
        EXPECT_EQ(printed, bad.report) << bad.line;
        // A reported line must leave no half-built sprite behind, just as an ignored one leaves
        // none.
        EXPECT_TRUE(room->sprites->empty()) << bad.line;
    }
}

TEST_F(RoomFile, GoesOnReadingAfterABadLine) {
    auto room = read("ENTITY STONE 1 1\nDOOR TOP\nENTITY STONE 2 2\n");
    EXPECT_EQ(printed, "Cannot parse line: '['DOOR', 'TOP']'\n");
    ASSERT_EQ(room->sprites->size(), 2u);
    // The second stone comes from the line after the bad one; its place at index 1 shows that the
    // bad line took no slot in the list.
    EXPECT_EQ((*room->sprites)[1]->position, Position(2, 2));
}

TEST_F(RoomFile, BuildsFurnitureInFileOrderIgnoringSurplusTokens) {
    // Nine keyword lines give eight sprites, as GHOST LAMP is an unknown kind and makes nothing.
    // Surplus tokens ("and more", "x") are dropped without a report, and "+6" is read as the whole
    // number 6.
    auto room = read(
        "# room05\n"
        "BACKGROUND default\n"
        "DOOR TOP room01\n"
        "DOOR LEFT room11 2 and more\n"
        "BOSSDOOR RIGHT room12 1\n"
        "STAIR 6 4 01\n"
        "ENTITY STONE 5 3\n"
        "ENTITY BREAKABLE 7 3\n"
        "ENTITY MOVEABLE +6 5 x\n"
        "GHOST LAMP 1 1\n");
    EXPECT_EQ(printed, "");
    const std::vector<const std::type_info*> classes = {&typeid(Background),     &typeid(Door),        &typeid(Door),
                                                        &typeid(Bossdoor),       &typeid(Stair),       &typeid(Stone),
                                                        &typeid(BreakableStone), &typeid(MovableStone)};
    // Asserted, not expected, because the loop and the lookups below index the list up to 7.
    ASSERT_EQ(room->sprites->size(), classes.size());
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const Sprite& sprite = *(*room->sprites)[i];
        // typeid on a reference to a polymorphic object gives its exact class, so a derived class
        // in the wrong place is caught; the casts below would let it through.
        EXPECT_EQ(typeid(sprite), *classes[i]) << i;
    }
    // From "DOOR LEFT room11 2 and more": the number after the room is the key count, and a count
    // above zero locks the door. A cast to the wrong class throws std::bad_cast and fails the
    // test.
    const auto& left = dynamic_cast<const Door&>(*(*room->sprites)[2]);
    EXPECT_EQ(left.next_room, "room11");
    EXPECT_EQ(left.key_count, 2);
    EXPECT_TRUE(left.locked);
    // "DOOR TOP room01" names no key count, which reads as 0 and leaves the door unlocked.
    const auto& top = dynamic_cast<const Door&>(*(*room->sprites)[1]);
    EXPECT_EQ(top.key_count, 0);
    EXPECT_FALSE(top.locked);
    EXPECT_EQ(dynamic_cast<const Stair&>(*(*room->sprites)[4]).next_level, "01");
    EXPECT_EQ((*room->sprites)[7]->position, Position(6, 5));
}

TEST_F(RoomFile, LastMusicLineWinsAndDefaultIsLevelTrack) {
    EXPECT_EQ(read("")->music, "levelsoundtrack");
    EXPECT_TRUE(read("")->sprites->empty());
    // The sprite line between the two MUSIC lines shows that music belongs to the whole room and
    // not to the lines that follow it; "extra" is a surplus token.
    EXPECT_EQ(read("MUSIC a\nENTITY STONE 1 1\nMUSIC b extra\n")->music, "b");
}

TEST_F(RoomFile, IsNamedAfterTheFileUpToItsFirstDot) {
    EXPECT_EQ(read("", "room05.lvl")->name, "room05");
    EXPECT_EQ(read("", "rooms")->name, "rooms");
    // The cut is at the first dot, not at the extension: "a.b.lvl" gives "a", not "a.b".
    EXPECT_EQ(read("", "a.b.lvl")->name, "a");
    // A name passed in wins over the one taken from the path, which would have been "x".
    EXPECT_EQ(Room(tree.write("x.lvl", ""), "given").name, "given");
}

TEST(Room, WithoutPathItIsAnEmptyNamedRoomAndWithoutEitherItFails) {
    Room menu(std::nullopt, "main_menu");
    EXPECT_EQ(menu.name, "main_menu");
    EXPECT_TRUE(menu.sprites->empty());
    EXPECT_EQ(menu.music, "levelsoundtrack");
    try {
        Room nothing(std::nullopt);
        // Fails the test if the constructor returns; without it a room that was wrongly made would
        // pass in silence.
        FAIL() << "a room without path or name was made";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "This rooms has no path or name");
    }
}

TEST(Room, PlayerArrivesAtTheOppositeEdgeAndLast) {
    // `left_by` is the tile the player stood on in the old room, `arrives_at` the tile it must get
    // in the new one.
    struct Arrival {
        Position left_by;
        Position arrives_at;
    };
    // x is looked at before y: a corner wraps sideways.
    const std::vector<Arrival> cases = {
        {{6, 0}, {6, 8}}, {{6, 8}, {6, 0}}, {{0, 4}, {12, 4}}, {{12, 4}, {0, 4}}, {{0, 0}, {12, 0}}, {{5, 5}, {5, 5}},
    };
    for (const Arrival& arrival : cases) {
        Room room(std::nullopt, "next");
        // Something must already be in the room, or being last in the list would prove nothing.
        room.sprites->append(std::make_shared<StandIn>(SpriteType::STATIC, Position(1, 1)));
        auto player = std::make_shared<StandIn>(SpriteType::PLAYER, arrival.left_by);
        room.add_player(player);
        EXPECT_EQ(player->position, arrival.arrives_at);
        EXPECT_EQ((*room.sprites)[room.sprites->size() - 1], player);
    }
}

// The upper player is appended first, so taking the first in list order would give the wrong one:
// layer 1 has to go before layer 5. Each call takes out one player, and a room with none left
// answers with a null pointer.
TEST(Room, RemovePlayerTakesTheLowestLayeredPlayerOut) {
    Room room(std::nullopt, "here");
    auto upper = std::make_shared<StandIn>(SpriteType::PLAYER, Position(2, 2));
    upper->z_index = 5;
    auto lower = std::make_shared<StandIn>(SpriteType::PLAYER, Position(3, 3));
    lower->z_index = 1;
    room.sprites->append(upper);
    room.sprites->append(lower);
    EXPECT_EQ(room.remove_player(), lower);
    EXPECT_EQ(room.sprites->size(), 1u);
    EXPECT_EQ(room.remove_player(), upper);
    EXPECT_EQ(room.remove_player(), nullptr);
}

TEST_F(RoomFile, ReadsEveryKindOfLineEndAndSkipsAByteOrderMark) {
    // The texts hold the same two stones behind different line ends. "\r\r" and "\n\r" add an
    // empty line that must be skipped. The byte order mark stands in a literal of its own because
    // a hex escape runs on over further hex digits and would swallow the E of ENTITY. Before "#
    // comment" the mark must go first, or the line would no longer begin with its #.
    const std::vector<std::string> files = {
        "ENTITY STONE 1 1\nENTITY STONE 2 2\n",
        "ENTITY STONE 1 1\r\nENTITY STONE 2 2\r\n",
        "ENTITY STONE 1 1\rENTITY STONE 2 2\r",
        "ENTITY STONE 1 1\r\rENTITY STONE 2 2",
        "\xEF\xBB\xBF"
        "ENTITY STONE 1 1\nENTITY STONE 2 2",
        "\xEF\xBB\xBF"
        "# comment\rENTITY STONE 1 1\n\rENTITY STONE 2 2",
    };
    for (const std::string& text : files) {
        auto room = read(text);
        EXPECT_EQ(printed, "") << text;
        ASSERT_EQ(room->sprites->size(), 2u) << text;
        EXPECT_EQ((*room->sprites)[1]->position, Position(2, 2)) << text;
    }
}

// A room file an editor saved as "Unicode": refused in one line naming the
// file, not read as a room of unknown keywords.
TEST_F(RoomFile, UTF16TextIsRefusedNamingTheFile) {
    const std::string lines = "ENTITY STONE 1 1\nENTITY STONE 2 2\n";
    // Widens each ASCII character to two bytes: E (0x45) becomes 45 00 in little-endian order and
    // 00 45 in big-endian order. The braces build a string of two characters, so the zero byte is
    // kept.
    const auto utf16 = [&lines](bool little_end) {
        std::string text;
        for (const char c : lines) text += little_end ? std::string{c, '\0'} : std::string{'\0', c};
        return text;
    };
    // Without a mark the reader has only the text itself to tell the encoding by. A mark with
    // nothing after it is refused too, not taken for an empty room.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"little-endian with its mark", "\xFF\xFE" + utf16(true)},
        {"big-endian with its mark", "\xFE\xFF" + utf16(false)},
        {"little-endian without a mark", utf16(true)},
        {"big-endian without a mark", utf16(false)},
        {"a mark alone", "\xFF\xFE"},
    };
    for (const auto& [what, text] : files) {
        SCOPED_TRACE(what);
        const std::string path = tree.write("room05.lvl", text);
        try {
            Room room(path);
            // ADD_FAILURE does not return, so the remaining encodings are still tried.
            ADD_FAILURE() << "read as a room of " << room.sprites->size() << " sprites";
        } catch (const std::runtime_error& refused) {
            EXPECT_EQ(std::string(refused.what()),
                      "Cannot read room file " + path + ": it is UTF-16 text; room files are UTF-8");
        }
    }
}

TEST_F(RoomFile, AHugeKeyCountIsADoorThatNeverOpens) {
    auto room = read("DOOR TOP room01 99999999999\n");
    EXPECT_EQ(printed, "");
    ASSERT_EQ(room->sprites->size(), 1u);
    const auto& door = dynamic_cast<const Door&>(*(*room->sprites)[0]);
    // 99999999999 does not fit a 32-bit int and is held at the largest value instead of being
    // reported. A coordinate of that size is refused, since it lies off the grid; a key count has
    // no such bound.
    EXPECT_EQ(door.key_count, std::numeric_limits<int>::max());
    EXPECT_TRUE(door.locked);
}

TEST_F(RoomFile, ReportsAHundredBadLinesThenSumsUpTheRest) {
    std::string text;
    // Of 150 bad lines the first 100 are reported one by one and the other 50 are summed up in one
    // more line, hence 101 line ends in the output.
    for (int i = 0; i < 150; ++i) text += "DOOR TOP\n";
    text += "ENTITY STONE 3 3\n";
    auto room = read(text);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 101);
    EXPECT_NE(printed.find("... and 50 more lines of "), std::string::npos) << printed;
    // Only the reports stop after a hundred; reading goes on, so the stone on the last line is
    // still made.
    EXPECT_EQ(room->sprites->size(), 1u);
}

TEST_F(RoomFile, AMegabyteLineIsReportedOnOneShortLine) {
    // The run of x is 200000 bytes short of the limit and the spaces give back 100000, so the file
    // stays nearly 100000 bytes below MAX_FILE_BYTES and is read, not turned away for its size.
    // The second line has ordinary tokens with a huge gap between them.
    auto room = read("PLAYER " + std::string(Room::MAX_FILE_BYTES - 200000, 'x') + " 3\n" + "ENEMY BOW " +
                     std::string(100000, ' ') + "1 1\n");
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2);
    // Two reports in under 400 characters are possible only if the long token is shortened.
    EXPECT_LT(printed.size(), 400u);
    EXPECT_TRUE(room->sprites->empty());
}

// Each unprintable byte is shown as four characters; a line of many long
// tokens of them (found by fuzzing) still gives one report of modest length.
TEST_F(RoomFile, ALineOfUnprintableTokensIsReportedOnOneModestLine) {
    std::string line = "ITEM";
    // Twenty tokens of 80 bytes, at four characters a byte, would take 6400 characters in full,
    // far above the 2000 allowed below.
    for (int i = 0; i < 20; ++i) line += " " + std::string(80, '\x01');
    auto room = read(line + "\n");
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
    EXPECT_LT(printed.size(), 2000u);
    EXPECT_NE(printed.find("\\x01\\x01"), std::string::npos) << "the bytes are shown, not passed on";
    EXPECT_NE(printed.find(", ...]"), std::string::npos) << "the rest is cut short";
    EXPECT_TRUE(room->sprites->empty());
}

TEST_F(RoomFile, SpritesBeyondTheRoomsLimitAreLeftOutAndCountedOnce) {
    struct Case {
        std::size_t lines;
        std::size_t kept;
        std::string report;  // empty: nothing printed
    };
    // One case exactly at the limit, one just past it and one far past it. The message spells the
    // limit out as 2000, so a change of MAX_SPRITES also touches the text expected below.
    const Case cases[] = {
        {Room::MAX_SPRITES, Room::MAX_SPRITES, ""},
        {Room::MAX_SPRITES + 1, Room::MAX_SPRITES, "Left out 1 sprite lines of "},
        {Room::MAX_SPRITES + 5000, Room::MAX_SPRITES, "Left out 5000 sprite lines of "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        std::string text;
        // 1 + i % 11 walks through columns 1 to 11, so each stone is on the grid and only the
        // limit can leave it out. Stones share tiles, which the reader allows.
        for (std::size_t i = 0; i < c.lines; ++i) text += "ENTITY STONE " + std::to_string(1 + i % 11) + " 4\n";
        // A MUSIC line after the limit still counts: it makes no sprite.
        auto room = read(text + "MUSIC bosslevelsoundtrack\n");
        EXPECT_EQ(room->sprites->size(), c.kept);
        EXPECT_EQ(room->music, "bosslevelsoundtrack");
        if (c.report.empty()) {
            EXPECT_EQ(printed, "");
        } else {
            // One summary for the whole file, whether 1 or 5000 sprites were left out.
            EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
            EXPECT_NE(printed.find(c.report), std::string::npos) << printed;
            EXPECT_NE(printed.find("a room holds at most 2000 sprites"), std::string::npos) << printed;
        }
    }
}

// A room is named by its file as the level loader lists it, whatever the
// platform's listing puts between the folder and the file (a door to
// "room11" must find "00\\room11.lvl" on Windows).
TEST_F(RoomFile, IsNamedByTheFileItsListingGives) {
    tree.write("00/room11.lvl", "PLAYER 3 3\n");
    // A second dot checks that the name ends at the first one for listed paths too: "room12", not
    // "room12.old".
    tree.write("00/room12.old.lvl", "PLAYER 3 3\n");
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : list_directory(tree.path() + "/00")) {
        // The constructor's output is caught and dropped to keep it out of the test log.
        testing::internal::CaptureStdout();
        names.push_back(Room(entry.path).name);
        testing::internal::GetCapturedStdout();
    }
    // Sorted so that the comparison does not depend on the order of the listing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"room11", "room12"}));
}
