/*
 * Checks the sidebar down to single pixels, and checks when it may and may not draw itself anew.
 * The fixture sets the tile size that the sprites share to 50, so the expected places are plain
 * numbers; a test that wants another size goes through use_tile again. Some tests ask layout and
 * icon_layout where things go, the others render or update a sidebar and look at its picture. Two
 * comparisons mean different things here: Picture::is asks for the very same picture and so shows
 * that nothing was redrawn, while pixel and differing_pixels compare what is seen.
 */
#include <gtest/gtest.h>

#include <array>

#include "base/context.hpp"
#include "harness/game_harness.hpp"
#include "base/res.hpp"
#include "sprites/player.hpp"
#include "sprites/sidebar.hpp"

namespace {

// Prepares the sidebar's pictures for a chosen tile size and puts the old
// size back afterwards, so other tests see the class as they left it.
class SideBarAtTile : public ::testing::Test {
protected:
    // The old size has to be read before use_tile overwrites it, or TearDown would put back 50.
    void SetUp() override {
        res::set_root(GameHarness::default_resource_root());
        old_tile_ = Sprite::tile_size;
        use_tile(50);
    }
    void TearDown() override { use_tile(old_tile_); }

    // The size is set first, because the class prepares its pictures for the size it finds.
    // Setting tile_size alone would leave pictures of the old size behind.
    static void use_tile(int tile) {
        Sprite::tile_size = tile;
        SideBar::sprite_class().update_render_context(nullptr);
    }
    static const Picture& heart_cell(std::size_t index) { return SideBar::sprite_class().frames("hearts").at(index); }

private:
    int old_tile_ = 32;
};

// The values are the indexes of the cells in the "hearts" frames, so their order must stay that of
// the sheet.
enum Cell { FULL = 0, HALF = 1, EMPTY = 2 };

// Carries its own equality so that a place is compared in one expectation, both coordinates at
// once.
struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
};

Point at(const SideBar::Stamp& stamp) { return {stamp.x, stamp.y}; }

}  // namespace

TEST_F(SideBarAtTile, PlacesHeartsIconsAndNumbersOnTheStartWindowsPixels) {
    const auto stamps = SideBar::layout({8, 1, 2, 3, 4, 5});
    // Four hearts, then one number for each of the five counters after the lives.
    ASSERT_EQ(stamps.size(), 9u);
    // Hearts drawn bottom right first, top left last.
    const std::array<Point, 4> hearts = {{{82, 90}, {17, 90}, {82, 25}, {17, 25}}};
    // The slots lie 65 pixels apart both ways: 17 + 65 = 82 and 25 + 65 = 90. Each picture is one
    // tile of 50.
    for (std::size_t i = 0; i < hearts.size(); ++i) {
        EXPECT_EQ(at(stamps[i]), hearts[i]) << "heart stamp " << i;
        EXPECT_EQ(stamps[i].picture.width(), 50);
        EXPECT_EQ(stamps[i].picture.height(), 50);
    }
    // Counter rows top to bottom: the icon, and its number beside it.
    const auto icons = SideBar::icon_layout();
    // The icons depend on no counter, so they come from a call without arguments and are not among
    // the nine stamps.
    ASSERT_EQ(icons.size(), 5u);
    // Rows are 56 pixels apart, so row 3 is at 150 + 3 * 56 = 318. Each number sits 7 pixels lower
    // than its icon, 325 in that row.
    const std::array<int, 5> icon_y = {150, 206, 262, 318, 374};
    const std::array<int, 5> text_y = {157, 213, 269, 325, 381};
    for (std::size_t row = 0; row < 5; ++row) {
        // Stamps 0 to 3 are the hearts, so the number of row 2 is stamp 6.
        const SideBar::Stamp& text = stamps[4 + row];
        EXPECT_EQ(at(icons[row]), (Point{17, icon_y[row]})) << "row " << row;
        EXPECT_EQ(icons[row].picture.width(), 50);
        EXPECT_EQ(at(text), (Point{90, text_y[row]})) << "row " << row;
        EXPECT_TRUE(text.picture) << "row " << row;
    }
}

TEST_F(SideBarAtTile, ShowsEachHeartFullHalfOrEmptyByLives) {
    // Hearts in the order top left, top right, bottom left, bottom right.
    const std::array<std::array<Cell, 4>, 9> table = {{
        {EMPTY, EMPTY, EMPTY, EMPTY},  // 0
        {HALF, EMPTY, EMPTY, EMPTY},   // 1
        {FULL, EMPTY, EMPTY, EMPTY},   // 2
        {FULL, HALF, EMPTY, EMPTY},    // 3
        {FULL, FULL, EMPTY, EMPTY},    // 4
        {FULL, FULL, HALF, EMPTY},     // 5
        {FULL, FULL, FULL, EMPTY},     // 6
        {FULL, FULL, FULL, HALF},      // 7
        {FULL, FULL, FULL, FULL},      // 8
    }};
    // Which stamp shows which heart: they are drawn bottom right first.
    const std::array<std::size_t, 4> stamp_of_heart = {3, 2, 1, 0};
    // Each heart stands for two lives and they fill in reading order: 5 lives are two full hearts,
    // a half one and an empty one.
    for (std::size_t lifes = 0; lifes <= 8; ++lifes) {
        const auto stamps = SideBar::layout({static_cast<int>(lifes), 0, 0, 0, 0, 0});
        for (std::size_t heart = 0; heart < 4; ++heart) {
            const Picture& shown = stamps[stamp_of_heart[heart]].picture;
            // The stamp must hold the prepared cell itself; a copy with equal pixels would not
            // pass.
            EXPECT_TRUE(shown.is(heart_cell(table[lifes][heart]))) << "lifes " << lifes << ", heart " << heart + 1;
        }
    }
}

TEST_F(SideBarAtTile, BuiltPictureCoversTheStripWithTheHeartsInPlace) {
    SideBar sidebar;
    sidebar.render(SideBarCounters{8, 0, 0, 0, 0, 0});
    const Picture full = sidebar.image();
    sidebar.render(SideBarCounters{0, 0, 0, 0, 0, 0});
    const Picture empty = sidebar.image();
    ASSERT_EQ(full.width(), 150);
    ASSERT_EQ(full.height(), 450);
    // The centre of the top-left heart slot (17, 25) shows the cell's centre.
    const Color full_centre = heart_cell(FULL).pixel(25, 25);
    const Color empty_centre = heart_cell(EMPTY).pixel(25, 25);
    ASSERT_NE(full_centre, empty_centre) << "the heart sheet should tell full from empty at the centre";
    // A solid pixel hides the background, so the strip must show exactly the cell's colour. With a
    // lower alpha the two would be blended and the comparison below could not be exact.
    ASSERT_EQ(full_centre.a, 255);
    EXPECT_EQ(full.pixel(17 + 25, 25 + 25), full_centre);
    // The bomb icon's centre, at (17, 318) on the strip.
    const Picture& bomb_icon = SideBar::sprite_class().picture("bomb");
    ASSERT_EQ(bomb_icon.pixel(25, 25).a, 255) << "the bomb icon should be solid at its centre";
    EXPECT_EQ(full.pixel(17 + 25, 318 + 25), bomb_icon.pixel(25, 25));
    // A new picture every time: the earlier one is left as it was.
    EXPECT_FALSE(full.is(empty));
    EXPECT_EQ(full.pixel(17 + 25, 25 + 25), full_centre);
}

TEST_F(SideBarAtTile, NumbersAreWrittenAsPlainDigits) {
    const auto one = SideBar::layout({8, 1, 0, 0, 0, 0});
    const auto twelve = SideBar::layout({8, 12, 0, 0, 0, 0});
    const Picture& one_text = one[4].picture;
    const Picture& twelve_text = twelve[4].picture;
    const Font& font = SideBar::sprite_class().font("counter");
    // The text is exactly as wide as its digits, which leaves no room for a sign or padding around
    // them.
    EXPECT_EQ(twelve_text.width(), font.measure("12").first);
    EXPECT_GT(twelve_text.width(), one_text.width());
}

TEST_F(SideBarAtTile, CoversThreeByNineTilesFromTheWindowCorner) {
    SideBar sidebar;
    EXPECT_FALSE(sidebar.position.has_value());
    EXPECT_EQ(sidebar.z_index, 74);
    EXPECT_EQ(sidebar.rect(), (Rect{0, 0, 150, 450}));
    use_tile(32);
    // The rectangle is worked out from the tile size of the moment, with no render in between: 3 *
    // 32 = 96 and 9 * 32 = 288.
    EXPECT_EQ(sidebar.rect(), (Rect{0, 0, 96, 288}));
    use_tile(80);
    EXPECT_EQ(sidebar.rect(), (Rect{0, 0, 240, 720}));
    // Unlike the rectangle, the picture takes on the new size only when it is rendered.
    sidebar.render(SideBarCounters{8, 0, 0, 0, 0, 0});
    EXPECT_EQ(sidebar.image().width(), 240);
    EXPECT_EQ(sidebar.image().height(), 720);
}

TEST_F(SideBarAtTile, KeepsItsLastPictureInARoomWithoutPlayer) {
    auto sidebar = std::make_shared<SideBar>();
    Context context;
    context.sprites->append(sidebar);
    sidebar->update(context);
    EXPECT_FALSE(sidebar->image()) << "nothing to show before any player was seen";
    sidebar->render(SideBarCounters{3, 0, 0, 0, 0, 0});
    const Picture shown = sidebar->image();
    sidebar->update(context);
    EXPECT_TRUE(sidebar->image().is(shown));
}

TEST_F(SideBarAtTile, FollowsTheRoomsPlayerInEveryUpdate) {
    auto sidebar = std::make_shared<SideBar>();
    auto player = std::make_shared<Player>();
    Context context;
    context.sprites->append(player);
    context.sprites->append(sidebar);
    const Color full = heart_cell(FULL).pixel(25, 25);
    const Color half = heart_cell(HALF).pixel(25, 25);
    ASSERT_NE(full, half) << "the heart sheet should tell full from half at the centre";
    // The top right heart is the one that is half at 3 lives: two fill the first heart, the third
    // begins the second. Its slot starts at x = 82, and 25 more is the middle of the cell.
    const int top_right_x = 82 + 25;
    const int top_right_y = 25 + 25;

    player->lifes = 3;
    sidebar->update(context);
    EXPECT_EQ(sidebar->image().pixel(top_right_x, top_right_y), half);
    player->lifes = 8;
    sidebar->update(context);
    EXPECT_EQ(sidebar->image().pixel(top_right_x, top_right_y), full);
}

namespace {

TEST_F(SideBarAtTile, DrawsANewPictureExactlyWhenACounterOrTheTileSizeChanges) {
    SideBar bar;
    SideBarCounters shown{8, 0, 0, 0, 0, 0};
    bar.render(shown);
    const Picture first = bar.image();
    bar.render(shown);
    EXPECT_TRUE(bar.image().is(first));

    struct Case {
        const char* counter;
        // A pointer to the member lets one loop change each counter by itself.
        int SideBarCounters::*field;
    };
    const Case cases[] = {
        {"lifes", &SideBarCounters::lifes},           {"keys", &SideBarCounters::keys},
        {"boss_keys", &SideBarCounters::boss_keys},   {"dmg_ups", &SideBarCounters::dmg_ups},
        {"bomb_count", &SideBarCounters::bomb_count}, {"spd_ups", &SideBarCounters::spd_ups},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        const Picture before = bar.image();
        // Lives go down because 8 already fill all four hearts; the others go up from 0. The
        // changes add up over the loop, which ends at 7 lives and 1 of everything else.
        shown.*c.field += (c.field == &SideBarCounters::lifes) ? -1 : 1;
        bar.render(shown);
        EXPECT_FALSE(bar.image().is(before));
        SideBar fresh;
        // A sidebar that never showed other counters is the measure: equal pixels mean nothing of
        // the earlier picture is left over.
        fresh.render(shown);
        EXPECT_EQ(bar.image().differing_pixels(fresh.image()), 0);
        const Picture after = bar.image();
        bar.render(shown);
        EXPECT_TRUE(bar.image().is(after));
    }

    const Picture at_50 = bar.image();
    // The counters stay as they are, so the new tile size alone must cause the new picture, 3 * 40
    // by 9 * 40 pixels.
    use_tile(40);
    bar.render(shown);
    EXPECT_FALSE(bar.image().is(at_50));
    EXPECT_EQ(bar.image().width(), 120);
    EXPECT_EQ(bar.image().height(), 360);
}

}  // namespace

TEST_F(SideBarAtTile, ShowsTheRunsClockInTheBottomCornerOnlyWhenAsked) {
    const SideBarCounters counters{5, 1, 0, 2, 3, 0};
    SideBar plain;
    plain.render(counters);
    SideBar timed;
    timed.show_clock("1:02.3  0:12.4");
    timed.render(counters);
    const Picture with_clock = timed.image();
    ASSERT_GT(with_clock.differing_pixels(plain.image()), 0);
    // Everything above the corner is the strip as always.
    const int corner = static_cast<int>(SideBar::CLOCK_Y * Sprite::tile_size);
    // The cast drops any fraction, so the compared part ends at the clock's top edge or just above
    // it.
    const Rect above{0, 0, with_clock.width(), corner};
    EXPECT_EQ(Picture(with_clock).view(above).differing_pixels(Picture(plain.image()).view(above)), 0);
    // The same time is the same picture; the next tenth a new one.
    timed.render(counters);
    EXPECT_TRUE(timed.image().is(with_clock));
    timed.show_clock("1:02.4  0:12.5");
    timed.render(counters);
    EXPECT_FALSE(timed.image().is(with_clock));
    // Taking the clock away must leave the picture of a sidebar that never had one.
    timed.show_clock(std::nullopt);
    timed.render(counters);
    EXPECT_EQ(timed.image().differing_pixels(plain.image()), 0);
}
