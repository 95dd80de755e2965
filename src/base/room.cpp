#include "base/room.hpp"

#include <iostream>
#include <stdexcept>

#include <functional>
#include <map>

#include "base/game_error.hpp"
#include "platform/directory.hpp"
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

namespace room_tokens {

int to_int(const std::string& token) {
    std::size_t start = (!token.empty() && (token[0] == '+' || token[0] == '-')) ? 1 : 0;
    if (start == token.size()) throw std::invalid_argument("not a whole number: " + token);
    for (std::size_t i = start; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') throw std::invalid_argument("not a whole number: " + token);
    }
    return std::stoi(token);  // throws std::out_of_range for absurdly long numbers
}

std::string list_form(const std::vector<std::string>& tokens) {
    std::string out = "[";
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0) out += ", ";
        out += "'" + tokens[i] + "'";
    }
    return out + "]";
}

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> tokens;
    std::string current;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
            if (!current.empty()) tokens.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) tokens.push_back(std::move(current));
    return tokens;
}

}  // namespace room_tokens

namespace {

std::string name_from_path(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    return file.substr(0, file.find('.'));
}

}  // namespace

Room::Room(const std::optional<std::string>& path, const std::optional<std::string>& room_name) {
    if (!path && !room_name) throw GameError("This rooms has no path or name");
    name = room_name ? *room_name : name_from_path(*path);
    if (path) read(*path);
}

void Room::read(const std::string& path) {
    for (const std::string& line : read_lines(path)) {
        const std::vector<std::string> tokens = room_tokens::split(line);
        if (tokens.empty() || tokens[0][0] == '#') continue;
        try {
            SpritePtr sprite = parse(tokens);
            if (sprite) {
                sprites->append(std::move(sprite));
            } else if (tokens[0] == "MUSIC") {
                music = tokens.at(1);
            }
        } catch (const std::exception&) {
            std::cout << "Cannot parse line: '" << room_tokens::list_form(tokens) << "'" << std::endl;
        }
    }
}

namespace {

using Tokens = std::vector<std::string>;
using Maker = std::function<SpritePtr(int x, int y)>;

// The sprite for a kind word of a line such as "ENTITY STONE 5 3", made at
// (x, y), or nothing for a kind word outside `kinds`.
SpritePtr make_kind(const std::map<std::string, Maker>& kinds, const Tokens& tokens) {
    // The coordinates must be numbers even when the kind word is unknown.
    const int x = room_tokens::to_int(tokens.at(2));
    const int y = room_tokens::to_int(tokens.at(3));
    const auto kind = kinds.find(tokens.at(1));
    return kind == kinds.end() ? nullptr : kind->second(x, y);
}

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

template <class T>
SpritePtr door(const Tokens& tokens) {
    const int key_count = tokens.size() > 3 ? room_tokens::to_int(tokens[3]) : 0;
    return std::make_shared<T>(tokens.at(1), tokens.at(2), key_count);
}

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

}  // namespace

SpritePtr Room::parse(const std::vector<std::string>& tokens) {
    const std::string& keyword = tokens.at(0);
    if (keyword == "BACKGROUND") return std::make_shared<Background>(tokens.at(1));
    if (keyword == "DOOR") return door<Door>(tokens);
    if (keyword == "BOSSDOOR") return door<Bossdoor>(tokens);
    if (keyword == "STAIR") {
        const int x = room_tokens::to_int(tokens.at(1));
        const int y = room_tokens::to_int(tokens.at(2));
        return std::make_shared<Stair>(x, y, tokens.at(3));
    }
    if (keyword == "PLAYER") {
        const int x = room_tokens::to_int(tokens.at(1));
        const int y = room_tokens::to_int(tokens.at(2));
        return placed<Player>()(x, y);
    }
    if (keyword == "ENEMY") {
        SpritePtr enemy = make_kind(enemies(), tokens);
        // An enemy of unknown kind cannot be placed: the line is wrong.
        if (!enemy) throw std::invalid_argument("unknown enemy kind: " + tokens[1]);
        return enemy;
    }
    if (keyword == "ITEM") return make_kind(items(), tokens);
    if (keyword == "ENTITY") return make_kind(stones(), tokens);
    if (keyword == "GHOST") {
        // Accepted, and nothing comes of it, as long as its numbers are numbers.
        make_kind({}, tokens);
        return nullptr;
    }
    return nullptr;
}

SpritePtr Room::remove_player() {
    const auto players = sprites->find_by_type(SpriteType::PLAYER);
    if (players.empty()) return nullptr;
    sprites->remove(*players.front());
    return players.front();
}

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
