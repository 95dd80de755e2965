// Plays the shipped dungeon headless in the real game, from the main menu
// through every floor to the exit stair, along the routes the level solver
// prints (`telmarch-levels solve`), fighting what is in the way:
//
//   telmarch_playthrough ROUTES [--difficulty easy|original|hard] [--seed S]
//                        [--frame-ms N] [--floor NAME] [--tries N] [--verbose] [--open-field]
//                        [--dungeon DIR] [--reaction MS]
//                        [--shots DIR --shot-rooms FLOOR/ROOM,... [--shot-after MS]] [--record FILE]
//
// With --record it writes the run as `telmarch --replay FILE` plays it: the
// whole dungeon from the menu, so not with --floor, and a death is retried
// only on floor 00, whose start the menu's choice reaches.
//
// With --floor it plays that floor alone, from its own start (each floor's
// player starts afresh), after the menu's choice. When the player dies, the
// game is back in the menu: the same difficulty is chosen again and the floor
// played anew from its start, up to --tries times in all (default 1).
// With --open-field the player fights in the open instead of from doorways.
// With --reaction MS it strikes and shoots no sooner than MS after what it
// reacts to, as a person does, and fights as the lessons teach.
// It prints one line of figures per floor and the hearts taken on it, and
// ends with status 1 when the player dies, gets stuck, or the last stair does
// not end the game.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "harness/environment.hpp"
#include "base/res.hpp"
#include "harness/game_harness.hpp"
#include "route_player.hpp"
#include "platform/random.hpp"
#include "base/sprite.hpp"
#include "platform/media.hpp"

namespace {

int difficulty_entry(const std::string& name) {
    if (name == "easy") return 0;
    if (name == "original") return 1;
    if (name == "hard") return 2;
    throw std::runtime_error("Unknown difficulty " + name + " (easy, original or hard)");
}

struct Shots {
    std::string dir;
    std::set<std::string> rooms;
    int after_ms = 1500;
};

// "hearts taken on floor 01: room21 with 5 lives, ..." or "none"; the lives
// are those the player had when it stepped on the heart.
void print_hearts(const std::string& floor, const PlayFigures& f) {
    std::cout << "hearts taken on floor " << floor << ":";
    if (f.hearts_taken.empty()) std::cout << " none";
    for (std::size_t i = 0; i < f.hearts_taken.size(); ++i) {
        std::cout << (i == 0 ? " " : ", ") << f.hearts_taken[i].room << " with " << f.hearts_taken[i].lives << " lives";
    }
    std::cout << std::endl;
}

struct Options {
    int entry = 1;
    std::uint64_t seed = 14;
    int frame_ms = 16;
    bool verbose = false;
    bool open_field = false;
    int reaction_ms = 0;
    std::string only_floor;
    int tries = 1;
    Shots shots;
    std::string record;
    // The folder of floors to play instead of the built res/lvl.
    std::string dungeon;
};

int play(const std::string& routes_path, const Options& o) {
    const std::string& only_floor = o.only_floor;
    std::ifstream in(routes_path);
    if (!in) throw std::runtime_error("Cannot read routes from " + routes_path);
    const auto routes = read_routes(in);
    if (routes.empty()) throw std::runtime_error("No routes in " + routes_path);

    Random::seed(o.seed);
    GameHarness harness;
    if (!o.dungeon.empty()) res::LEVEL_DIR = o.dungeon + "/";
    harness.load();
    std::ofstream recording;
    if (!o.record.empty()) {
        if (!only_floor.empty()) throw std::runtime_error("--record plays the whole dungeon: not with --floor");
        recording.open(o.record, std::ios::binary | std::ios::trunc);
        if (!recording) throw std::runtime_error("Cannot write the recording to " + o.record);
        harness.record_to(recording, o.seed);
    }
    // The recording ends however the run does.
    struct EndRecording {
        GameHarness& harness;
        ~EndRecording() { harness.end_recording(); }
    } end_recording{harness};
    RoutePlayer player(harness, o.frame_ms);
    player.verbose = o.verbose;
    player.open_field = o.open_field;
    player.reaction_ms = o.reaction_ms;
    player.shot_dir = o.shots.dir;
    player.shot_rooms = o.shots.rooms;
    player.shot_after_ms = o.shots.after_ms;
    player.start_from_menu(o.entry);

    PlayFigures total;
    int deaths = 0;
    const auto started = std::chrono::steady_clock::now();
    for (const FloorRoute& route : routes) {
        if (!only_floor.empty()) {
            if (route.floor != only_floor) continue;
            harness.enter_floor(only_floor);
        }
        PlayFigures f;
        for (int attempt = 1;; ++attempt) {
            try {
                f = player.play(route);
                break;
            } catch (const PlayerDied& death) {
                ++deaths;
                std::cout << "Death " << deaths << " on floor " << route.floor << ": " << death.what() << std::endl;
                print_hearts(route.floor, player.figures());
                if (attempt >= o.tries) throw;
                if (harness.recording() && route.floor != "00") {
                    throw std::runtime_error("a death on floor " + route.floor +
                                             " is retried from the floor's start, which no input reaches: "
                                             "the recording would not replay");
                }
                player.start_from_menu(o.entry);
                if (route.floor != "00") harness.enter_floor(route.floor);
            }
        }
        std::cout << "floor " << route.floor << ": " << f.rooms << " room entries, " << f.game_ms / 1000.0
                  << " s game time (" << f.frames << " frames), " << f.kills << " enemies beaten, " << f.swings
                  << " sword strokes, " << f.arrows << " arrows, lives lost " << f.lives_lost << ", healed "
                  << f.lives_healed << ", fewest lives " << f.lowest_lives << " of 8" << std::endl;
        print_hearts(route.floor, f);
        total.rooms += f.rooms;
        total.game_ms += f.game_ms;
        total.frames += f.frames;
        total.kills += f.kills;
        total.lives_lost += f.lives_lost;
        total.lowest_lives = total.frames == f.frames ? f.lowest_lives : std::min(total.lowest_lives, f.lowest_lives);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!only_floor.empty()) {
        std::cout << "Floor " << only_floor << " finished in " << wall << " s" << std::endl;
        return 0;
    }
    if (harness.game().running) {
        std::cout << "The last stair did not end the game" << std::endl;
        return 1;
    }
    std::cout << "Dungeon finished: " << routes.size() << " floors, " << total.rooms << " room entries, " << total.kills
              << " enemies beaten, " << total.lives_lost << " lives lost (fewest left " << total.lowest_lives << "), "
              << deaths << " deaths, " << total.game_ms / 1000.0 << " s game time in " << wall << " s" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cout << "Usage: telmarch_playthrough ROUTES [--difficulty easy|original|hard] [--seed S] "
                     "[--frame-ms N] [--floor NAME] [--tries N] [--verbose] [--open-field] [--dungeon DIR] "
                     "[--reaction MS]"
                  << std::endl;
        return 2;
    }
    std::string difficulty = "original";
    Options o;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        const bool has_value = i + 1 < argc;
        if (option == "--verbose") o.verbose = true;
        else if (option == "--open-field") o.open_field = true;
        else if (option == "--difficulty" && has_value) difficulty = argv[++i];
        else if (option == "--seed" && has_value) o.seed = std::stoull(argv[++i]);
        else if (option == "--frame-ms" && has_value) o.frame_ms = std::stoi(argv[++i]);
        else if (option == "--floor" && has_value) o.only_floor = argv[++i];
        else if (option == "--tries" && has_value) o.tries = std::stoi(argv[++i]);
        else if (option == "--record" && has_value) o.record = argv[++i];
        else if (option == "--dungeon" && has_value) o.dungeon = argv[++i];
        else if (option == "--reaction" && has_value) o.reaction_ms = std::stoi(argv[++i]);
        else if (option == "--shots" && has_value) o.shots.dir = argv[++i];
        else if (option == "--shot-after" && has_value) o.shots.after_ms = std::stoi(argv[++i]);
        else if (option == "--shot-rooms" && has_value) {
            std::istringstream list(argv[++i]);
            for (std::string room; std::getline(list, room, ',');) o.shots.rooms.insert(room);
        } else {
            std::cout << "Unknown option " << option << std::endl;
            return 2;
        }
    }
    use_headless_drivers();
    std::cout << "Playing " << argv[1] << " on " << difficulty << ", seed " << o.seed << ", " << o.frame_ms
              << " ms a frame" << (o.open_field ? ", fighting in the open" : "");
    if (o.reaction_ms > 0) std::cout << ", reacting in " << o.reaction_ms << " ms";
    std::cout << std::endl;
    try {
        Media media;
        int status = 1;
        try {
            o.entry = difficulty_entry(difficulty);
            status = play(argv[1], o);
        } catch (const RouteFailure& failure) {
            std::cout << "Stopped: " << failure.what() << std::endl;
        } catch (const std::exception& error) {
            std::cout << "Stopped by an exception: " << error.what() << std::endl;
        }
        // The class-wide pictures go while the libraries that made them still
        // run, after a failure too (the font would otherwise close at exit,
        // after its library).
        Sprite::release_class_pictures();
        return status;
    } catch (const std::exception& error) {
        std::cout << "Stopped by an exception: " << error.what() << std::endl;
        return 1;
    }
}
