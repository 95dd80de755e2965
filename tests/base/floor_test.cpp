/*
 * Checks how a floor chooses the room it is entered by and looks rooms up by name, and how the
 * level loader turns a directory tree into floors or refuses it. The loader cases write a small
 * tree under a TempTree and point res:: at it with set_root before load_levels runs, since the
 * loader finds its folders through that shared root. A refusal arrives as a LoadingFailure whose
 * text is compared, while a skipped entry shows up only in captured output. The root outlasts a
 * case, so each loader case sets its own.
 */
#include "base/floor.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "base/stand_in.hpp"
#include "base/music_manager.hpp"
#include "base/temp_tree.hpp"
#include "harness/fakes.hpp"
#include "level_loader.hpp"
#include "platform/utf8_path.hpp"
#include "base/res.hpp"

namespace {

// The room takes its name from the file name without the extension: "b.lvl" gives a room named
// "b".
std::unique_ptr<Room> room_from(const TempTree& tree, const std::string& file, const std::string& lines) {
    return std::make_unique<Room>(tree.write(file, lines));
}

}  // namespace

// The entry room is worked out anew on each call from where the player sprite is, so it changes
// from b to a as the player moves.
TEST(Floor, IsEnteredWhereItsPlayerStandsNow) {
    TempTree tree;
    Floor floor("01");
    floor.rooms.push_back(room_from(tree, "a.lvl", "MUSIC a\n"));
    floor.rooms.push_back(room_from(tree, "b.lvl", "MUSIC b\n"));
    EXPECT_THROW(floor.initial_room(), GameError);
    // The check above has already proved that the call throws, so this second call needs no
    // failure branch; it only reads the text.
    try {
        floor.initial_room();
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "No room has a player");
    }
    // The player goes into the second room, so a floor that simply returned its first room would
    // fail here.
    floor.rooms[1]->sprites->append(std::make_shared<StandIn>(SpriteType::PLAYER, Position(0, 4)));
    EXPECT_EQ(floor.initial_room()->name, "b");
    // The player walks from b into a.
    floor.rooms[0]->add_player(floor.rooms[1]->remove_player());
    EXPECT_EQ(floor.initial_room()->name, "a");
}

TEST(Floor, AFixedEntryRoomNeedsNoPlayer) {
    auto menu = std::make_unique<Room>(std::nullopt, "main_menu");
    // Taken before the move, which leaves `menu` empty. The room itself stays at its address, so
    // the pointer can still be compared afterwards.
    const Room* fixed = menu.get();
    Floor floor("main_menu", std::move(menu));
    EXPECT_EQ(floor.initial_room(), fixed);
    EXPECT_EQ(floor.rooms.size(), 1u);
    // Neither the fixed entry room nor the name "main_menu" sets this flag.
    EXPECT_FALSE(floor.menu);
}

// A missing room is no exception: the caller gets a null pointer and one line is printed.
TEST(Floor, FindsRoomsByNameAndReportsMissingOnes) {
    Floor floor("01");
    floor.rooms.push_back(std::make_unique<Room>(std::nullopt, "room01"));
    EXPECT_EQ(floor.get_room("room01"), floor.rooms[0].get());
    testing::internal::CaptureStdout();
    EXPECT_EQ(floor.get_room("room99"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Room room99 not found\n");
}

TEST(LevelLoader, LoadsEveryFloorDirectorySortedByNameAndEveryEntryAsARoom) {
    TempTree tree;
    tree.write("lvl/1/r.lvl", "");
    tree.write("lvl/01/a.lvl", "MUSIC x\n");
    // An empty file without an extension still becomes a room, named "rooms".
    tree.write("lvl/01/rooms", "");
    tree.write("lvl/10/r.lvl", "");
    tree.write("lvl/00/room00.lvl", "");
    tree.write("lvl/notes.txt", "not a floor");
    res::set_root(tree.path());
    const auto floors = LevelLoader().load_levels();
    std::vector<std::string> names;
    for (const auto& floor : floors) names.push_back(floor->name);
    // Names are ordered as text, not as numbers: "01" comes before "1" because '0' sorts before
    // '1', and "1" before "10" because it is a prefix of it. The plain file notes.txt gives no
    // floor.
    EXPECT_EQ(names, (std::vector<std::string>{"00", "01", "1", "10"}));
    std::vector<std::string> rooms;
    for (const auto& room : floors[1]->rooms) rooms.push_back(room->name);
    // Sorted here because the order of rooms within a floor is not part of what is checked.
    std::sort(rooms.begin(), rooms.end());
    EXPECT_EQ(rooms, (std::vector<std::string>{"a", "rooms"}));
    EXPECT_FALSE(floors[1]->menu);
}

TEST(LevelLoader, RefusesAnEmptyLevelDirectoryOrAnEmptyFloor) {
    struct Case {
        std::vector<std::string> dirs;
        std::string message;
    };
    // In turn: a level folder with nothing in it, no level folder at all, and two floors of which
    // one is empty.
    const std::vector<Case> cases = {
        {{"lvl"}, "Found no levels"}, {{"img"}, "Found no levels"}, {{"lvl/00", "lvl/01"}, "Found no level files"}};
    for (const Case& c : cases) {
        TempTree tree;
        for (const auto& dir : c.dirs) tree.mkdir(dir);
        // Floor 00 gets a room, which leaves the empty floor 01 as the only reason to refuse the
        // tree.
        if (c.message == "Found no level files") tree.write("lvl/00/room00.lvl", "");
        res::set_root(tree.path());
        try {
            LevelLoader().load_levels();
            FAIL() << "loaded " << c.message;
        } catch (const LoadingFailure& failure) {
            EXPECT_STREQ(failure.what(), c.message.c_str());
        }
    }
}

// The entry is a directory that merely bears a room file's name. It ends loading instead of being
// skipped.
TEST(LevelLoader, AFloorEntryThatIsNoRoomFileEndsLoading) {
    TempTree tree;
    tree.mkdir("lvl/00/room00.lvl");
    res::set_root(tree.path());
    EXPECT_THROW(LevelLoader().load_levels(), LoadingFailure);
}

TEST(LevelLoader, OddEntriesAreSkippedWithAWordOrEndLoadingWithTheirPath) {
    struct Case {
        std::string what;
        std::function<void(const TempTree&)> stage;
        std::string printed;  // what loading says about it, if it loads
        std::string failure;  // part of the failure line, if loading fails
    };
    namespace fs = std::filesystem;
    // Windows lets only administrators and developers make links, Wine no one:
    // a case whose link cannot be made is not tried there.
    bool linked = true;
    // Targets are relative to the folder that holds the link: "loop" placed at lvl/loop points at
    // itself, and "nowhere" placed at lvl/gone points at lvl/nowhere, which does not exist. The
    // error_code form reports a refused link through `linked` instead of throwing.
    auto link = [&linked](const TempTree& tree, const std::string& target, const std::string& at) {
        std::error_code error;
        fs::create_symlink(target, fs::path(tree.path()) / at, error);
        linked = !error;
    };
    // A case with both texts empty must load without a word. The same bad link is thus passed over
    // beside the floors but ends loading inside a floor.
    const std::vector<Case> cases = {
        {"a dangling link beside the floors", [&](const TempTree& t) { link(t, "nowhere", "lvl/gone"); }, "", ""},
        {"a link loop beside the floors", [&](const TempTree& t) { link(t, "loop", "lvl/loop"); }, "", ""},
#ifndef _WIN32  // Windows' files have no FIFOs
        {"a FIFO in a floor",
         [](const TempTree& t) { ASSERT_EQ(mkfifo((t.path() + "/lvl/00/pipe").c_str(), 0600), 0); },
         "Skipping {root}/lvl/00/pipe: not a regular file\n", ""},
#endif
        {"a room file over a megabyte",
         [](const TempTree& t) { t.write("lvl/00/huge.lvl", std::string(Room::MAX_FILE_BYTES + 1, '#')); },
         "Skipping room file {root}/lvl/00/huge.lvl is larger than 1048576 bytes\n", ""},
        {"a link loop in a floor", [&](const TempTree& t) { link(t, "loop", "lvl/00/loop"); }, "", "/lvl/00/loop: "},
        {"a dangling link in a floor", [&](const TempTree& t) { link(t, "nowhere", "lvl/00/gone.lvl"); }, "",
         "/lvl/00/gone.lvl: a link that leads nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempTree tree;
        // One good room in every tree, so a case that loads must end with exactly this floor and
        // this room.
        tree.write("lvl/00/room00.lvl", "# the one room\n");
        c.stage(tree);
        if (!linked) {
            // Put back for the next case: stages that make no link never touch the flag, so they
            // would be skipped too.
            linked = true;
            continue;
        }
        res::set_root(tree.path());
        testing::internal::CaptureStdout();
        try {
            const auto floors = LevelLoader().load_levels();
            std::string printed = testing::internal::GetCapturedStdout();
            EXPECT_EQ(c.failure, "") << "loaded";
            std::string expected = c.printed;
            // The tree's path is known only at run time, so the six characters of "{root}" are
            // replaced here. A case that prints nothing has no placeholder and stays empty.
            if (const auto at = expected.find("{root}"); at != std::string::npos) expected.replace(at, 6, tree.path());
#ifdef _WIN32
            // Windows' paths take either separator; its listings join with a backslash.
            std::replace(printed.begin(), printed.end(), '\\', '/');
            std::replace(expected.begin(), expected.end(), '\\', '/');
#endif
            EXPECT_EQ(printed, expected);
            ASSERT_EQ(floors.size(), 1u);
            ASSERT_EQ(floors[0]->rooms.size(), 1u);
            EXPECT_EQ(floors[0]->rooms[0]->name, "room00");
        } catch (const LoadingFailure& failure) {
            // Ends the capture on this path as well; GoogleTest allows one capture of standard
            // output at a time, so the next case could not start its own.
            testing::internal::GetCapturedStdout();
            // With an empty expected text the search below would be satisfied by the tree's path
            // alone, so a case that should have loaded stops here.
            ASSERT_NE(c.failure, "") << failure.what();
            EXPECT_NE(std::string(failure.what()).find(tree.path() + c.failure), std::string::npos) << failure.what();
        }
    }
}

TEST(LevelLoader, ATrackThatCannotPlayEndsLoadingNamingRoomFileTrackAndFile) {
    TempTree tree;
    // This room names no track, so the broken one can only be met in floor 01.
    tree.write("lvl/00/room00.lvl", "# the entrance\n");
    tree.write("lvl/01/room05.lvl", "MUSIC bosslevelsoundtrak\n");
    res::set_root(tree.path());
    // The room's path as the game lists it: the platform joins file and folder
    // (with a backslash on Windows).
    const std::string room = utf8_string(utf8_path(res::LEVEL_DIR + "01") / "room05.lvl");
    RecordingMusicStream stream;
    stream.broken = {res::SOUND_DIR + "bosslevelsoundtrak.ogg"};
    // MusicManager keeps this pointer beyond the test's scope, so it must be cleared before the
    // local stream is destroyed.
    MusicManager::set_stream(&stream);
    try {
        LevelLoader().load_levels();
        // Unlike FAIL, this does not return from the test, so the reset of the stream at the end
        // is still reached.
        ADD_FAILURE() << "loaded";
    } catch (const LoadingFailure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Cannot load music track 'bosslevelsoundtrak' of room file " + room +
                                                   ": " + res::SOUND_DIR + "bosslevelsoundtrak.ogg: broken on purpose");
    }
    // The same tree loads once the track plays, which shows that the track alone stopped it.
    stream.broken.clear();
    EXPECT_EQ(LevelLoader().load_levels().size(), 2u);
    MusicManager::set_stream(nullptr);
}
