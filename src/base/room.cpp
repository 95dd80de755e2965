/*
 * Turns a room file into a list of sprites and hands the player from room to room. The constructor
 * settles the name, then read() passes the text to room_text::read, which calls back for each
 * meaningful line. build() makes the sprite for a line's description, looking up enemies, items
 * and stones in the tables of makers, and the sprites are appended in file order. A line that
 * fails costs only itself, while UTF-16 text or an InstallationError ends the reading.
 */
#include "base/room.hpp"

#include <iostream>
#include <stdexcept>

#include <functional>
#include <map>

#include "base/game_error.hpp"
#include "base/room_text.hpp"
#include "platform/directory.hpp"
#include "platform/file_check.hpp"
#include "sprites/background.hpp"
#include "sprites/bossdoor.hpp"
#include "sprites/dmgup.hpp"
#include "sprites/door.hpp"
#include "sprites/enemy_archer.hpp"
#include "sprites/enemy_saber.hpp"
#include "sprites/enemy_shielder.hpp"
#include "sprites/hpup.hpp"
#include "sprites/item.hpp"
#include "sprites/key.hpp"
#include "sprites/player.hpp"
#include "sprites/spdup.hpp"
#include "sprites/stair.hpp"
#include "sprites/stone.hpp"

namespace {

// "cave.1.txt" gives "cave"; without a dot, find() returns npos and substr() keeps the whole name.
std::string name_from_path(const std::string& path) {
    const std::string file = file_name(path);
    return file.substr(0, file.find('.'));
}

using Maker = std::function<SpritePtr(int x, int y)>;

// Gives constructors of different sprite types one signature, so that a single table can hold
// them.
template <class T>
Maker at_tile() {
    return [](int x, int y) { return std::make_shared<T>(x, y); };
}

// Creatures are made first and then put on their tile.
template <class T>
Maker placed() {
    return [](int x, int y) -> SpritePtr {
        auto creature = std::make_shared<T>();
        creature->position = Position(x, y);
        return creature;
    };
}

// The keys here and in the two tables below must match the kind lists in room_text.cpp: a kind
// accepted there but absent here makes at() throw in build(), and its line is reported as
// unparsable.
const std::map<std::string, Maker>& stones() {
    static const std::map<std::string, Maker> kinds = {
        {"STONE", at_tile<Stone>()},
        {"BREAKABLE", at_tile<BreakableStone>()},
        {"MOVEABLE", at_tile<MovableStone>()},
    };
    return kinds;
}

const std::map<std::string, Maker>& items() {
    static const std::map<std::string, Maker> kinds = {
        {"KEY", at_tile<Key>()},     {"BOSSKEY", at_tile<BossKey>()}, {"HPUP", at_tile<Hpup>()},
        {"DMGUP", at_tile<Dmgup>()}, {"SPDUP", at_tile<Spdup>()},     {"BOMB", at_tile<Bomb>()},
    };
    return kinds;
}

const std::map<std::string, Maker>& enemies() {
    static const std::map<std::string, Maker> kinds = {
        {"SABER", placed<EnemySaber>()},
        {"ARCHER", placed<EnemyArcher>()},
        {"SHIELDER", placed<EnemyShielder>()},
    };
    return kinds;
}

// A file that keeps going wrong says so a hundred times, then once more in sum.
constexpr int REPORTED_LINES = 100;

}  // namespace

Room::Room(const std::optional<std::string>& path, const std::optional<std::string>& room_name) {
    if (!path && !room_name) throw GameError("This rooms has no path or name");
    name = room_name ? *room_name : name_from_path(*path);
    if (path) {
        file = *path;
        read(*path);
    }
}

void Room::read(const std::string& path) {
    int bad_lines = 0;
    int left_out = 0;
    auto report = [&](const std::vector<std::string>& tokens) {
        // The count rises even when nothing is printed, so the closing line can give the
        // difference: 130 bad lines make 100 reports and "30 more".
        if (++bad_lines <= REPORTED_LINES) {
            std::cout << "Cannot parse line: '" << room_text::list_form(tokens) << "'" << std::endl;
        }
    };
    const std::string text = read_text(path, MAX_FILE_BYTES);
    // Saved as "Unicode" by an editor, every keyword would be unknown and the
    // room silently empty.
    if (room_text::is_utf16(text)) {
        throw std::runtime_error("Cannot read room file " + file_check::readable(path, 200) +
                                 ": it is UTF-16 text; room files are UTF-8");
    }
    room_text::read(text, [&](const RoomFileLine& line) {
        if (line.malformed) return report(line.tokens);
        if (!line.line) return;
        // Handled ahead of the sprite limit, so a track named after the last permitted sprite
        // still counts. The last MUSIC line wins.
        if (line.line->keyword == RoomLine::Keyword::MUSIC) {
            music = line.line->word;
            return;
        }
        // No designer fills a room with thousands of sprites; a file that
        // tries would make every frame of that room crawl.
        if (sprites->size() >= MAX_SPRITES) {
            // With 2003 good sprite lines, the last 3 end up here without being built. Malformed
            // lines are still reported past the limit, as they are tested first.
            ++left_out;
            return;
        }
        try {
            // build() gives null only for MUSIC, which has already returned above, so no null
            // sprite is appended.
            sprites->append(build(*line.line));
        } catch (const InstallationError&) {
            throw;  // a data file of the wrong shape ends the game, whichever room meets it first
        } catch (const std::exception&) {
            report(line.tokens);
        }
    });
    if (bad_lines > REPORTED_LINES) {
        std::cout << "... and " << bad_lines - REPORTED_LINES << " more lines of " << file_check::readable(path)
                  << " that cannot be parsed" << std::endl;
    }
    if (left_out > 0) {
        std::cout << "Left out " << left_out << " sprite lines of " << file_check::readable(path)
                  << ": a room holds at most " << MAX_SPRITES << " sprites" << std::endl;
    }
}

SpritePtr Room::build(const RoomLine& line) {
    using K = RoomLine::Keyword;
    switch (line.keyword) {
        case K::BACKGROUND: return std::make_shared<Background>(line.word);
        case K::DOOR: return std::make_shared<Door>(line.word, line.target, line.key_count);
        case K::BOSSDOOR: return std::make_shared<Bossdoor>(line.word, line.target, line.key_count);
        case K::STAIR: return std::make_shared<Stair>(line.x, line.y, line.target);
        case K::PLAYER: return placed<Player>()(line.x, line.y);
        case K::ENEMY: return enemies().at(line.word)(line.x, line.y);
        case K::ITEM: return items().at(line.word)(line.x, line.y);
        case K::ENTITY: return stones().at(line.word)(line.x, line.y);
        // Leads to the null return below. Without a default case, compilers can warn when a new
        // keyword is not handled here.
        case K::MUSIC: break;
    }
    return nullptr;
}

// Describes and builds in one step, without the reports of read(): exceptions reach the caller,
// including the one an empty token list causes.
SpritePtr Room::parse(const std::vector<std::string>& tokens) {
    const std::optional<RoomLine> line = room_text::describe(tokens);
    return line ? build(*line) : nullptr;
}

SpritePtr Room::remove_player() {
    const auto players = sprites->find_by_type(SpriteType::PLAYER);
    if (players.empty()) return nullptr;
    // The found list is used again after this removal, so it must hold its own pointers and not be
    // a view of the room's sprites.
    sprites->remove(*players.front());
    return players.front();
}

// Expects the position to be set still to the tile where the player left the last room: leaving at
// (12, 4) means arriving at (0, 4). The branches exclude each other, or x would go from 0 to 12
// and straight back. In a corner x decides, so (0, 0) becomes (12, 0); a tile away from the edges
// stays as it is.
void Room::add_player(const SpritePtr& player) {
    Position& at = *player->position;
    if (at.x() == 0) {
        at.set_x(Position::MAX_X);
    } else if (at.x() == Position::MAX_X) {
        at.set_x(0);
    } else if (at.y() == 0) {
        at.set_y(Position::MAX_Y);
    } else if (at.y() == Position::MAX_Y) {
        at.set_y(0);
    }
    sprites->append(player);
}
