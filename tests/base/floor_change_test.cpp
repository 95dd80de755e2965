// Room and floor changes as the game carries them out at the start of a frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/stand_in.hpp"
#include "harness/game_harness.hpp"
#include "base/res.hpp"
#include "sprites/sidebar.hpp"

namespace {

// A game on two small floors built in memory: "00" with rooms "a" (holding
// the player) and "b", and "01" with room "c", which holds no player.
class FloorChange : public ::testing::Test {
protected:
    void SetUp() override {
        auto first = std::make_unique<Floor>("00");
        Room& a = *first->rooms.emplace_back(std::make_unique<Room>(std::nullopt, "a"));
        Room& b = *first->rooms.emplace_back(std::make_unique<Room>(std::nullopt, "b"));
        b.music = "bosslevelsoundtrack";
        player = std::make_shared<StandIn>(SpriteType::PLAYER, Position(6, 0));
        a.sprites->append(player);
        auto second = std::make_unique<Floor>("01");
        second->rooms.push_back(std::make_unique<Room>(std::nullopt, "c"));
        game().current_floor = first.get();
        game().floors.push_back(std::move(first));
        game().floors.push_back(std::move(second));
        game().set_room("a");
    }

    Game& game() { return harness.game(); }
    std::size_t sidebars_in(const Room& room) {
        return static_cast<std::size_t>(std::count(room.sprites->begin(), room.sprites->end(), harness_sidebar()));
    }
    SpritePtr harness_sidebar() { return game().sidebar; }

    GameHarness harness;
    std::shared_ptr<StandIn> player;
};

}  // namespace

TEST_F(FloorChange, PlayerCrossesToTheOppositeEdgeOfTheNamedRoom) {
    harness.context().change_room = "b";
    harness.step();
    EXPECT_EQ(game().current_room->name, "b");
    EXPECT_EQ(player->position, Position(6, 8));
    EXPECT_FALSE(game().floors[0]->rooms[0]->sprites->contains(*player));
    // Built in two steps: g++ 12 at -O3 takes "literal" + string + "literal" for an overlapping copy (-Wrestrict).
    const std::string track = res::SOUND_DIR + "bosslevelsoundtrack.ogg";
    EXPECT_EQ(harness.music.calls.back(), "load " + track);
    EXPECT_FALSE(harness.context().change_room.has_value());
}

TEST_F(FloorChange, ADoorToAMissingRoomIsReportedOncePerArrival) {
    testing::internal::CaptureStdout();
    // A door asks in every frame the player stands in it; the player steps off and back once.
    for (bool asks : {true, true, true, false, true, true}) {
        if (asks) harness.context().change_room = "room99";
        harness.step();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Room room99 not found\nRoom room99 not found\n");
    EXPECT_EQ(game().current_room->name, "a");
}

TEST_F(FloorChange, ARoomTheFloorLacksIsReportedAndThePlayerStays) {
    harness.context().change_room = "room99";
    testing::internal::CaptureStdout();
    harness.step();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Room room99 not found\n");
    EXPECT_EQ(game().current_room->name, "a");
    EXPECT_TRUE(game().current_room->sprites->contains(*player));
    EXPECT_EQ(player->position, Position(6, 0));
    EXPECT_TRUE(game().running);
}

TEST_F(FloorChange, TheSidebarIsInEveryEnteredRoomOnceAndLast) {
    for (const char* room : {"b", "a", "b", "a"}) {
        harness.context().change_room = room;
        harness.step();
    }
    for (const auto& room : game().floors[0]->rooms) {
        EXPECT_EQ(sidebars_in(*room), 1u) << room->name;
    }
    const Sprites& here = *game().current_room->sprites;
    // The player arrived after the sidebar was put back.
    EXPECT_EQ(here[here.size() - 2], harness_sidebar());
}

TEST_F(FloorChange, AFloorWithoutPlayerIsNotEntered) {
    testing::internal::CaptureStdout();
    game().set_floor("01");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No room has a player\n");
    EXPECT_EQ(game().current_floor->name, "00");
    EXPECT_EQ(game().current_room->name, "a");
}

TEST_F(FloorChange, AnUnknownFloorKeepsTheCurrentOneAndReentersItsEntryRoom) {
    // A string, not the literal: MinGW's g++ 12 warns of an overlapping copy
    // inside the literal's assignment here, which -Werror turns into an error.
    harness.context().change_room = std::string("b");
    harness.step();
    game().set_floor("07");
    EXPECT_EQ(game().current_floor->name, "00");
    EXPECT_EQ(game().current_room->name, "b");
}

TEST_F(FloorChange, APendingRoomChangeComesBeforeAPendingFloorChange) {
    // The floor is left from room b, where the player has just arrived.
    game().floors[1]->rooms[0]->sprites->append(std::make_shared<StandIn>(SpriteType::PLAYER, Position(3, 3)));
    harness.context().change_room = "b";
    harness.context().change_level = "01";
    harness.step();
    EXPECT_EQ(game().current_floor->name, "01");
    EXPECT_EQ(game().current_room->name, "c");
    EXPECT_TRUE(game().floors[0]->rooms[1]->sprites->contains(*player));
    EXPECT_FALSE(harness.context().change_level.has_value());
}
