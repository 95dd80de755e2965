#include "base/room_text.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <stdexcept>

#include "base/position.hpp"

namespace room_text {

namespace {

using Tokens = std::vector<std::string>;

constexpr std::array<const char*, 3> ENEMY_KINDS = {"SABER", "ARCHER", "SHIELDER"};
constexpr std::array<const char*, 6> ITEM_KINDS = {"KEY", "BOSSKEY", "HPUP", "DMGUP", "SPDUP", "BOMB"};
constexpr std::array<const char*, 3> ENTITY_KINDS = {"STONE", "BREAKABLE", "MOVEABLE"};

template <std::size_t N>
bool one_of(const std::array<const char*, N>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A report shows at most this much of a line, so a runaway line stays one readable line.
constexpr std::size_t SHOWN_TOKENS = 16;
constexpr std::size_t SHOWN_TOKEN_BYTES = 64;
// Where a report stops taking more tokens: unprintable bytes are shown four
// characters each, so sixteen full tokens alone could fill four kilobytes.
constexpr std::size_t SHOWN_REPORT_BYTES = 1024;

RoomLine on_tile(RoomLine::Keyword keyword, const Tokens& tokens, std::size_t x_at, std::string word = {}) {
    RoomLine line{keyword, std::move(word), {}, to_int(tokens.at(x_at)), to_int(tokens.at(x_at + 1)), 0};
    Position(line.x, line.y);  // refuses a tile off the grid
    return line;
}

RoomLine door(RoomLine::Keyword keyword, const Tokens& tokens) {
    const int key_count = tokens.size() > 3 ? to_int(tokens[3]) : 0;
    return RoomLine{keyword, tokens.at(1), tokens.at(2), 0, 0, key_count};
}

// ENEMY, ITEM, ENTITY and GHOST lines: the numbers must be numbers before the kind word counts.
std::optional<RoomLine> kind_on_tile(RoomLine::Keyword keyword, const Tokens& tokens, bool known_kind) {
    to_int(tokens.at(2));
    to_int(tokens.at(3));
    if (!known_kind) return std::nullopt;
    return on_tile(keyword, tokens, 2, tokens[1]);
}

}  // namespace

bool is_enemy_kind(const std::string& word) { return one_of(ENEMY_KINDS, word); }
bool is_item_kind(const std::string& word) { return one_of(ITEM_KINDS, word); }
bool is_entity_kind(const std::string& word) { return one_of(ENTITY_KINDS, word); }

bool is_utf16(std::string_view text) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return true;
    const std::string_view start = text.substr(0, 1024);
    return !start.empty() && static_cast<std::size_t>(std::count(start.begin(), start.end(), '\0')) * 4 >= start.size();
}

int to_int(const std::string& token) {
    const std::size_t start = (!token.empty() && (token[0] == '+' || token[0] == '-')) ? 1 : 0;
    if (start == token.size()) throw std::invalid_argument("not a whole number: " + token);
    const bool negative = token[0] == '-';
    long long value = 0;
    for (std::size_t i = start; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') throw std::invalid_argument("not a whole number: " + token);
        // Past the ends of int the number is held there: still far off the grid, still more keys than any door.
        value = std::min(value * 10 + (token[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    if (negative) return static_cast<int>(std::max(-value, static_cast<long long>(INT_MIN)));
    return static_cast<int>(std::min(value, static_cast<long long>(INT_MAX)));
}

std::string list_form(const std::vector<std::string>& tokens) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out = "[";
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0) out += ", ";
        if (i == SHOWN_TOKENS || out.size() >= SHOWN_REPORT_BYTES) {
            out += "...";
            break;
        }
        out += "'";
        const std::string& token = tokens[i];
        for (std::size_t at = 0; at < token.size(); ++at) {
            if (at == SHOWN_TOKEN_BYTES) {
                out += "...";
                break;
            }
            const auto byte = static_cast<unsigned char>(token[at]);
            if (byte < 0x20 || byte == 0x7f) {
                out += "\\x";
                out += HEX[byte >> 4];
                out += HEX[byte & 0xf];
            } else {
                out += static_cast<char>(byte);
            }
        }
        out += "'";
    }
    return out + "]";
}

std::vector<std::string> split(std::string_view line) {
    std::vector<std::string> tokens;
    // A good room line has four words at most: one allocation serves it.
    tokens.reserve(4);
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && is_blank(line[at])) ++at;
        const std::size_t start = at;
        while (at < line.size() && !is_blank(line[at])) ++at;
        if (at > start) tokens.emplace_back(line.substr(start, at - start));
    }
    return tokens;
}

std::optional<RoomLine> describe(const std::vector<std::string>& tokens) {
    using K = RoomLine::Keyword;
    const std::string& keyword = tokens.at(0);
    if (keyword == "BACKGROUND") return RoomLine{K::BACKGROUND, tokens.at(1), {}, 0, 0, 0};
    if (keyword == "MUSIC") return RoomLine{K::MUSIC, tokens.at(1), {}, 0, 0, 0};
    if (keyword == "DOOR") return door(K::DOOR, tokens);
    if (keyword == "BOSSDOOR") return door(K::BOSSDOOR, tokens);
    if (keyword == "STAIR") {
        RoomLine stair = on_tile(K::STAIR, tokens, 1);
        stair.target = tokens.at(3);
        return stair;
    }
    if (keyword == "PLAYER") return on_tile(K::PLAYER, tokens, 1);
    if (keyword == "ENEMY") {
        auto enemy = kind_on_tile(K::ENEMY, tokens, is_enemy_kind(tokens.at(1)));
        // An enemy of unknown kind cannot be placed: the line is wrong.
        if (!enemy) throw std::invalid_argument("unknown enemy kind: " + tokens[1]);
        return enemy;
    }
    if (keyword == "ITEM") return kind_on_tile(K::ITEM, tokens, is_item_kind(tokens.at(1)));
    if (keyword == "ENTITY") return kind_on_tile(K::ENTITY, tokens, is_entity_kind(tokens.at(1)));
    // A GHOST is accepted, and nothing comes of it, as long as its numbers are numbers.
    if (keyword == "GHOST") return kind_on_tile(K::ENTITY, tokens, false);
    return std::nullopt;
}

void read(std::string_view text, const std::function<void(const RoomFileLine&)>& each) {
    static constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) text.remove_prefix(BYTE_ORDER_MARK.size());
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = text.substr(0, end);
        // "\r\n" is one line end; a lone "\r" or "\n" is one as well.
        std::size_t next = end;
        if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2u : 1u;
        text.remove_prefix(next);

        RoomFileLine read_line{split(line), std::nullopt, false};
        if (read_line.tokens.empty() || read_line.tokens[0][0] == '#') continue;
        try {
            read_line.line = describe(read_line.tokens);
        } catch (const std::exception&) {
            read_line.malformed = true;
        }
        each(read_line);
    }
}

}  // namespace room_text
