#include "base/room.hpp"

#include <iostream>
#include <stdexcept>

#include "base/game_error.hpp"
#include "platform/directory.hpp"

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

SpritePtr Room::parse(const std::vector<std::string>& tokens) {
    (void)tokens;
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
