/*
 * Stands between the game and its input devices, either to record what they deliver or to deliver
 * a recording in their place. Each poll_events() call writes or consumes exactly one frame, so the
 * game has to poll once per frame. Gamepads work through a shared PadState: polling fills it, and
 * the TapedPad handed to the game is built on the same object. The game thus gets its gamepad
 * values by the same path in both cases.
 */
#include "replay_input.hpp"

#include <utility>

namespace {

// Every key the game can ask for, in the order of KeyboardKey.
constexpr KeyboardKey ALL_KEYS[] = {KeyboardKey::W,     KeyboardKey::A,    KeyboardKey::S,    KeyboardKey::D,
                                    KeyboardKey::Up,    KeyboardKey::Down, KeyboardKey::Left, KeyboardKey::Right,
                                    KeyboardKey::Space, KeyboardKey::E,    KeyboardKey::Q,    KeyboardKey::Escape,
                                    KeyboardKey::M};

}  // namespace

RecordingInput::RecordingInput(InputBackend& inner, const RecordingClock& clock, replay::Writer& writer)
    : inner_(inner), clock_(clock), writer_(writer) {}

std::vector<RawEvent> RecordingInput::poll_events() {
    std::vector<RawEvent> events = inner_.poll_events();
    replay::Frame frame;
    frame.delta_t = clock_.last();
    // Mouse moves and the like change nothing in play and would fill the file.
    for (const RawEvent& event : events) {
        // The game is given this filtered list as well, so it sees the same events while recording
        // as in the replay.
        if (event.kind != RawEvent::Kind::Other) frame.events.push_back(event);
    }
    // The keyboard's and the gamepads' state as the game reads it right after
    // the events, since nothing reads the devices in between.
    held_ = 0;
    for (const KeyboardKey key : ALL_KEYS) {
        if (inner_.key_held(key)) held_ |= replay::bit_of(key);
    }
    frame.held = held_;
    for (Opened& pad : pads_) {
        // The object shared with the game's TapedPad. It is reset first, so a missing hat or axis
        // reads as at rest.
        replay::PadState& state = *pad.state;
        state = {};
        if (!pad.device) {
            frame.pads.push_back(state);
            continue;
        }
        if (pad.device->hat_count() > 0) std::tie(state.hat_x, state.hat_y) = pad.device->hat();
        if (pad.device->axis_count() > 0) state.axis_x = pad.device->axis(0);
        if (pad.device->axis_count() > 1) state.axis_y = pad.device->axis(1);
        frame.pads.push_back(state);
    }
    writer_.frame(frame);
    return frame.events;
}

// Writes a line only when the count differs from the one told last, so repeated questions do not
// fill the file.
int RecordingInput::joystick_count() const {
    const int count = inner_.joystick_count();
    if (count != told_count_) writer_.pad_count(count);
    told_count_ = count;
    return count;
}

// A device that fails to open still gets a line and an entry in pads_, which keeps the later
// gamepads at their index. The file format needs the calls to come with indices 0, 1, 2 and so on.
std::shared_ptr<Joystick> RecordingInput::open_joystick(int index) {
    std::shared_ptr<Joystick> device = inner_.open_joystick(index);
    if (!device) {
        writer_.pad(index, std::nullopt);
        pads_.push_back({nullptr, std::make_shared<replay::PadState>()});
        return nullptr;
    }
    const replay::Pad pad{device->hat_count(), device->button_count(), device->axis_count()};
    writer_.pad(index, pad);
    auto state = std::make_shared<replay::PadState>();
    pads_.push_back({device, state});
    return std::make_shared<TapedPad>(pad, state);
}

ReplayInput::ReplayInput(const replay::Recording& recording, InputBackend* viewer)
    : recording_(recording), viewer_(viewer) {}

// The recorded events come first, followed by the viewer's window changes. The viewer's other
// events are dropped so that they cannot alter the run; Close and Escape only set the stop flag.
// After the last frame just the viewer's events are returned, and the held keys stay as they were.
std::vector<RawEvent> ReplayInput::poll_events() {
    std::vector<RawEvent> events;
    if (viewer_) {
        for (const RawEvent& event : viewer_->poll_events()) {
            const bool escape = event.kind == RawEvent::Kind::KeyDown && event.key == KeyboardKey::Escape;
            if (event.kind == RawEvent::Kind::Close || escape) stopped_ = true;
            if (event.kind == RawEvent::Kind::WindowChanged) events.push_back(event);
        }
    }
    if (next_ >= recording_.frames.size()) return events;
    const replay::Frame& frame = recording_.frames[next_++];
    events.insert(events.begin(), frame.events.begin(), frame.events.end());
    held_ = frame.held;
    for (std::size_t i = 0; i < states_.size() && i < frame.pads.size(); ++i) {
        if (states_[i]) *states_[i] = frame.pads[i];
    }
    return events;
}

// Gives nothing for a gamepad that was not recorded or did not open then, so the game meets the
// same failure again. Slots in states_ skipped this way stay null, which poll_events() tests for.
std::shared_ptr<Joystick> ReplayInput::open_joystick(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= recording_.pads.size()) return nullptr;
    const std::optional<replay::Pad>& pad = recording_.pads[static_cast<std::size_t>(index)];
    if (!pad) return nullptr;
    if (states_.size() <= static_cast<std::size_t>(index)) states_.resize(static_cast<std::size_t>(index) + 1);
    auto state = std::make_shared<replay::PadState>();
    states_[static_cast<std::size_t>(index)] = state;
    return std::make_shared<TapedPad>(*pad, state);
}

// The length of the frame that the next poll_events() will hand out, so it must be asked for
// before that call; 0 once all frames are used up.
int ReplayInput::next_delta() const { return next_ < recording_.frames.size() ? recording_.frames[next_].delta_t : 0; }
