#pragma once

#include <string>
#include <vector>

// The keys the dungeon editor listens to. Letters are taken by what they
// type (Ctrl+Z undoes where Z is printed), as editors do; everything else is `Other`.
enum class EditKey {
    Up,
    Down,
    Left,
    Right,
    Tab,
    Enter,
    Delete,
    Backspace,
    PageUp,
    PageDown,
    Home,
    Escape,
    F1,
    F5,
    B,
    D,
    G,
    H,
    K,
    M,
    N,
    R,
    S,
    Y,
    Z,
    Other
};

// One event of the editor's window, reduced to what the editor reads.
// Mouse positions are in the window's pixels.
struct EditEvent {
    enum class Kind { Key, MouseDown, MouseUp, MouseMove, Close, Resized, WindowChanged, Other };
    Kind kind = Kind::Other;
    EditKey key = EditKey::Other;
    bool ctrl = false;
    bool shift = false;
    int x = 0;
    int y = 0;
    // MouseDown, MouseUp: 1 the left button, 3 the right one.
    int button = 0;
    int width = 0;
    int height = 0;

    static EditEvent key_down(EditKey k, bool ctrl = false, bool shift = false) {
        EditEvent e;
        e.kind = Kind::Key;
        e.key = k;
        e.ctrl = ctrl;
        e.shift = shift;
        return e;
    }
    static EditEvent mouse(Kind kind, int x, int y, int button = 0) {
        EditEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = button;
        return e;
    }
    static EditEvent close() {
        EditEvent e;
        e.kind = Kind::Close;
        return e;
    }
};

// Where the editor's events come from.
class EditInput {
public:
    virtual ~EditInput() = default;
    virtual std::vector<EditEvent> poll() = 0;
};

// The editor's events from SDL. Only one of it and the game's input reads
// SDL's queue at a time: the editor's while editing, the game's while playing.
class SdlEditInput final : public EditInput {
public:
    std::vector<EditEvent> poll() override;
};
