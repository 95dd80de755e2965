// A soak that plays the whole game headless and fast: random held movement,
// attacks, weapon swaps and bombs, menu choices after every loss, every
// shipped room entered in turn, random window sizes every few seconds and a
// reload every game minute. It ends with status 1 on any exception, on memory
// that keeps growing across reloads, or (in an optimised build without
// sanitizers) on a room change or reload slower than 50 ms.
//
//   telmarch_soak [--minutes N] [--seed S]
//
// The seed it prints reproduces the run.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#endif
#ifdef SOAK_ASAN
// The sanitizer allocator's own count of the bytes in use.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "harness/environment.hpp"
#include "harness/game_harness.hpp"
#include "platform/media.hpp"

namespace {

constexpr int FRAME_MS = 16;
constexpr int RELOAD_EVERY_MS = 60'000;
constexpr int ENTER_ROOM_EVERY_MS = 4'000;
constexpr double MAX_CHANGE_MS = 50.0;
// Bytes that the reloads after the first may hold beyond it: pictures of
// classes met late (arrows, explosions) and the allocator's own slack.
constexpr double GROWTH_ALLOWED = 8.0 * 1024 * 1024;

#if defined(NDEBUG) && !defined(SOAK_ASAN)
constexpr bool TIMED = true;
#else
constexpr bool TIMED = false;
#endif

// Bytes the program holds from the allocator now.
double allocated_bytes() {
#ifdef SOAK_ASAN
    return static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<double>(mallinfo2().uordblks);
#endif
}

double rss_bytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * 4096.0;
}

double mb(double bytes) { return bytes / (1024.0 * 1024.0); }

struct RoomId {
    std::string floor;
    std::string room;
};

class Soak {
public:
    Soak(std::uint64_t seed, long long game_ms) : random_(seed), game_ms_(game_ms) {}

    int run() {
        harness_.load();
        for (const auto& floor : harness_.game().floors) {
            if (floor->menu) continue;
            for (const auto& room : floor->rooms) rooms_.push_back({floor->name, room->name});
        }
        next_resize_ = pick(2'000, 6'000);
        while (played_ms_ < game_ms_) {
            play_a_while();
            if (played_ms_ >= next_room_) enter_next_room();
            if (played_ms_ >= next_reload_) reload();
        }
        return report();
    }

private:
    static std::shared_ptr<Sprites> room_sprites(const Room* room) { return room ? room->sprites : nullptr; }
    // The first room of the first floor: new after every reload.
    std::shared_ptr<Sprites> first_room_sprites() {
        const Game& game = harness_.game();
        if (game.floors.empty() || game.floors.front()->rooms.empty()) return nullptr;
        return game.floors.front()->rooms.front()->sprites;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }

    // One frame, timed when it carries out a room change or a reload.
    void step(std::vector<RawEvent> events, std::set<KeyboardKey> held) {
        // Rooms are told apart by their sprite lists, held here so that a
        // rebuilt world cannot reuse their addresses.
        const std::shared_ptr<Sprites> before_room = room_sprites(harness_.game().current_room);
        const std::shared_ptr<Sprites> before_floors = first_room_sprites();
        const bool resizing = !events.empty() && events.front().kind == RawEvent::Kind::Resized;
        const auto start = std::chrono::steady_clock::now();
        harness_.step(std::move(events), std::move(held), FRAME_MS);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        played_ms_ += FRAME_MS;
        ++frames_;
        Game& game = harness_.game();
        if (!game.running) {
            // The menu's exit or the last stair: the soak plays on.
            game.running = true;
            game.context.change_level.reset();
            ++exits_;
        }
        const bool reloaded = first_room_sprites() != before_floors;
        if (reloaded) ++losses_;
        if ((reloaded || room_sprites(game.current_room) != before_room) && !resizing) {
            ++changes_;
            slowest_change_ms_ = std::max(slowest_change_ms_, ms);
            if (TIMED && ms > MAX_CHANGE_MS) {
                std::cout << "Room change or reload took " << ms << " ms at game time " << played_ms_ << " ms"
                          << std::endl;
                failed_ = true;
            }
        }
    }

    // Random play: a held direction for 50-300 ms with the odd attack, swap,
    // bomb or menu key, and now and then a new window size.
    void play_a_while() {
        static const std::vector<KeyboardKey> directions = {KeyboardKey::Up,    KeyboardKey::Down, KeyboardKey::Left,
                                                            KeyboardKey::Right, KeyboardKey::W,    KeyboardKey::S};
        std::set<KeyboardKey> held;
        if (chance(0.85)) held.insert(directions[static_cast<std::size_t>(pick(0, 5))]);
        const int frames = pick(50, 300) / FRAME_MS + 1;
        for (int i = 0; i < frames; ++i) {
            std::vector<RawEvent> events;
            if (played_ms_ >= next_resize_) {
                // The user's size: the window has it, then says so.
                const int width = pick(256, 3840);
                const int height = pick(144, 2160);
                harness_.render_context->window().request_size(width, height);
                events.push_back(RawEvent::resized(width, height));
                next_resize_ = played_ms_ + pick(2'000, 6'000);
                ++resizes_;
            }
            if (chance(0.04)) events.push_back(RawEvent::key_down(KeyboardKey::Space));
            if (chance(0.01)) events.push_back(RawEvent::key_down(KeyboardKey::E));
            if (chance(0.01)) events.push_back(RawEvent::key_down(KeyboardKey::Q));
            if (chance(0.01)) events.push_back(RawEvent::button_down(pick(0, 3)));
            step(std::move(events), held);
        }
    }

    // Straight into the next shipped room, as its floor's stair and a door would.
    void enter_next_room() {
        next_room_ = played_ms_ + ENTER_ROOM_EVERY_MS;
        if (rooms_.empty()) return;
        const RoomId& target = rooms_[room_index_++ % rooms_.size()];
        harness_.enter_floor(target.floor);
        if (harness_.game().current_floor->name != target.floor) return;  // no player on that floor any more
        harness_.context().change_room = target.room;
        step({}, {});
        ++entered_;
    }

    // A loss, forced at one window size so that the memory figures compare.
    void reload() {
        next_reload_ = played_ms_ + RELOAD_EVERY_MS;
        harness_.render_context->window().request_size(800, 450);
        step({RawEvent::resized(800, 450)}, {});
        harness_.context().lost = true;
        if (harness_.sprites().empty()) harness_.enter_floor("main_menu");
        step({}, {});
        memory_.push_back(allocated_bytes());
        rss_.push_back(rss_bytes());
        // One line per reload, so a long run shows its memory curve as it goes.
        std::cout << "Reload " << memory_.size() << " at " << played_ms_ / 1000
                  << " s of game time: " << mb(memory_.back()) << " MB allocated, " << mb(rss_.back()) << " MB resident"
                  << std::endl;
    }

    int report() {
        std::cout << "Soak: " << played_ms_ / 1000 << " s of game time in " << frames_ << " frames; " << entered_
                  << " rooms entered by force of " << rooms_.size() << " shipped, " << changes_
                  << " room changes or reloads (slowest " << slowest_change_ms_ << " ms), " << losses_ << " reloads, "
                  << resizes_ << " resizes, " << exits_ << " exits asked for" << std::endl;
        std::cout << "Memory after each forced reload at 800 x 450 (allocated MB / resident MB):";
        for (std::size_t i = 0; i < memory_.size(); ++i) std::cout << " " << mb(memory_[i]) << "/" << mb(rss_[i]);
        std::cout << std::endl;
        // The first reload warms every cache. After that, what a reload holds
        // swings with the picture sizes the last resizes left cached (a few
        // sizes a class, bounded); a leak instead lifts the lowest figure, so
        // the lowest of the later half must stay near the lowest of the earlier.
        if (memory_.size() >= 3) {
            const auto middle = memory_.begin() + 1 + static_cast<std::ptrdiff_t>((memory_.size() - 1) / 2);
            const double earlier = *std::min_element(memory_.begin() + 1, middle);
            const double later = *std::min_element(middle, memory_.end());
            if (later - earlier > GROWTH_ALLOWED) {
                std::cout << "Memory keeps growing across reloads: at least " << mb(earlier)
                          << " MB in the earlier reloads, at least " << mb(later) << " MB in the later ones"
                          << std::endl;
                failed_ = true;
            }
        }
        return failed_ ? 1 : 0;
    }

    GameHarness harness_;
    std::mt19937_64 random_;
    long long game_ms_;
    long long played_ms_ = 0;
    long long frames_ = 0;
    long long next_resize_ = 0;
    long long next_room_ = ENTER_ROOM_EVERY_MS;
    long long next_reload_ = RELOAD_EVERY_MS;
    std::vector<RoomId> rooms_;
    std::size_t room_index_ = 0;
    int entered_ = 0;
    int changes_ = 0;
    int losses_ = 0;
    int resizes_ = 0;
    int exits_ = 0;
    double slowest_change_ms_ = 0;
    std::vector<double> memory_;
    std::vector<double> rss_;
    bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    double minutes = 10;
    std::uint64_t seed = std::random_device()();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--minutes") minutes = std::stod(argv[i + 1]);
        if (option == "--seed") seed = std::stoull(argv[i + 1]);
    }
    use_headless_drivers();
    std::cout << "Soak seed " << seed << ": " << minutes << " minutes of game time (repeat with --seed " << seed << ")"
              << std::endl;
    try {
        Media media;
        int status = 0;
        {
            Soak soak(seed, static_cast<long long>(minutes * 60'000));
            status = soak.run();
        }
        // The class-wide pictures go while the libraries that made them still run.
        Sprite::release_class_pictures();
        return status;
    } catch (const std::exception& error) {
        std::cout << "Soak stopped by an exception: " << error.what() << std::endl;
        return 1;
    }
}
