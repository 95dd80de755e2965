/*
 * Packs a floor's rooms into one text and into a link, reads them back, and checks that good ones
 * return unchanged while bad ones end in PackRefused with a message giving the reason. Packs built
 * by pack_of go straight to read_pack through refusal, so reading is tested apart from write_pack.
 * The shipped floors take the whole path instead: pack_floor, write_pack, read_pack, then
 * write_floor into a temporary folder, with floor_link and read_floor_link beside it where the
 * build has links. The link tests alter a real link and also feed in one that unpacks far past the
 * size cap.
 */
#include "level/floor_pack.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level/floor_link.hpp"
#include "level/room_model.hpp"

namespace {

namespace fs = std::filesystem;

const std::string START = "BACKGROUND floor01\nPLAYER 6 4\n";

// A pack of the given rooms, written by hand as a stranger could.
std::string pack_of(const std::string& floor, const std::vector<std::pair<std::string, std::string>>& rooms) {
    // A room's text follows its header line with no separator added, so the byte count in that
    // header is what tells where the room ends and the next ROOM or END begins. Names go in
    // unchecked, which lets the cases below carry bad ones.
    std::string text = "TELMARCH FLOOR 1\nFLOOR " + floor + "\n";
    for (const auto& [file, room] : rooms) text += "ROOM " + file + " " + std::to_string(room.size()) + "\n" + room;
    return text + "END\n";
}

std::string refusal(std::string_view text) {
    try {
        // The pack that was read is dropped, since only acceptance matters here: an empty result
        // means accepted. An exception of another type passes through and fails the calling test.
        level::read_pack(text);
    } catch (const level::PackRefused& refused) {
        return refused.what();
    }
    return "";
}

struct Hostile {
    const char* what;
    std::string pack;
    std::string said;  // part of the one line of the refusal
};

}  // namespace

TEST(FloorPack, RefusesHostilePacksWithOneLineSayingWhy) {
    std::vector<std::pair<std::string, std::string>> many;
    // Counts from 0 to 100 inclusive, which makes 101 rooms, one more than a floor may hold.
    for (int i = 0; i <= 100; ++i) many.emplace_back("room" + std::to_string(i) + ".lvl", START);
    std::string crowd = "BACKGROUND floor01\nPLAYER 6 4\n";
    // The 2000 stones alone would just meet the limit of 2000; the lines already in the room take
    // it over.
    for (int i = 0; i < 2000; ++i) crowd += "ENTITY STONE 3 3\n";
    // Several cases sit just past a limit or cut at a chosen byte. The two header lines of floor
    // 00 take 26 bytes, so cutting at 40 ends inside the first ROOM line, at "room00.lv", before
    // its size. The name of 65 characters is one over the limit. The name with a NUL is built with
    // an explicit length of 9, because a plain literal would end at the NUL. room00.lvl and
    // room00.txt collide because rooms are compared without their extension.
    const Hostile cases[] = {
        {"empty", "", "holds nothing"},
        {"no rooms", pack_of("00", {}), "no rooms"},
        {"not a pack", "PLAYER 6 4\n", "no shared floor"},
        {"cut short", pack_of("00", {{"room00.lvl", START}}).substr(0, 40), "cut short"},
        {"a room longer than the pack", "TELMARCH FLOOR 1\nFLOOR 00\nROOM a.lvl 999\nPLAYER 6 4\nEND\n", "cut short"},
        {"floor up", pack_of("..", {{"room00.lvl", START}}), "could name a folder above"},
        {"floor path", pack_of("a/b", {{"room00.lvl", START}}), "names a path"},
        {"floor absolute", pack_of("/etc", {{"room00.lvl", START}}), "names a path"},
        {"floor backslash", pack_of("a\\b", {{"room00.lvl", START}}), "names a path"},
        {"floor the game's own", pack_of("img", {{"room00.lvl", START}}), "keeps for itself"},
        {"floor exit", pack_of("exit", {{"room00.lvl", START}}), "keeps for itself"},
        {"floor empty", pack_of("", {{"room00.lvl", START}}), "floor name is empty"},
        {"room up", pack_of("00", {{"../room00.lvl", START}}), "could name a folder above"},
        {"room inner dots", pack_of("00", {{"a..lvl", START}}), "could name a folder above"},
        {"room hidden", pack_of("00", {{".room.lvl", START}}), "could name a folder above"},
        {"room path", pack_of("00", {{"x/room00.lvl", START}}), "names a path"},
        {"room drive", pack_of("00", {{"C:room00.lvl", START}}), "names a path"},
        {"room NUL", pack_of("00", {{std::string("room\0.lvl", 9), START}}), "'room\\x00.lvl' holds a character"},
        {"room control", pack_of("00", {{"room\x1b.lvl", START}}), "holds a character"},
        {"room blank", pack_of("00", {{"room 1.lvl", START}}), "holds a character"},
        {"room too long a name", pack_of("00", {{std::string(65, 'r'), START}}), "longer than 64"},
        {"duplicate", pack_of("00", {{"room00.lvl", START}, {"room00.lvl", START}}), "two rooms named 'room00'"},
        {"duplicate by the game's name", pack_of("00", {{"room00.lvl", START}, {"room00.txt", START}}),
         "two rooms named 'room00'"},
        {"too many rooms", pack_of("00", many), "more than 100 rooms"},
        {"oversize", pack_of("00", {{"room00.lvl", START + "# " + std::string(300000, 'x') + "\n"}}),
         "larger than the 256 KB"},
        {"a bad room", pack_of("00", {{"room00.lvl", "PLAYER 13 4\n"}}),
         "00/room00.lvl:1: Cannot parse line: '['PLAYER', '13', '4']'"},
        {"an unknown keyword", pack_of("00", {{"room00.lvl", START + "door TOP a\n"}}), "unknown keyword 'door'"},
        {"UTF-16", pack_of("00", {{"room00.lvl", "\xFF\xFEP\0L\0"}}), "UTF-16"},
        {"a control character", pack_of("00", {{"room00.lvl", START + "# \x07\n"}}), "line 3 holds a control"},
        {"not canonical", pack_of("00", {{"room00.lvl", "PLAYER  6 4\n\n\n"}}), "not in the canonical form"},
        {"too many sprites", pack_of("00", {{"room00.lvl", crowd}}), "a room holds at most 2000"},
        {"a picture by path", pack_of("00", {{"room00.lvl", "BACKGROUND ../../x\nPLAYER 6 4\n"}}), "not a plain name"},
        {"a track by path", pack_of("00", {{"room00.lvl", "MUSIC /tmp/x\nPLAYER 6 4\n"}}), "not a plain name"},
        {"nobody starts", pack_of("00", {{"room00.lvl", "BACKGROUND floor01\n"}}), "no room of the floor has a PLAYER"},
        {"more after END", pack_of("00", {{"room00.lvl", START}}) + "ROOM x 0\n", "more after the floor's END"},
    };
    for (const Hostile& c : cases) {
        // An accepted pack gives an empty string, in which none of the expected parts is found, so
        // wrongly accepting a pack fails the first check below.
        const std::string said = refusal(c.pack);
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(said.find('\n'), std::string::npos) << c.what;
        // Keeps a refusal short even when its input is huge: the oversize room has over 300000
        // bytes, so quoting it whole would break this bound.
        EXPECT_LT(said.size(), 300u) << c.what;
    }
    // The counterpart to the table: the plain pack that most cases start from is accepted, so
    // those refusals come from what each case changed.
    EXPECT_EQ(refusal(pack_of("00", {{"room00.lvl", START}})), "");
}

// Each shipped floor read back from its pack and from its link is the same
// rooms, and written out again the same files.
TEST(FloorPack, EveryShippedFloorComesBackTheSame) {
    const std::string dungeon = TELMARCH_SOURCE_DIR "/res/lvl";
    // The seed is 0 unless googletest shuffles, so separate runs can share this folder name.
    // Leftovers are therefore removed first, as write_floor refuses a floor folder that already
    // exists.
    const fs::path out = fs::temp_directory_path() /
                         ("floor_pack_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(out);
    for (const std::string floor : {"00", "01", "02", "03"}) {
        const level::FloorPack packed = level::pack_floor(dungeon, floor);
        const level::FloorPack read = level::read_pack(level::write_pack(packed));
        EXPECT_EQ(read.floor, floor);
        ASSERT_EQ(read.rooms, packed.rooms) << floor;
        if (level::links_available()) {
            const std::string link = level::floor_link(packed);
            // rfind with position 0 can match only at the start, so this asks whether the link
            // begins with the marker.
            EXPECT_EQ(link.rfind("#floor=", 0), 0u);
            EXPECT_LT(link.size(), 6000u) << floor;
            // The link is read with a blank before it, a page address in front and a line end
            // after it, as it may arrive when pasted.
            EXPECT_EQ(level::read_floor_link(" https://example.org/index.html" + link + "\n").rooms, packed.rooms)
                << floor;
        }
        level::write_floor(read, out.string());
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(fs::path(dungeon) / floor)) {
            // Binary mode keeps line ends as they are, so the comparison is byte for byte. If a
            // written file is missing, its stream yields nothing and the text differs from any
            // shipped file that is not empty.
            std::ifstream shipped(entry.path(), std::ios::binary),
                written(out / floor / entry.path().filename(), std::ios::binary);
            std::stringstream a, b;
            a << shipped.rdbuf();
            b << written.rdbuf();
            EXPECT_EQ(a.str(), b.str()) << entry.path();
            ++files;
        }
        // The loop walks the shipped folder only; the equal count shows that the pack held no
        // rooms beyond those files.
        EXPECT_EQ(files, read.rooms.size());
        // The level rules read the written floor as the shipped one.
        EXPECT_EQ(level::room_grids(level::load(out.string())).size() > 0, true);
    }
    // A floor folder that is there is never written over.
    EXPECT_THROW(level::write_floor(level::pack_floor(dungeon, "00"), out.string()), level::PackRefused);
    // Comes last because the check above needs floor 00 still in place from the loop.
    fs::remove_all(out);
}

TEST(FloorPack, AFloorPlayedAloneLeadsOutAtItsStair) {
    // A floor sent by itself has no neighbour to lead to, so its stair must target "exit". That
    // word is refused as a floor name in the table above but is valid as a stair's target.
    const level::FloorPack alone = level::played_alone(level::pack_floor(TELMARCH_SOURCE_DIR "/res/lvl", "00"));
    int stairs = 0;
    for (const auto& [file, text] : alone.rooms) {
        // The room outlives the loop: its stairs point into it.
        const auto room = level::read_room("00", file, text);
        for (const level::Thing* stair : room.of("STAIR")) {
            EXPECT_EQ(stair->target, "exit") << file;
            ++stairs;
        }
    }
    // Without this count the loop would pass even if no room had a stair.
    EXPECT_EQ(stairs, 1);
    EXPECT_NO_THROW(level::read_pack(level::write_pack(alone)));
}

// Lengths 0 to 3 cover each remainder of a division by 3, where the last group of characters
// differs in size: 1 byte takes 2 characters, 2 take 3, and 3 take 4.
TEST(FloorPack, Base64urlBothWays) {
    for (const std::string& bytes :
         std::vector<std::string>{std::string(""), std::string("f"), std::string("fo"), std::string("foo"),
                                  std::string("\xff\xfe\x00\x01", 4), std::string(100, '\xfb')}) {
        const std::string text = level::base64url(bytes);
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        EXPECT_EQ(level::from_base64url(text), bytes);
    }
    // The bits 11111011 11111111 split into 62, 63 and, padded with two zero bits, 60: "-", "_"
    // and "8". The first two are the characters in which base64url differs from plain base64.
    EXPECT_EQ(level::base64url("\xfb\xff"), "-_8");
    // One character carries 6 bits, too few for a byte. The next two lines refuse the plain base64
    // "+" and the "=" padding.
    EXPECT_THROW(level::from_base64url("A"), level::PackRefused);
    EXPECT_THROW(level::from_base64url("AA+A"), level::PackRefused);
    EXPECT_THROW(level::from_base64url("AA=="), level::PackRefused);
}

struct BadLink {
    const char* what;
    std::string link;
    std::string said;
};

TEST(FloorLink, RefusesDamagedTooLongAndBombLinks) {
    if (!level::links_available()) GTEST_SKIP() << "this build makes no links";
    const std::string good = level::floor_link(level::pack_floor(TELMARCH_SOURCE_DIR "/res/lvl", "00"));
    std::string flipped = good;
    // Index 40 lies past the 7 characters of "#floor=", so the payload is hit. The new character
    // always differs from the old one and is still in the alphabet, so the damage has to be
    // noticed after base64url decoding.
    flipped[40] = flipped[40] == 'A' ? 'B' : 'A';
    // A deflate bomb: a small link of a pack far over the cap.
    const std::string bomb = "#floor=" + level::base64url(level::deflated(std::string(10 << 20, '#')));
    // The "a byte changed" case expects no particular words, as an empty part is found in any
    // message; for it the check that something was said does the work. The length limit counts the
    // payload without "#floor=", hence 65537 for one character too many.
    const BadLink cases[] = {
        {"no floor", "https://example.org/index.html#level=abc", "no #floor="},
        {"empty", "#floor=", "damaged"},
        {"not base64url", good.substr(0, 30) + "!" + good.substr(31), "which base64url does not use"},
        {"cut short", good.substr(0, good.size() / 2), "damaged"},
        {"a byte changed", flipped, ""},
        {"too long", "#floor=" + std::string(level::MAX_LINK_CHARS + 1, 'A'), "too long: 65537 characters"},
        {"a bomb", bomb, "unpacks to more than the 256 KB"},
    };
    for (const BadLink& c : cases) {
        std::string said;
        try {
            level::read_floor_link(c.link);
        } catch (const level::PackRefused& refused) {
            said = refused.what();
        }
        EXPECT_FALSE(said.empty()) << c.what;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    }
    // The bomb unpacks to 10 MB, 40 times the cap of 256 KB, so this bound shows that a link's own
    // length says little about what it unpacks to.
    EXPECT_LT(bomb.size(), 70000u);
}

// The decompressor is given room for the cap and one byte more, whatever the stream holds.
TEST(FloorLink, DecompressesUpToTheCapAndNoFurther) {
    if (!level::links_available()) GTEST_SKIP() << "this build makes no links";
    const std::string text(1000, 'x');
    // The cap is inclusive: 1000 bytes pass a cap of 1000, and a cap of 999 refuses the same
    // stream.
    EXPECT_EQ(level::inflated(level::deflated(text), 1000), text);
    EXPECT_THROW(level::inflated(level::deflated(text), 999), level::PackRefused);
}
