#pragma once

// How fast the game's time runs against the clock on the wall, for players
// who need more time to see and answer what happens: 100, 75 or 50 percent.
// Every timer of the game counts down the frame's delta_t, so scaling that
// one number slows walking, blows, arrows, bombs and animations alike.
class GameSpeed {
public:
    static constexpr int FULL = 100;
    // The speeds offered (`--speed`): a slower one would play as a slide show.
    static bool offered(int percent) { return percent == 50 || percent == 75 || percent == FULL; }

    explicit GameSpeed(int percent = FULL) : percent_(percent) {}
    int percent() const { return percent_; }

    // The milliseconds of game time in a frame of `wall_ms`. The hundredths
    // of a millisecond cut off are carried into the next frame, so game time
    // adds up to exactly this share of wall time (a 17 ms frame at 75 % is
    // 12.75 ms: three of 13 and one of 12 in four frames).
    int game_ms(int wall_ms) {
        const long long total = static_cast<long long>(wall_ms) * percent_ + carried_;
        carried_ = static_cast<int>(total % FULL);
        return static_cast<int>(total / FULL);
    }

private:
    int percent_;
    int carried_ = 0;
};
