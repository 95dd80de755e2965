#include "room_ahead.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/music_manager.hpp"
#include "base/room.hpp"
#include "base/sprite_class.hpp"
#include "harness/game_harness.hpp"
#include "sprites/arrow.hpp"
#include "sprites/background.hpp"
#include "sprites/bomb.hpp"
#include "sprites/door.hpp"
#include "sprites/explosion.hpp"

// The room ahead is made ready a sprite's worth a frame: no frame before a
// change of floor may make the pictures of two sprites.
namespace {

// A sprite that makes `pieces` pictures of its class, one a call, from the
// `first`; a log names whose get_ready was called.
class Readying : public Sprite {
public:
    Readying(std::string label, int first, int pieces, std::vector<std::string>& log)
        : Sprite(sprite_class()), name_(std::move(label)), next_(first), last_(first + pieces), log_(log) {}

    static SpriteClass& sprite_class() {
        static SpriteClass instance("Readying", [](SpriteClass& cls, const Viewport*) {
            for (int i = 0; i < 16; ++i) {
                cls.prepare_made("piece" + std::to_string(i), "piece" + std::to_string(i),
                                 [] { return Picture::blank(4, 4); });
            }
        });
        return instance;
    }

    // Lets go of every piece made so far (by an earlier test too), so that
    // each piece counts again.
    static void forget_pieces() {
        for (int i = 0; i < 16; ++i) sprite_class().forget_picture("piece" + std::to_string(i));
    }

    bool get_ready(const Sprites&) override {
        log_.push_back(name_);
        if (next_ == last_) return true;
        (void)sprite_class().picture("piece" + std::to_string(next_++));
        return next_ == last_;
    }
    void update(Context&) override {}
    Picture image() const override { return {}; }
    SpriteType sprite_type() const override { return SpriteType::GHOST; }

private:
    std::string name_;
    int next_;
    int last_;
    std::vector<std::string>& log_;
};

TEST(RoomAhead, EachPieceIsAtMostOneSpritesWorth) {
    GameHarness harness;  // the window's numbers the pictures are made at
    std::vector<std::string> log;
    Readying::forget_pieces();
    Room room(std::nullopt, "ahead");
    room.music = "levelsoundtrack";
    room.sprites->append(std::make_shared<Readying>("two", 0, 2, log));
    room.sprites->append(std::make_shared<Readying>("nothing", 2, 0, log));
    auto sidebar = std::make_shared<Readying>("three", 2, 3, log);

    RoomAhead ahead;
    ahead.line_up(room, {sidebar});
    ahead.next_piece();  // the track
    EXPECT_EQ(harness.music.calls,
              (std::vector<std::string>{"prepare " + MusicManager::track_path("levelsoundtrack")}));
    EXPECT_TRUE(log.empty());

    std::vector<long long> made;
    std::vector<std::vector<std::string>> readied;
    while (!ahead.empty()) {
        const long long before = Sprite::pictures_made();
        log.clear();
        ahead.next_piece();
        made.push_back(Sprite::pictures_made() - before);
        readied.push_back(log);
        ASSERT_LT(made.size(), 20u);
    }
    // Five pictures, one a piece; the sprite with nothing to make is passed
    // in the piece of the next one that makes something.
    EXPECT_EQ(made, (std::vector<long long>{1, 1, 1, 1, 1}));
    EXPECT_EQ(readied[1], (std::vector<std::string>{"two"}));
    EXPECT_EQ(readied[2], (std::vector<std::string>{"nothing", "three"}));
}

TEST(RoomAhead, WhatIsDroppedIsNotMade) {
    GameHarness harness;
    std::vector<std::string> log;
    Room room(std::nullopt, "ahead");
    room.sprites->append(std::make_shared<Readying>("two", 0, 2, log));
    RoomAhead ahead;
    ahead.line_up(room);
    ahead.drop();
    EXPECT_TRUE(ahead.empty());
    ahead.next_piece();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(harness.music.calls.empty());
}

}  // namespace

namespace {

// A room of floor 00 played long enough for its idle time to make its
// neighbours ready, then left through each of its doors in turn (and back):
// the frame of the door, its update and drawing, makes and decodes nothing.
TEST(RoomAhead, TheFrameOfADoorMakesNothing) {
    for (const std::pair<int, int>& size : {std::pair{800, 450}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(size.first) + " x " + std::to_string(size.second));
        GameHarness harness(GameHarness::default_resource_root(), size);
        harness.load();
        harness.enter_floor("00");
        int doors = 0;
        for (int room = 0; room < 3; ++room) {
            harness.hold({}, 120);  // the idle time of two seconds of play
            // In the second room, its neighbours made ready, the window grows:
            // they are made again at the new size before the door.
            if (room == 1) {
                harness.user_resizes(size.first * 3 / 2, size.second * 3 / 2);
                harness.hold({}, 120);
            }
            const auto ways = harness.sprites().of_class<Doorway>();
            ASSERT_FALSE(ways.empty());
            const std::string next = ways.front()->next_room;
            const long long before = Sprite::pictures_made();
            harness.context().change_room = next;
            harness.game().update();
            harness.game().render();
            EXPECT_EQ(harness.game().current_room->name, next);
            EXPECT_EQ(Sprite::pictures_made() - before, 0) << "through the door to " << next;
            harness.game().use_idle_time();
            ++doors;
        }
        EXPECT_EQ(doors, 3);
        // Only the backgrounds of the room shown and of its neighbours are kept.
        EXPECT_LE(Background::wanted_names().size(), 5u);
    }
}

}  // namespace

namespace {

// The rooms a door leads to are made ready as the room ahead is: a sprite's
// worth a piece; their tracks are left alone until their rooms are entered.
TEST(RoomAhead, TheNeighboursTooAreMadeASpritesWorthAPiece) {
    GameHarness harness;
    std::vector<std::string> log;
    Readying::forget_pieces();
    Room east(std::nullopt, "east");
    east.sprites->append(std::make_shared<Readying>("two", 0, 2, log));
    Room west(std::nullopt, "west");
    west.sprites->append(std::make_shared<Readying>("nothing", 2, 0, log));
    west.sprites->append(std::make_shared<Readying>("three", 2, 3, log));
    RoomAhead ahead;
    ahead.line_up_neighbours({&east, &west});
    std::vector<long long> made;
    for (int piece = 0; piece < 8; ++piece) {
        const long long before = Sprite::pictures_made();
        ahead.next_piece();
        made.push_back(Sprite::pictures_made() - before);
    }
    // Five pictures one a piece, then their kind's other pictures (sixteen
    // are noted) one a piece too.
    EXPECT_EQ(made, (std::vector<long long>{1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(harness.music.calls.empty());
}

// The first arrow, spit, bomb and blast of a run make nothing in their
// frame: their sheets were decoded while the menu waited, their pictures
// made in the idle time of the first room.
TEST(RoomAhead, TheFirstShotsOfARunMakeNothingInTheirFrame) {
    GameHarness harness;
    harness.load();
    harness.hold({}, 90);  // the menu's wait
    harness.enter_floor("00");
    harness.hold({}, 240);
    const long long before = Sprite::pictures_made();
    const Position at(5, 5);
    (void)Arrow(at, Facing::FACING_LEFT, 3, 1).image();
    (void)SpitArrow(at, Facing::FACING_DOWN, 3, 1).image();
    (void)DetonatingBomb(5, 5).image();
    (void)Explosion(at).image();
    EXPECT_EQ(Sprite::pictures_made() - before, 0);
}

}  // namespace
