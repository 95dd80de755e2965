#include "floor_chart.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/floor.hpp"
#include "base/room.hpp"
#include "harness/game_harness.hpp"
#include "level_loader.hpp"
#include "sprites/door.hpp"

// A floor is laid out by its doors: each room one step its door's way from
// the room the door is in.
namespace {

using Places = std::map<std::string, std::pair<int, int>>;

Places places_of(const std::vector<ChartedRoom>& chart) {
    Places places;
    for (const ChartedRoom& charted : chart) places[charted.room->name] = {charted.column, charted.row};
    return places;
}

class FloorChart : public ::testing::Test {
protected:
    // Rooms named with the doors they hold (side, room led to); the first is the entry.
    Floor floor_of(const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& rooms) {
        Floor floor("fixture");
        for (const auto& [name, doors] : rooms) {
            auto room = std::make_unique<Room>(std::nullopt, name);
            for (const auto& [side, next] : doors) room->sprites->append(std::make_shared<Door>(side, next));
            floor.rooms.push_back(std::move(room));
        }
        return floor;
    }
    const Room& room(const Floor& floor, const std::string& name) { return *floor.get_room(name); }

    GameHarness harness;  // the doors' pictures
};

TEST_F(FloorChart, EachDoorLeadsOneStepItsWay) {
    const Floor floor = floor_of({
        {"hall", {{"RIGHT", "east"}, {"BOTTOM", "south"}, {"LEFT", "west"}, {"TOP", "north"}}},
        {"east", {{"LEFT", "hall"}, {"BOTTOM", "corner"}}},
        {"south", {{"TOP", "hall"}}},
        {"west", {}},
        {"north", {}},
        {"corner", {{"TOP", "east"}}},
    });
    const std::vector<ChartedRoom> chart = chart_floor(floor, room(floor, "hall"));
    EXPECT_EQ(places_of(chart), (Places{{"hall", {0, 0}},
                                        {"east", {1, 0}},
                                        {"south", {0, 1}},
                                        {"west", {-1, 0}},
                                        {"north", {0, -1}},
                                        {"corner", {1, 1}}}));
    // The nearest first: the entry, its neighbours, then theirs.
    ASSERT_FALSE(chart.empty());
    EXPECT_EQ(chart.front().room->name, "hall");
    EXPECT_EQ(chart.back().room->name, "corner");
}

TEST_F(FloorChart, RoomsThatDoNotFitAreLeftOff) {
    const Floor floor = floor_of({
        {"hall", {{"RIGHT", "east"}, {"TOP", "north"}, {"LEFT", "nowhere"}, {"BOTTOM", "hall"}}},
        {"east", {{"TOP", "above_east"}}},
        {"north", {{"RIGHT", "crooked"}}},  // where above_east already stands
        {"above_east", {}},
        {"crooked", {}},
        {"unreached", {}},
    });
    const Places places = places_of(chart_floor(floor, room(floor, "hall")));
    EXPECT_EQ(places, (Places{{"hall", {0, 0}}, {"east", {1, 0}}, {"north", {0, -1}}, {"above_east", {1, -1}}}));
}

TEST_F(FloorChart, StartsWhereItIsAsked) {
    const Floor floor = floor_of({{"hall", {{"RIGHT", "east"}}}, {"east", {{"LEFT", "hall"}}}});
    EXPECT_EQ(places_of(chart_floor(floor, room(floor, "east"))), (Places{{"east", {0, 0}}, {"hall", {-1, 0}}}));
}

// The shipped rooms are named by their places, "room" then row and column
// from the floor's top left: the doors must agree with every name.
TEST_F(FloorChart, TheShippedFloorsLieAsTheirRoomsAreNamed) {
    const auto floors = LevelLoader().load_levels();
    ASSERT_FALSE(floors.empty());
    for (const auto& floor : floors) {
        const std::vector<ChartedRoom> chart = chart_floor(*floor, *floor->initial_room());
        EXPECT_EQ(chart.size(), floor->rooms.size()) << "floor " << floor->name;
        const ChartedRoom& entry = chart.front();
        const int entry_row = entry.room->name[4] - '0';
        const int entry_column = entry.room->name[5] - '0';
        for (const ChartedRoom& charted : chart) {
            const std::string& name = charted.room->name;
            ASSERT_EQ(name.size(), 6u) << name;
            EXPECT_EQ(std::tuple(charted.row + entry_row, charted.column + entry_column),
                      std::tuple(name[4] - '0', name[5] - '0'))
                << "floor " << floor->name << " " << name;
        }
    }
}

}  // namespace
