/*
 * Checks the queries of the Sprites list: by tile, by kind, by both, and in layer order. make()
 * builds a named Probe and appends it, and names() turns a query's answer into strings, so a test
 * compares both the members and their order. The last test interleaves queries with changes,
 * because answers by kind are kept from one query to the next and must not go stale.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/probe_sprite.hpp"
#include "base/sprites.hpp"

namespace {

// The cast is unchecked, so it may be used only on lists filled with Probe objects, as make()
// does.
std::vector<std::string> names(const std::vector<SpritePtr>& sprites) {
    std::vector<std::string> out;
    for (const auto& s : sprites) out.push_back(static_cast<const Probe&>(*s).name);
    return out;
}

class SpritesTest : public ::testing::Test {
protected:
    // Appends as well as builds, so the order of the calls is the list order that ties within a
    // layer fall back on. Pass std::nullopt for a sprite that stands on no tile.
    std::shared_ptr<Probe> make(const std::string& name, SpriteType type, int z, std::optional<Position> at) {
        auto probe = std::make_shared<Probe>(name, log, type);
        probe->z_index = z;
        probe->position = at;
        list.append(probe);
        return probe;
    }
    // Handed to each Probe. Declared before `list`, it is destroyed after it.
    std::vector<std::string> log;
    Sprites list;
};

TEST_F(SpritesTest, PositionQuerySortsByLayerKeepingListOrderWithinALayer) {
    make("stone", SpriteType::STATIC, 0, Position(3, 4));
    make("item", SpriteType::ITEM, -64, Position(3, 4));
    make("creature", SpriteType::ENEMY, 4, Position(3, 4));
    make("other stone", SpriteType::STATIC, 0, Position(3, 4));
    make("elsewhere", SpriteType::STATIC, 0, Position(4, 3));
    // The layers are -64, 0, 0 and 4; the two stones on layer 0 keep the order in which they were
    // appended. "elsewhere" stands at (4, 3), so swapping x and y would bring it in.
    EXPECT_EQ(names(list.find_by_pos(Position(3, 4))),
              (std::vector<std::string>{"item", "stone", "other stone", "creature"}));
    EXPECT_EQ(names(list.find_by_type_and_pos(SpriteType::STATIC, Position(3, 4))),
              (std::vector<std::string>{"stone", "other stone"}));
}

TEST_F(SpritesTest, SpriteWithoutPositionIsFoundByKindOnly) {
    make("sidebar", SpriteType::GHOST, 74, std::nullopt);
    make("arrow", SpriteType::GHOST, 10, Position(0, 0));
    // Tile (0, 0) is chosen on purpose: a missing position taken for zeros would let the sidebar
    // in here.
    EXPECT_EQ(names(list.find_by_pos(Position(0, 0))), (std::vector<std::string>{"arrow"}));
    EXPECT_TRUE(list.find_by_type_and_pos(SpriteType::GHOST, Position(0, 0)).size() == 1);
    EXPECT_EQ(names(list.find_by_type(SpriteType::GHOST)), (std::vector<std::string>{"arrow", "sidebar"}));
}

TEST_F(SpritesTest, QueriesLeaveTheListUntouched) {
    make("high", SpriteType::GHOST, 5, Position(1, 1));
    make("low", SpriteType::GHOST, -5, Position(1, 1));
    EXPECT_EQ(names(list.by_z_index()), (std::vector<std::string>{"low", "high"}));
    // The first in the list is still "high", though by_z_index() put "low" first: the sorting is
    // done on a copy.
    EXPECT_EQ(static_cast<const Probe&>(*list[0]).name, "high");
}

TEST_F(SpritesTest, RemoveTakesThatVeryObjectNotAnEqualOne) {
    // The twins agree in name, kind, layer and tile, so only their identity can tell them apart.
    // Holding `second` keeps the object alive after its removal, so it can be passed again to show
    // that removing a stranger throws.
    auto first = make("twin", SpriteType::ITEM, 0, Position(2, 2));
    auto second = make("twin", SpriteType::ITEM, 0, Position(2, 2));
    list.remove(*second);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].get(), first.get());
    EXPECT_THROW(list.remove(*second), std::logic_error);
}

}  // namespace

namespace {

// The lists by kind are kept between queries: a query after a sprite came,
// went, moved or changed its layer must still give what a walk through the
// whole list gives.
TEST_F(SpritesTest, KindQueriesFollowEveryChangeOfTheList) {
    auto player = make("player", SpriteType::PLAYER, 5, Position(2, 2));
    auto saber = make("saber", SpriteType::ENEMY, 3, Position(4, 4));
    auto archer = make("archer", SpriteType::ENEMY, 6, Position(4, 4));
    // This first query matters: it fills the kept lists, so the changes below act on answers that
    // already exist.
    EXPECT_EQ(names(list.find_by_type(SpriteType::ENEMY)), (std::vector<std::string>{"saber", "archer"}));
    struct Change {
        std::string what;
        std::function<void()> change;
        std::vector<std::string> enemies;
        std::vector<std::string> enemies_at_4_4;
    };
    // The steps run in this order, each on the result of the one before. Two of them write to the
    // sprite directly, with no call on the list: the saber goes from layer 3 to 9 and so falls
    // behind shielder (4) and archer (6), and the archer leaves the tile but stays among the
    // enemies.
    const std::vector<Change> changes = {
        {"a third comes",
         [&] { make("shielder", SpriteType::ENEMY, 4, Position(4, 4)); },
         {"saber", "shielder", "archer"},
         {"saber", "shielder", "archer"}},
        {"one steps down a row",
         [&] { saber->z_index = 9; },
         {"shielder", "archer", "saber"},
         {"shielder", "archer", "saber"}},
        {"one walks away",
         [&] { archer->position = Position(5, 4); },
         {"shielder", "archer", "saber"},
         {"shielder", "saber"}},
        {"one dies", [&] { list.remove(*saber); }, {"shielder", "archer"}, {"shielder"}},
        {"the player goes", [&] { list.remove(*player); }, {"shielder", "archer"}, {"shielder"}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.change();
        EXPECT_EQ(names(list.find_by_type(SpriteType::ENEMY)), change.enemies);
        EXPECT_EQ(names(list.find_by_type_and_pos(SpriteType::ENEMY, Position(4, 4))), change.enemies_at_4_4);
    }
    // Removing the last of a kind must empty that kind's answer as well.
    EXPECT_TRUE(list.find_by_type(SpriteType::PLAYER).empty());
}

}  // namespace
