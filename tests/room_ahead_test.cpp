#include "room_ahead.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/music_manager.hpp"
#include "base/room.hpp"
#include "base/sprite_class.hpp"
#include "harness/game_harness.hpp"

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
