#include "game.hpp"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/game_error.hpp"
#include "base/music_manager.hpp"
#include "base/res.hpp"
#include "base/sound_effect_manager.hpp"
#include "floor_chart.hpp"
#include "level_loader.hpp"
#include "main_menu/main_menu.hpp"
#include "platform/picture.hpp"
#include "sprites/bossdoor.hpp"
#include "sprites/door.hpp"
#include "sprites/pause_notice.hpp"
#include "sprites/stair.hpp"
#include "sprites/sidebar.hpp"

Game::Game(RenderContext& context_of_window, InputBackend& input, FrameClock& clock)
    : render_context(context_of_window),
      input_manager(input),
      sidebar(std::make_shared<SideBar>()),
      pause_notice(std::make_shared<PauseNotice>()),
      floor_map(std::make_shared<FloorMap>()),
      input_(input),
      clock_(clock) {}

Game::~Game() = default;

void Game::load() {
    Sprite::_update_render_context(render_context);
    // Requests still pending belong to the world being replaced.
    context.change_room.reset();
    context.change_level.reset();
    context.sound_effects.clear();
    context.level_ahead.reset();
    room_ahead_.drop();
    room_ahead_.keep_ready_kinds_of_play();
    layout_lined_up_ = -1;
    unreachable_room_.reset();
    shown_map_.reset();
    map_origin_ = nullptr;
    visited_.clear();
    auto menu = MainMenu::create_menu();
    // The floors of the last run go here; the frame that lost holds what it still walks.
    floors = LevelLoader().load_levels();
    current_floor = menu.get();
    current_room = menu->initial_room();
    floors.push_back(std::move(menu));
    sidebar = std::make_shared<SideBar>();
    MusicManager::playmusic(current_room->music);
}

void Game::enter_room(Room* room) {
    current_room = room;
    MusicManager::playmusic(room->music);
    if (current_floor->menu) return;
    visited_.insert(room);
    // A room entered again still holds the sidebar from the last visit; it
    // goes to the end once more instead of piling up.
    if (room->sprites->contains(*sidebar)) room->sprites->remove(*sidebar);
    room->sprites->append(sidebar);
    // The rooms its doors and stairs lead to are made ready while it is played.
    room_ahead_.line_up_ways_out(*room, *current_floor, floors);
}

void Game::set_room(const std::string& room_name) {
    // A door to a room this floor lacks is reported by get_room; play goes on where it is.
    if (auto room = current_floor->get_room(room_name)) enter_room(room);
}

void Game::check_pictures(std::vector<std::string> paths, std::string said_after) {
    pictures_to_check_.assign(std::make_move_iterator(paths.begin()), std::make_move_iterator(paths.end()));
    said_after_pictures_ = std::move(said_after);
    say_once_pictures_decode();
}

void Game::say_once_pictures_decode() {
    if (!pictures_to_check_.empty() || said_after_pictures_.empty()) return;
    std::cout << said_after_pictures_ << std::endl;
    said_after_pictures_.clear();
}

void Game::set_floor(const std::string& floor_name) {
    const bool leaving_menu = current_floor && current_floor->menu;
    Floor* target = current_floor;
    for (const auto& floor : floors) {
        if (floor->name == floor_name) target = floor.get();
    }
    Room* entry = nullptr;
    try {
        entry = target->initial_room();
    } catch (const GameError& error) {
        // A floor nobody can stand on is not entered; the current one stays.
        std::cout << error.what() << std::endl;
        return;
    }
    if (!leaving_menu && !target->menu && current_room) {
        for (const auto& player : current_room->sprites->find_by_type(SpriteType::PLAYER)) {
            target->take_player_properties(player);
        }
    }
    // A choice made before every picture was tried waits for the rest here:
    // no room is shown with a picture that may not decode.
    if (!target->menu) {
        for (; !pictures_to_check_.empty(); pictures_to_check_.pop_front()) {
            Picture::check_decodes(pictures_to_check_.front());
        }
        say_once_pictures_decode();
    }
    current_floor = target;
    map_origin_ = entry;
    enter_room(entry);
}

void Game::change_room(const std::string& room_name) {
    // A door to a missing room asks again in every frame the player stands in
    // it; that is one arrival and one report.
    if (unreachable_room_ == room_name) return;
    Room* target = current_floor->get_room(room_name);
    if (!target) {
        unreachable_room_ = room_name;
        return;  // reported; the player stays in the room it was leaving
    }
    SpritePtr player = current_room->remove_player();
    enter_room(target);
    if (player) current_room->add_player(player);
}

void Game::handle_window_events(const std::vector<RawEvent>& events) {
    bool window_changed = false;
    // Only the frame's last size counts: acting on each of a quick series
    // would send requests that land after the user's next size.
    std::vector<std::pair<int, int>> sizes;
    for (const RawEvent& event : events) {
        switch (event.kind) {
            case RawEvent::Kind::ToggleFullscreen:
                if (render_context.toggle_fullscreen()) Sprite::_update_render_context(render_context);
                break;
            case RawEvent::Kind::Resized:
                window_changed = true;
                sizes.push_back({event.width, event.height});
                break;
            case RawEvent::Kind::WindowChanged: window_changed = true; break;
            case RawEvent::Kind::WindowLeft: window_left_ = true; break;
            case RawEvent::Kind::WindowReturned: window_left_ = false; break;
            default: break;
        }
    }
    if (render_context.take_sizes(sizes)) Sprite::_update_render_context(render_context);
    // Whatever was asked, the picture follows the size the window really has.
    if (window_changed && render_context.follow_window()) Sprite::_update_render_context(render_context);
}

void Game::update() {
    const std::vector<RawEvent> events = input_.poll_events();
    const InputEvents input_events = input_manager.get_events(events);
    if (input_events.contains(InputEvent::QUIT)) running = false;
    handle_window_events(events);
    // A new size makes every picture anew: the neighbours are made ready again at it.
    // In the menu its own labels are made ready for the choice's flight.
    if (layout_lined_up_ != render_context.layouts() && current_floor && current_room) {
        layout_lined_up_ = render_context.layouts();
        if (current_floor->menu) {
            room_ahead_.line_up_neighbours({current_room});
        } else {
            room_ahead_.line_up_ways_out(*current_room, *current_floor, floors);
        }
    }

    if (context.change_room) {
        const std::string room_name = *context.change_room;
        context.change_room.reset();
        change_room(room_name);
    } else {
        unreachable_room_.reset();
    }
    if (context.change_level) {
        if (*context.change_level == "exit") {
            running = false;
            reached_exit = true;
            return;
        }
        const std::string floor_name = *context.change_level;
        context.change_level.reset();
        // What is not ready yet is made as the floor's first frame draws it.
        room_ahead_.drop();
        set_floor(floor_name);
    }

    render_context.keep_screen_awake(!current_floor->menu);

    context.sprites = current_room->sprites;
    if (input_events.contains(InputEvent::MAP) && !current_floor->menu) {
        // Nothing moves while the map shows, so what it shows is read once.
        if (shown_map_) {
            shown_map_.reset();
        } else {
            shown_map_ = map_view();
        }
    }
    if (shown_map_) {
        // The map is read at leisure: nothing moves under it.
        context.input_events.clear();
        return;
    }
    // Nobody is at the window: nothing moves and no time passes in play
    // until the player is back (keys pressed meanwhile are not the game's).
    if (paused()) {
        context.input_events.clear();
        return;
    }
    context.input_events = input_events;

    // A live walk: sprites appended during it are updated this frame; the walk
    // holds the list and each sprite so a sprite may remove itself safely.
    const std::shared_ptr<Sprites> walked = context.sprites;
    for (std::size_t index = 0; index < walked->size(); ++index) {
        const SpritePtr sprite = (*walked)[index];
        sprite->update(context);
        if (context.lost) {
            context.lost = false;
            // The player's last cry is heard over the rebuild.
            play_sounds();
            load();
            set_floor("main_menu");
            return;
        }
    }
    play_sounds();
    if (context.level_ahead) {
        get_ready_for(*context.level_ahead);
        context.level_ahead.reset();
        // The frame of the choice has work enough: the first piece waits for the next.
        idle_after_choice_ = true;
    }
}

void Game::get_ready_for(const std::string& floor_name) {
    room_ahead_.drop();
    // The floor set_floor would choose: the last of that name.
    Floor* target = nullptr;
    for (const auto& floor : floors) {
        if (floor->name == floor_name) target = floor.get();
    }
    if (target == nullptr || target == current_floor) return;
    Room* room = nullptr;
    try {
        room = target->initial_room();
    } catch (const GameError&) {
        return;  // reported when the floor is asked for
    }
    room_ahead_.line_up(*room, target->menu ? std::vector<SpritePtr>{} : std::vector<SpritePtr>{sidebar});
}

void Game::use_idle_time() {
    if (std::exchange(idle_after_choice_, false)) return;
    while (!pictures_to_check_.empty()) {
        const std::string path = std::move(pictures_to_check_.front());
        pictures_to_check_.pop_front();
        // One the game has decoded already (the menu's overlay, shown from
        // the first frame) is known to decode: a second decode of it would
        // only make a frame late.
        if (path.starts_with(res::IMG_DIR) && Sprite::holds_decoded(path.substr(res::IMG_DIR.size()))) continue;
        // A shot's sheet is kept decoded for the first shot.
        if (!path.starts_with(res::IMG_DIR) || !room_ahead_.decode_for_kept_kind(path.substr(res::IMG_DIR.size())))
            Picture::check_decodes(path);
        say_once_pictures_decode();
        return;
    }
    say_once_pictures_decode();
    room_ahead_.next_piece();
}

void Game::play_sounds() {
    SoundEffectManager::play(context.sound_effects);
    context.sound_effects.clear();
    MusicManager::watch();
}

void Game::render() {
    std::vector<Stamp> stamps;
    // The fill colour shows only where no opaque picture lands; filling under
    // the room background and the sidebar would be painted over at once.
    std::vector<Rect> opaque;
    for (const SpritePtr& sprite : context.sprites->by_z_index()) {
        Picture picture = sprite->image();
        if (!picture) continue;
        const auto at = sprite->rect();
        if (!at) continue;
        if (picture.opaque()) opaque.push_back({at->x, at->y, picture.width(), picture.height()});
        stamps.push_back({std::move(picture), *at});
    }
    if (shown_map_) {
        floor_map->show(*shown_map_);
        if (const auto at = floor_map->rect()) stamps.push_back({floor_map->image(), *at});
    }
    if (paused()) {
        if (const auto at = pause_notice->rect()) stamps.push_back({pause_notice->image(), *at});
    }
    Picture& screen = render_context.screen;
    const Rect whole{0, 0, screen.width(), screen.height()};
    // A new layout holds nothing of the last frame.
    show_whole_ = shown_layout_ != render_context.layouts();
    changed_ = show_whole_ ? std::vector<Rect>{whole} : areas_to_redraw(shown_, stamps, whole);
    for (const Rect& area : changed_) {
        screen.fill(FILL_COLOR, uncovered(area, opaque));
        for (const Stamp& stamp : stamps) {
            if (!is_empty(overlap(stamp.area(), area))) screen.draw(stamp.picture, stamp.at.x, stamp.at.y, area);
        }
    }
    shown_ = std::move(stamps);
    shown_layout_ = render_context.layouts();
}

MapView Game::map_view() const {
    MapView view{current_floor->name, {}};
    for (const ChartedRoom& charted : chart_floor(*current_floor, map_origin_ ? *map_origin_ : *current_room)) {
        if (!visited_.contains(charted.room)) continue;
        MapRoom room{charted.column, charted.row, charted.room == current_room, {}, {}, std::nullopt};
        const Sprites& sprites = *charted.room->sprites;
        for (const auto& door : sprites.of_class<Doorway>()) {
            if (!door->facing) continue;
            MapDoor::Lock lock = MapDoor::Lock::NONE;
            if (std::dynamic_pointer_cast<Bossdoor>(door)) {
                lock = MapDoor::Lock::BOSS_KEY;
            } else if (door->key_count > 0) {
                lock = MapDoor::Lock::KEYS;
            }
            room.doors.push_back({*door->facing, lock});
        }
        for (const auto& stair : sprites.of_class<Stair>()) {
            if (stair->position) room.stairs.push_back(*stair->position);
        }
        if (room.here) {
            for (const auto& player : sprites.find_by_type(SpriteType::PLAYER)) {
                if (player->position) room.player = *player->position;
            }
        }
        view.rooms.push_back(std::move(room));
    }
    return view;
}

void Game::step() {
    update();
    render();
    // Shown as soon as it is drawn, then the clock waits out the frame:
    // a picture (a resize above all) reaches the screen a frame sooner.
    if (show_whole_) {
        render_context.present();
    } else {
        render_context.present(changed_);
    }
    // Work done after the picture is shown is hidden in the clock's wait.
    use_idle_time();
    set_frame_length(clock_.tick(FRAMES_PER_SECOND));
}

void Game::game() {
    load();
    while (running) step();
}
