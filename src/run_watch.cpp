/*
 * Turns a look at the game after each frame into running totals, and those totals into text. Each
 * call of observe compares the game with what the call before left behind, so its steps depend on
 * their order: losses are read off the player already held before another is looked up, and the
 * on-level flag changes last. The summary, splits and clock texts only read the totals and share
 * one time format.
 */
#include "run_watch.hpp"

#include <cstdio>
#include <memory>

#include "game.hpp"
#include "sprites/player.hpp"

void RunWatch::observe(const Game& game, int delta_t) {
    const bool on_level = game.current_floor && !game.current_floor->menu;
    if (player_) {
        // Only drops add up: going from 6 to 4 counts 2, and healing back to 6 takes nothing off
        // but sets the level for the next drop.
        if (player_->lifes < player_lives_) lives_lost_ += player_lives_ - player_->lifes;
        player_lives_ = player_->lifes;
    }
    // Back in the menu from a floor: the player was lost (the menu is
    // reached from play in no other way).
    if (on_level_ && !on_level && game.running) ++deaths_;
    std::shared_ptr<const Player> player;
    if (on_level && game.current_room) {
        for (const SpritePtr& sprite : game.current_room->sprites->find_by_type(SpriteType::PLAYER)) {
            if (auto found = std::dynamic_pointer_cast<const Player>(sprite)) player = found;
        }
    }
    // Another player object starts from its own lives, so a difference between the two is not
    // taken for a loss.
    if (player != player_) {
        player_ = player;
        player_lives_ = player ? player->lifes : 0;
    }
    if (on_level) {
        const std::string& floor = game.current_floor->name;
        // Coming back to a floor, even the same one through the menu, opens a new entry; the list
        // is therefore never empty when time is added below.
        if (!on_level_ || floor != floor_ || splits_.empty()) splits_.push_back({floor, 0});
        floor_ = floor;
        floors_.insert(floor);
        if (game.current_room) rooms_.insert({floor, game.current_room->name});
        if (!game.paused()) {
            play_ms_ += delta_t;
            splits_.back().second += delta_t;
        }
    }
    on_level_ = on_level;
}

std::string RunWatch::ending(const Game& game) {
    if (!game.reached_exit) return "by quitting";
    const bool in_menu = game.current_floor && game.current_floor->menu;
    return in_menu ? "at the menu's exit" : "at the exit stair";
}

// Cuts off rather than rounds: 62345 ms with 1 digit gives unit 100, shown 623 and "1:02.3".
// Minutes run on past 59.
std::string RunWatch::time_text(long long ms, int digits) {
    long long unit = 1;
    for (int i = digits; i < 3; ++i) unit *= 10;
    const long long shown = ms / unit;
    long long per_second = 1;
    for (int i = 0; i < digits; ++i) per_second *= 10;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld.%0*lld", shown / per_second / 60, shown / per_second % 60, digits,
                  shown % per_second);
    return text;
}

namespace {

std::string counted(long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string RunWatch::summary(const std::string& how) const {
    return "Game time " + time_text(play_ms_, 3) + ", " +
           counted(static_cast<long long>(rooms_.size()), "room", "rooms") + " and " +
           counted(static_cast<long long>(floors_.size()), "floor", "floors") + " reached, " +
           counted(lives_lost_, "life", "lives") + " lost (" + counted(deaths_, "death", "deaths") + "), ended " + how;
}

std::string RunWatch::splits() const {
    std::string line = "Run " + time_text(play_ms_, 1) + " -";
    for (std::size_t i = 0; i < splits_.size(); ++i) {
        line += (i == 0 ? " floor " : ", floor ") + splits_[i].first + " " + time_text(splits_[i].second, 1);
    }
    // Two lives to a heart, as the sidebar shows them.
    const std::string hearts = std::to_string(lives_lost_ / 2) + (lives_lost_ % 2 != 0 ? ".5" : "");
    // Only exactly 2 lives make the singular; 1 life reads "0.5 hearts".
    return line + " - " + hearts + (lives_lost_ == 2 ? " heart" : " hearts") + " lost, " +
           counted(deaths_, "death", "deaths");
}

std::string RunWatch::clock() const {
    const long long floor_ms = splits_.empty() ? 0 : splits_.back().second;
    return time_text(play_ms_, 1) + " " + time_text(floor_ms, 1);
}
