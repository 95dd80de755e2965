#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading a room file's text into plain descriptions of what each line asks
// for. Nothing here builds a sprite or touches a picture, so the reader can be
// tested and fuzzed without a window or the data files.

// What one good line of a room file asks for.
struct RoomLine {
    enum class Keyword { BACKGROUND, DOOR, BOSSDOOR, STAIR, PLAYER, ENEMY, ITEM, ENTITY, MUSIC };

    Keyword keyword = Keyword::BACKGROUND;
    // The background's picture name, the door's side, the kind of enemy, item
    // or stone, or the music track.
    std::string word;
    // The room a door leads to or the floor a stair leads to.
    std::string target;
    // The tile; only for STAIR, PLAYER, ENEMY, ITEM and ENTITY, always on the grid.
    int x = 0;
    int y = 0;
    int key_count = 0;
};

// One line of a room file that is neither blank nor a comment.
struct RoomFileLine {
    std::vector<std::string> tokens;
    // What the line asks for; nothing for a line that is ignored without a word.
    std::optional<RoomLine> line;
    // Set for a malformed line, which is reported and skipped.
    bool malformed = false;
};

namespace room_text {

// Room files beyond this size are no room files; the level loader skips them.
constexpr std::size_t MAX_FILE_BYTES = 1 << 20;
// Sprite lines beyond this many are left out of a room (and counted in one line).
constexpr std::size_t MAX_SPRITES = 2000;

// The enemy, item and stone kinds a room file may name.
bool is_enemy_kind(const std::string& word);
bool is_item_kind(const std::string& word);
bool is_entity_kind(const std::string& word);

// What the tokens of one line ask for, or nothing for a line that is ignored
// (an unknown keyword, an unknown item or stone kind, a GHOST). Throws on a
// malformed line: too few tokens, a number that is not whole, a tile off the
// grid ("Position out of bounds"), an unknown enemy kind.
std::optional<RoomLine> describe(const std::vector<std::string>& tokens);

// Walks the lines of a room file's text in order, handing each line that is
// neither blank nor a comment to `each`. Line ends may be "\n", "\r\n" or "\r";
// a UTF-8 byte-order mark at the start is skipped.
void read(std::string_view text, const std::function<void(const RoomFileLine&)>& each);

// Whether the text is UTF-16 rather than the UTF-8 of a room file: a UTF-16
// byte-order mark (FF FE or FE FF) at its start, or NUL bytes in a quarter or
// more of its first kilobyte, as UTF-16 gives every ASCII character one.
bool is_utf16(std::string_view text);

// A whole decimal number, optionally signed; numbers beyond the range of int
// are held at its ends. Throws std::invalid_argument for anything else.
int to_int(const std::string& token);
// The token list as the "Cannot parse line" report shows it: ['PLAYER', '13', '4'].
// Bytes that cannot be printed appear as \xNN; very long lines are shortened.
std::string list_form(const std::vector<std::string>& tokens);
// Splits a line at runs of white space.
std::vector<std::string> split(std::string_view line);

}  // namespace room_text
