#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class Game;
class Player;

// Follows a run frame by frame and says what it came to: the time played on
// the dungeon's floors (menus and a window left alone do not count), each
// floor's share of it, the rooms and floors reached, the lives lost and the
// deaths.
class RunWatch {
public:
    // After each frame; `delta_t` is the length that frame counted down.
    void observe(const Game& game, int delta_t);

    // How the run ended, once the game stopped: "at the exit stair", "at the
    // menu's exit" or "by quitting".
    static std::string ending(const Game& game);
    // "Game time 1:02.345, 7 rooms and 2 floors reached, 9 lives lost (1 death), ended at the exit stair"
    std::string summary(const std::string& how) const;
    // "Run 5:12.3 - floor 00 1:02.1, floor 01 4:10.2 - 1.5 hearts lost, 1 death"
    std::string splits() const;
    // The corner of the sidebar: the run's time and the floor's, to a tenth of a second.
    std::string clock() const;

    long long play_ms() const { return play_ms_; }
    int lives_lost() const { return lives_lost_; }
    int deaths() const { return deaths_; }

    // "1:02.345" (with `digits` of the second's fractions, 1 to 3).
    static std::string time_text(long long ms, int digits);

private:
    long long play_ms_ = 0;
    // One entry per stay on a floor, in order.
    std::vector<std::pair<std::string, long long>> splits_;
    std::set<std::pair<std::string, std::string>> rooms_;
    std::set<std::string> floors_;
    int lives_lost_ = 0;
    int deaths_ = 0;
    // The player seen last and its lives then; held so a death that rebuilt
    // the world still shows the blow that ended it.
    std::shared_ptr<const Player> player_;
    int player_lives_ = 0;
    bool on_level_ = false;
    std::string floor_;
};
