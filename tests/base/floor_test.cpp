#include "base/floor.hpp"

#include <gtest/gtest.h>

#include "base/stand_in.hpp"
#include "base/temp_tree.hpp"
#include "level_loader.hpp"
#include "res.hpp"

namespace {

std::shared_ptr<Room> room_from(const TempTree& tree, const std::string& file, const std::string& lines) {
    return std::make_shared<Room>(tree.write(file, lines));
}

}  // namespace

TEST(Floor, IsEnteredWhereItsPlayerStandsNow) {
    TempTree tree;
    Floor floor("01");
    floor.rooms.push_back(room_from(tree, "a.lvl", "MUSIC a\n"));
    floor.rooms.push_back(room_from(tree, "b.lvl", "MUSIC b\n"));
    EXPECT_THROW(floor.initial_room(), GameError);
    try {
        floor.initial_room();
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "No room has a player");
    }
    floor.rooms[1]->sprites->append(std::make_shared<StandIn>(SpriteType::PLAYER, Position(0, 4)));
    EXPECT_EQ(floor.initial_room()->name, "b");
    // The player walks from b into a.
    floor.rooms[0]->add_player(floor.rooms[1]->remove_player());
    EXPECT_EQ(floor.initial_room()->name, "a");
}

TEST(Floor, AFixedEntryRoomNeedsNoPlayer) {
    auto menu = std::make_shared<Room>(std::nullopt, "main_menu");
    Floor floor("main_menu", menu);
    EXPECT_EQ(floor.initial_room(), menu);
    EXPECT_EQ(floor.rooms.size(), 1u);
    EXPECT_FALSE(floor.menu);
}

TEST(Floor, FindsRoomsByNameAndReportsMissingOnes) {
    Floor floor("01");
    floor.rooms.push_back(std::make_shared<Room>(std::nullopt, "room01"));
    EXPECT_EQ(floor.get_room("room01"), floor.rooms[0]);
    testing::internal::CaptureStdout();
    EXPECT_EQ(floor.get_room("room99"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Room room99 not found\n");
}

TEST(LevelLoader, LoadsEveryFloorDirectorySortedByNameAndEveryEntryAsARoom) {
    TempTree tree;
    tree.write("lvl/1/r.lvl", "");
    tree.write("lvl/01/a.lvl", "MUSIC x\n");
    tree.write("lvl/01/rooms", "");
    tree.write("lvl/10/r.lvl", "");
    tree.write("lvl/00/room00.lvl", "");
    tree.write("lvl/notes.txt", "not a floor");
    res::set_root(tree.path());
    const auto floors = LevelLoader().load_levels();
    std::vector<std::string> names;
    for (const auto& floor : floors) names.push_back(floor->name);
    EXPECT_EQ(names, (std::vector<std::string>{"00", "01", "1", "10"}));
    std::vector<std::string> rooms;
    for (const auto& room : floors[1]->rooms) rooms.push_back(room->name);
    std::sort(rooms.begin(), rooms.end());
    EXPECT_EQ(rooms, (std::vector<std::string>{"a", "rooms"}));
    EXPECT_FALSE(floors[1]->menu);
}

TEST(LevelLoader, RefusesAnEmptyLevelDirectoryOrAnEmptyFloor) {
    struct Case {
        std::vector<std::string> dirs;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"lvl"}, "Found no levels"}, {{"img"}, "Found no levels"}, {{"lvl/00", "lvl/01"}, "Found no level files"}};
    for (const Case& c : cases) {
        TempTree tree;
        for (const auto& dir : c.dirs) tree.mkdir(dir);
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

TEST(LevelLoader, AFloorEntryThatIsNoRoomFileEndsLoading) {
    TempTree tree;
    tree.mkdir("lvl/00/room00.lvl");
    res::set_root(tree.path());
    EXPECT_THROW(LevelLoader().load_levels(), LoadingFailure);
}
