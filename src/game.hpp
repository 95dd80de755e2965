#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/context.hpp"
#include "base/floor.hpp"
#include "base/inputs.hpp"
#include "game_speed.hpp"
#include "platform/frame_clock.hpp"
#include "render_context.hpp"
#include "room_ahead.hpp"
#include "sprites/floor_map.hpp"
#include "stamps.hpp"

class PauseNotice;
class SideBar;

// Owns the floors, knows the current floor and room, and runs the frame loop:
// input, pending room and floor changes, the sprites' updates, drawing.
class Game {
public:
    static constexpr int FRAMES_PER_SECOND = 60;
    static constexpr Color FILL_COLOR{200, 200, 100, 255};

    Game(RenderContext& render_context, InputBackend& input, FrameClock& clock);
    ~Game();

    // Builds the whole world from the data files and makes the main menu current.
    void load();
    // Makes the named floor current and enters its entry room.
    void set_floor(const std::string& floor_name);
    // Makes the named room of the current floor current.
    void set_room(const std::string& room_name);
    // First half of a frame: input, pending requests, sprite updates.
    void update();
    // Second half of a frame: drawing into the window's picture. Only what
    // changed since the last frame is drawn again (see changed_areas).
    void render();
    // The parts of the screen the last render changed, to be shown.
    const std::vector<Rect>& changed_areas() const { return changed_; }
    // Lines up pictures to be decoded once each and let go, one per frame
    // while the menu waits: one that does not decode ends the game (the
    // exception names it) before any floor is entered, not at the first
    // shot. Entering a floor first decodes whatever is still lined up.
    // `said_after` is printed once the last of them has decoded (the notice
    // that the game plays without sound), so a picture that does not decode
    // ends the game with its own line alone.
    void check_pictures(std::vector<std::string> paths, std::string said_after = {});
    // Between showing a frame and the clock's wait: decodes one lined-up
    // picture (see check_pictures) or else makes a piece of the room ahead
    // ready, if one is lined up (see get_ready_for).
    void use_idle_time();
    // One whole frame: update, draw, show, the idle work, then the clock's wait. The desktop
    // loop repeats it; a browser calls it once per display frame instead,
    // since a page may never block its thread in a loop of its own.
    void step();
    // `load`, then frames until `running` turns false.
    void game();
    // The next frame lasted `wall_ms` on the clock: its delta_t is the
    // game's speed's share of that. The one way a frame's length reaches
    // the game, for the player's clock, a replay and the tests alike.
    void set_frame_length(int wall_ms) { context.delta_t = speed.game_ms(wall_ms); }

    bool running = true;
    // Set when the last stair ended the game (not a quit or a failure).
    bool reached_exit = false;
    // Whether play holds still because its window was left (minimised, or
    // another window has the keyboard); the menu never holds still.
    bool paused() const { return window_left_ && current_floor != nullptr && !current_floor->menu; }
    // Whether the floor's map is shown (M): play holds still under it.
    bool map_shown() const { return shown_map_.has_value(); }
    // What the map shows: the visited rooms of the current floor.
    MapView map_view() const;
    RenderContext& render_context;
    InputManager input_manager;
    // The game owns the floors (the menu's last); the current floor and room
    // point into them.
    std::vector<std::unique_ptr<Floor>> floors;
    Floor* current_floor = nullptr;
    Room* current_room = nullptr;
    Context context;
    // Set before the first frame; a recording holds the speed it was played at.
    GameSpeed speed;
    std::shared_ptr<SideBar> sidebar;
    std::shared_ptr<PauseNotice> pause_notice;
    std::shared_ptr<FloorMap> floor_map;

private:
    void enter_room(Room* room);
    void change_room(const std::string& room_name);
    // Resizes, fullscreen and the rest of what happens to the window.
    void handle_window_events(const std::vector<RawEvent>& events);
    // Starts the effects the sprites asked for in this frame, each once.
    void play_sounds();
    // Lines up the named floor's first room: its track, then its sprites
    // (and the sidebar there), to be made ready before the floor is entered.
    void get_ready_for(const std::string& floor_name);

    // The stamps the screen shows, held so that no picture of them is
    // changed or freed (and its address taken by another) while they are
    // compared; and the layout they were drawn in.
    std::vector<Stamp> shown_;
    int shown_layout_ = -1;
    std::vector<Rect> changed_;
    // A new layout is shown whole, letterbox bars and all.
    bool show_whole_ = true;
    InputBackend& input_;
    FrameClock& clock_;
    // The first room of the floor ahead, made ready a piece a frame.
    RoomAhead room_ahead_;
    // The layout the neighbours were last lined up for.
    int layout_lined_up_ = -1;
    bool idle_after_choice_ = false;
    // The pictures still to be decoded once (see check_pictures).
    std::deque<std::string> pictures_to_check_;
    std::string said_after_pictures_;
    void say_once_pictures_decode();
    // Set while the window is minimised or without the keyboard.
    bool window_left_ = false;
    // What the map shows while it is open.
    std::optional<MapView> shown_map_;
    // The room the floor was entered at: the map's rooms keep their places
    // from it, wherever the player goes.
    const Room* map_origin_ = nullptr;
    // The rooms of this run's floors the player has been in, for the map.
    std::set<const Room*> visited_;
    // The missing room that the standing request asks for, already reported.
    std::optional<std::string> unreachable_room_;
};
