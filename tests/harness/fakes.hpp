#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/effect_channels.hpp"
#include "platform/frame_clock.hpp"
#include "platform/input_backend.hpp"
#include "platform/music_stream.hpp"
#include "platform/picture.hpp"
#include "platform/window.hpp"

// A gamepad whose state a test sets directly.
class FakeJoystick : public Joystick {
public:
    FakeJoystick(int hats, int buttons, int axes) : hats_(hats), buttons_(buttons), axes_(axes) {}
    int hat_count() const override { return hats_; }
    int button_count() const override { return buttons_; }
    int axis_count() const override { return axes_; }
    std::pair<int, int> hat() const override { return hat_state; }
    double axis(int index) const override {
        return index < static_cast<int>(axis_state.size()) ? axis_state[static_cast<std::size_t>(index)] : 0.0;
    }

    std::pair<int, int> hat_state{0, 0};
    std::vector<double> axis_state{0.0, 0.0};

private:
    int hats_;
    int buttons_;
    int axes_;
};

// Input chosen by the test: the next frame's events, the held keys and the gamepads.
class ScriptedInput : public InputBackend {
public:
    std::vector<RawEvent> poll_events() override { return std::exchange(events, {}); }
    bool key_held(KeyboardKey key) const override { return held.contains(key); }
    int joystick_count() const override { return static_cast<int>(joysticks.size()); }
    std::shared_ptr<Joystick> open_joystick(int index) override {
        opened.push_back(index);
        return joysticks.at(static_cast<std::size_t>(index));
    }

    std::vector<RawEvent> events;
    std::set<KeyboardKey> held;
    std::vector<std::shared_ptr<FakeJoystick>> joysticks;
    std::vector<int> opened;
};

// A clock that never waits and reports the frame length the test chose.
class FixedClock : public FrameClock {
public:
    int tick(int) override { return next_delta; }
    int next_delta = 16;
};

// Records what the game asked of the music stream.
class RecordingMusicStream : public MusicStream {
public:
    void load_and_loop(const std::string& path) override { calls.push_back("load " + path); }
    void stop() override { calls.push_back("stop"); }
    void loop_loaded() override { calls.push_back("loop"); }
    void prepare(const std::string& path) override { calls.push_back("prepare " + path); }
    std::optional<std::string> problem(const std::string& path) const override {
        if (broken.contains(path)) return "broken on purpose";
        return std::nullopt;
    }
    std::optional<std::string> fell_silent() override { return std::exchange(silenced, std::nullopt); }
    bool audible() const override { return heard; }
    std::vector<std::string> calls;
    // Cleared by a test: a machine without an audio device.
    bool heard = true;
    // Track files that a test pretends cannot be played.
    std::set<std::string> broken;
    // Set by a test: the track stopped by itself, for this reason.
    std::optional<std::string> silenced;
};

// Records which effects the game loaded and started, and in which frame.
class RecordingEffectChannels : public EffectChannels {
public:
    struct Start {
        int frame;
        std::string name;
        bool operator==(const Start&) const = default;
    };
    void load(const std::string& name, const std::string& path) override { loaded.push_back({name, path}); }
    void play(const std::string& name) override { started.push_back({frame, name}); }
    // The names started in one frame, in the order they were started.
    std::vector<std::string> started_in(int of_frame) const {
        std::vector<std::string> names;
        for (const Start& start : started) {
            if (start.frame == of_frame) names.push_back(start.name);
        }
        return names;
    }
    bool ever_started(const std::string& name) const {
        for (const Start& start : started) {
            if (start.name == name) return true;
        }
        return false;
    }

    // The frame being played, counted by whoever steps the game.
    int frame = 0;
    std::vector<std::pair<std::string, std::string>> loaded;  // name, file
    std::vector<Start> started;
};

// A desktop window the test controls: it takes or refuses size requests (a
// maximised or tiled window refuses them) and goes fullscreen at the size of
// its desktop. Its picture is plain memory of its current size.
class FakeWindow : public Window {
public:
    explicit FakeWindow(std::pair<int, int> screen = {1920, 1200}) : desktop(screen) {}

    void request_size(int width, int height) override {
        requests.push_back({width, height});
        if (!refuses_sizes && !fullscreen_) size = {width, height};
    }
    std::pair<int, int> real_size() const override { return size; }
    std::pair<int, int> given_size() const override { return page_room ? *page_room : size; }
    Picture picture() override {
        if (picture_.width() != size.first || picture_.height() != size.second) {
            picture_ = Picture::blank(size.first, size.second);
        }
        // Like a real window's picture, drawn in place: what the game draws
        // into it (or into a part of it) is what the window shows.
        return picture_.borrowed();
    }
    bool takes_size_requests() const override { return !fullscreen_ && !maximised; }
    bool fullscreen() const override { return fullscreen_; }
    void set_fullscreen(bool on) override {
        if (on == fullscreen_) return;
        if (on) windowed_ = size;
        size = on ? desktop : windowed_;
        fullscreen_ = on;
    }
    void set_minimum_size(int, int) override {}
    void present() override {}
    bool in_front() const override { return focused && !minimised; }
    void allow_screensaver(bool allowed) override { screensaver_allowed = allowed; }

    // The size the window has now, and the screen's size for fullscreen.
    std::pair<int, int> size{0, 0};
    std::pair<int, int> desktop;
    bool refuses_sizes = false;
    // Set: a canvas in a web page, which takes any size; this is the room the page has for it.
    std::optional<std::pair<int, int>> page_room;
    bool maximised = false;
    bool focused = true;
    bool minimised = false;
    // What the game last told the desktop; unset until it says.
    std::optional<bool> screensaver_allowed;
    std::vector<std::pair<int, int>> requests;

private:
    bool fullscreen_ = false;
    std::pair<int, int> windowed_{0, 0};
    Picture picture_;
};
