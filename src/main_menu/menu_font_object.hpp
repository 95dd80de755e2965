#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/sprite.hpp"

// The only characters a menu label can show.
inline const std::string CHARSET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";

enum class MenuFontState { INVISIBLE = 1, BLEND_IN = 2, VISIBLE = 3, BLEND_OUT = 4 };

// The milliseconds of a blend during which one character moves.
struct GlyphWindow {
    double start = 0;
    double end = 0;
};

// The window of character `index` of `count`: the last character moves first,
// each one to its left `glyph_delay` later, each for `glyph_period`.
GlyphWindow glyph_window(int index, int count, double glyph_delay, double glyph_period);

// Where a character stands `t` milliseconds into its label's blend, given its
// window, its place at rest `rest_x` and the right edge `window_width` it flies
// out to; nothing when it is not drawn.
std::optional<int> glyph_x(MenuFontState state, double t, GlyphWindow window, double rest_x, int window_width);

// A one-line menu label that flies in from the left edge letter by letter and
// out to the right edge, its last letter moving first.
class MenuFontObject : public Sprite {
public:
    static constexpr double _ANIMATION_LENGTH = 500;
    // Window width and label line height, set by every preparation.
    static inline int _WIDTH = 0;
    static inline int _HEIGHT = 0;

    // `pos` is in design pixels of a 50-pixel tile; `text` must not be empty.
    MenuFontObject(std::string text, std::pair<int, int> pos, bool visible = false);
    static SpriteClass& sprite_class();

    void blend_in();
    void blend_out();
    // A visible label flies its old text out and the new one in; any other
    // label takes the new text at once.
    void renew_text(const std::string& new_text_value);

    void update(Context& context) override;
    Picture image() const override;
    // Draws the label at rest and makes, ahead of the choice, the second
    // picture its flight draws into: at 4K a fresh picture as wide as the
    // window for each label made the frame of the choice a long one.
    bool get_ready(const Sprites& room) override;
    std::optional<Rect> rect() const override;
    SpriteType sprite_type() const override { return SpriteType::GHOST; }

    // The x in the label picture of every character of `text` now; nothing
    // for a character that is not drawn.
    std::vector<std::optional<int>> glyph_positions() const;

    std::string text;
    std::optional<std::string> new_text;
    std::pair<int, int> pos;
    MenuFontState state;
    double animation_t = 0;
    // Fixed by the length of the first text, so a later text of another
    // length keeps the label's rhythm.
    double glyph_delay;
    double glyph_period;

private:
    void start_blend(MenuFontState blend);

    // Everything the label's picture depends on; while it stays the same (a
    // label at rest, the idle menu) the last picture is shown again.
    struct Look {
        MenuFontState state;
        double animation_t;
        std::string text;
        std::pair<int, int> pos;
        int width;
        int height;
        int tile_size;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    mutable std::optional<Look> drawn_look_;
    mutable Picture drawn_;
    // The picture drawn before drawn_: the screen no longer holds it, so the
    // next look is drawn over it in place instead of into a fresh picture as
    // wide as the menu in every frame of a flight.
    mutable Picture spare_;
};
