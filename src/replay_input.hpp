#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/frame_clock.hpp"
#include "platform/input_backend.hpp"
#include "replay_file.hpp"

// The game's input and frame lengths, recorded as it plays or played back
// from a recording, behind the same interfaces the game always reads: the
// game cannot tell a replay from a player.

// A gamepad whose every reading is the one taken with the frame's events:
// what the game reads of it is what the recording holds.
class TapedPad final : public Joystick {
public:
    TapedPad(const replay::Pad& pad, std::shared_ptr<const replay::PadState> state)
        : pad_(pad), state_(std::move(state)) {}
    int hat_count() const override { return pad_.hats; }
    int button_count() const override { return pad_.buttons; }
    int axis_count() const override { return pad_.axes; }
    std::pair<int, int> hat() const override { return {state_->hat_x, state_->hat_y}; }
    double axis(int index) const override {
        if (index == 0) return state_->axis_x;
        if (index == 1) return state_->axis_y;
        return 0.0;
    }

private:
    replay::Pad pad_;
    std::shared_ptr<const replay::PadState> state_;
};

// The frame clock of a recorded run: the player's clock, with each frame's
// length kept for the input to write with the next frame.
class RecordingClock final : public FrameClock {
public:
    explicit RecordingClock(FrameClock& inner) : inner_(inner) {}
    int tick(int fps) override { return last_ = inner_.tick(fps); }
    // The length the coming frame counts down (0 before the first tick, as the game's own).
    int last() const { return last_; }

private:
    FrameClock& inner_;
    int last_ = 0;
};

// The player's input, written frame by frame as the game reads it: the
// keys held and the gamepads are read once, with the frame's events, and the
// game is given those very readings.
class RecordingInput final : public InputBackend {
public:
    RecordingInput(InputBackend& inner, const RecordingClock& clock, replay::Writer& writer);
    std::vector<RawEvent> poll_events() override;
    bool key_held(KeyboardKey key) const override { return (held_ & replay::bit_of(key)) != 0; }
    int joystick_count() const override;
    std::shared_ptr<Joystick> open_joystick(int index) override;

private:
    InputBackend& inner_;
    const RecordingClock& clock_;
    replay::Writer& writer_;
    replay::HeldKeys held_ = 0;
    mutable int told_count_ = -1;
    struct Opened {
        std::shared_ptr<Joystick> device;
        std::shared_ptr<replay::PadState> state;
    };
    std::vector<Opened> pads_;
};

// A recording played back: each poll hands the game the next frame's events,
// keys and gamepads. The viewer's own window (`viewer`) is still listened
// to: closing it or pressing Escape stops the replay, and a window that
// needs drawing again is drawn; nothing else the viewer does reaches the game.
class ReplayInput final : public InputBackend {
public:
    ReplayInput(const replay::Recording& recording, InputBackend* viewer);
    std::vector<RawEvent> poll_events() override;
    bool key_held(KeyboardKey key) const override { return (held_ & replay::bit_of(key)) != 0; }
    int joystick_count() const override { return recording_.pad_count; }
    std::shared_ptr<Joystick> open_joystick(int index) override;

    // How many frames were handed to the game.
    std::size_t played() const { return next_; }
    // Every frame was played, or the viewer stopped the replay.
    bool finished() const { return next_ >= recording_.frames.size() || stopped_; }
    bool stopped_by_viewer() const { return stopped_; }
    // The length of the frame after the one played last; 0 past the end.
    int next_delta() const;

private:
    const replay::Recording& recording_;
    InputBackend* viewer_;
    std::size_t next_ = 0;
    bool stopped_ = false;
    replay::HeldKeys held_ = 0;
    std::vector<std::shared_ptr<replay::PadState>> states_;
};

// The frame lengths of a recording, at the recorded pace (`pace` waits out
// each frame as the player's clock did) or, without one, as fast as the
// machine plays them.
class ReplayClock final : public FrameClock {
public:
    ReplayClock(const ReplayInput& input, FrameClock* pace) : input_(input), pace_(pace) {}
    int tick(int fps) override {
        if (pace_) pace_->tick(fps);
        return input_.next_delta();
    }

private:
    const ReplayInput& input_;
    FrameClock* pace_;
};
