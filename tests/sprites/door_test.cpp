/*
 * Checks how the side word given to a door decides its place, size, centre, facing and picture.
 * One table of sides is run over plain and boss doors alike, a second test asks is_door_center
 * about a list holding both kinds, and the last compares door pictures with pieces cut from the
 * sheet. Each test sets the resource root or builds a harness before it makes a door.
 */
#include "sprites/door.hpp"

#include <gtest/gtest.h>

#include "base/context.hpp"
#include "harness/game_harness.hpp"
#include "base/res.hpp"
#include "sprites/bossdoor.hpp"

namespace {

struct SideCase {
    std::string side;
    Position anchor;
    double width;
    double height;
    // The middle tile of the opening, one tile from the anchor along the long side: (5, 0) with
    // width 3 gives (6, 0).
    Position center;
    std::optional<Facing> facing;
};

}  // namespace

TEST(Door, SideWordFixesPlaceSizeCentreAndFacing) {
    res::set_root(GameHarness::default_resource_root());
    // The last row shows that the word is matched by case: "top" leaves the door at (0, 0) without
    // size, facing or picture.
    const std::vector<SideCase> cases = {
        {"TOP", {5, 0}, 3, 1, {6, 0}, Facing::FACING_UP},    {"BOTTOM", {5, 8}, 3, 1, {6, 8}, Facing::FACING_DOWN},
        {"LEFT", {0, 3}, 1, 3, {0, 4}, Facing::FACING_LEFT}, {"RIGHT", {12, 3}, 1, 3, {12, 4}, Facing::FACING_RIGHT},
        {"top", {0, 0}, 0, 0, {0, 0}, std::nullopt},
    };
    for (const SideCase& c : cases) {
        Door door(c.side, "room01");
        Bossdoor boss(c.side, "room01");
        for (const Doorway* d : std::initializer_list<const Doorway*>{&door, &boss}) {
            EXPECT_EQ(d->position, c.anchor) << c.side;
            EXPECT_EQ(d->width, c.width) << c.side;
            EXPECT_EQ(d->height, c.height) << c.side;
            EXPECT_EQ(d->center(), c.center) << c.side;
            EXPECT_EQ(d->facing, c.facing) << c.side;
            EXPECT_EQ(d->sprite_type(), SpriteType::DOOR);
            EXPECT_EQ(d->z_index, 0);
            EXPECT_EQ(static_cast<bool>(d->image()), c.facing.has_value()) << c.side;
        }
    }
}

TEST(Door, AnUnknownSideStillCountsItsCentreAsAWayThroughTheWall) {
    res::set_root(GameHarness::default_resource_root());
    Sprites sprites;
    // Asked on the empty list first, so the later yes for (0, 0) can only come from the door with
    // the unknown side.
    EXPECT_FALSE(is_door_center(sprites, Position(0, 0)));
    sprites.append(std::make_shared<Door>("NORTH", "room01"));
    sprites.append(std::make_shared<Bossdoor>("RIGHT", "room02"));
    EXPECT_TRUE(is_door_center(sprites, Position(0, 0)));
    EXPECT_TRUE(is_door_center(sprites, Position(12, 4)));
    // This is the anchor of the RIGHT door, one tile above its centre, and does not count.
    EXPECT_FALSE(is_door_center(sprites, Position(12, 3)));
}

TEST(Door, ViewsAreCutFromTheSheetAndScaledToTheirTiles) {
    GameHarness harness;
    // Has to run before tile_size is read, since the expected 50 pixels come from the harness's
    // window.
    Sprite::_update_render_context(*harness.render_context);
    const int tile = Sprite::tile_size;
    ASSERT_EQ(tile, 50);  // an 800 x 450 window
    const Picture sheet = Picture::load(res::IMG_DIR + "room/doors.png");
    struct Cut {
        std::string side;
        Rect in_sheet;
        int w;
        int h;
    };
    for (const Cut& cut : std::vector<Cut>{{"TOP", {0, 0, 300, 100}, 3, 1},
                                           {"BOTTOM", {0, 100, 300, 100}, 3, 1},
                                           {"LEFT", {100, 200, 100, 300}, 1, 3},
                                           {"RIGHT", {0, 200, 100, 300}, 1, 3}}) {
        Door door(cut.side, "room01");
        const Picture shown = door.image();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown.width(), cut.w * tile) << cut.side;
        EXPECT_EQ(shown.height(), cut.h * tile) << cut.side;
        const Picture expected = sheet.view(cut.in_sheet).scaled(cut.w * tile, cut.h * tile);
        // Two points are sampled, the middle of the first tile and the middle of the picture: (25,
        // 25) and (75, 25) for TOP at 50 pixels.
        for (auto [x, y] : {std::pair{tile / 2, tile / 2}, {cut.w * tile / 2, cut.h * tile / 2}}) {
            EXPECT_EQ(shown.pixel(x, y), expected.pixel(x, y)) << cut.side << " at " << x << "," << y;
        }
    }
}
