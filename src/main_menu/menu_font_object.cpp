/*
 * Draws a menu label into a transparent band as wide as the window, its characters flying in from
 * the left and out to the right, the last one first. Blends and text changes set a state and reset
 * a clock, which update() advances; image() works out each character's place from the two and
 * pastes ready glyph pictures there. The band size is shared by all labels and set during
 * preparation, which must come before drawing. A finished band is kept with the look it shows and
 * reused until that look changes.
 */
#include "main_menu/menu_font_object.hpp"

#include "base/context.hpp"
#include "main_menu/menu_window.hpp"
#include "base/res.hpp"

namespace {

const std::string FONT_KEY = "label";
constexpr Color GLYPH_COLOR{255, 255, 255, 255};

std::string glyph_key(char character) { return std::string(1, character); }

// Glyphs are rendered once per preparation, so a frame only places ready pictures.
void prepare_labels(SpriteClass& cls, const Viewport* viewport) {
    const int size = static_cast<int>(Sprite::tile_size * 1);
    cls.prepare_font(FONT_KEY, "Game_font.ttf", size);
    const Font font = cls.font(FONT_KEY);
    MenuFontObject::_WIDTH = menu_resolution(viewport).first;
    // Measured over the whole character set, so one band height does for every label.
    MenuFontObject::_HEIGHT = font.measure(CHARSET).second;
    // image() looks glyphs up by these keys, so each character used in a label has to be in
    // CHARSET.
    for (char character : CHARSET) {
        const std::string glyph = glyph_key(character);
        cls.prepare_made(glyph, "glyph " + glyph + "@" + std::to_string(size),
                         [font, glyph] { return font.render(glyph, GLYPH_COLOR); });
    }
}

}  // namespace

// The last character has start 0 and each one before it waits one delay longer. For four
// characters in an animation of length L, the delay is 0.175 L and the period about 0.357 L, so
// the first moves from 0.525 L to about 0.882 L and is done before the animation ends.
GlyphWindow glyph_window(int index, int count, double glyph_delay, double glyph_period) {
    const double start = (count - index - 1) * glyph_delay;
    return {start, start + glyph_period};
}

// No value means the character is not drawn.
std::optional<int> glyph_x(MenuFontState state, double t, GlyphWindow window, double rest_x, int window_width) {
    const int at_rest = static_cast<int>(rest_x);
    switch (state) {
        case MenuFontState::INVISIBLE: return std::nullopt;
        case MenuFontState::VISIBLE: return at_rest;
        case MenuFontState::BLEND_IN:
            if (t < window.start) return std::nullopt;
            if (t >= window.end) return at_rest;
            break;
        case MenuFontState::BLEND_OUT:
            if (t < window.start) return at_rest;
            if (t >= window.end) return std::nullopt;
            break;
    }
    // The cases above leave only times inside the window, so a runs from 0 to just below 1. With
    // rest_x 160, a window 800 wide and a = 0.5, flying in gives 40 and flying out 160 + 160 =
    // 320.
    const double a = (t - window.start) / (window.end - window.start);
    // Flying in, a character speeds up from the left edge into its place;
    // flying out, it leaves its place slowly and speeds up to the right edge.
    if (state == MenuFontState::BLEND_IN) return static_cast<int>(rest_x * a * a);
    return static_cast<int>(rest_x + static_cast<int>((window_width - rest_x) * a * a));
}

SpriteClass& MenuFontObject::sprite_class() {
    static SpriteClass instance("MenuFontObject", prepare_labels);
    return instance;
}

// The text must not be empty, as its length is a divisor. The timings read the member because
// text_value has been moved from by then; they keep the first text's length even after
// renew_text().
MenuFontObject::MenuFontObject(std::string text_value, std::pair<int, int> place, bool visible)
    : Sprite(sprite_class()),
      text(std::move(text_value)),
      pos(place),
      state(visible ? MenuFontState::VISIBLE : MenuFontState::INVISIBLE),
      glyph_delay(_ANIMATION_LENGTH / static_cast<double>(text.size()) * 0.7),
      glyph_period(_ANIMATION_LENGTH / static_cast<double>(text.size()) * 1.4285714285714286) {
    z_index = ZIndex::MENU_LABEL;
}

void MenuFontObject::start_blend(MenuFontState blend) {
    // A waiting text is taken over now. Left in place, it would make update() blend the label in
    // again after a blend-out that was meant to hide it.
    if (new_text) {
        text = *new_text;
        new_text.reset();
    }
    animation_t = 0;
    state = blend;
}

void MenuFontObject::blend_in() { start_blend(MenuFontState::BLEND_IN); }

void MenuFontObject::blend_out() { start_blend(MenuFontState::BLEND_OUT); }

void MenuFontObject::renew_text(const std::string& new_text_value) {
    // A label at rest first flies out with its old text; update() swaps in the new one and brings
    // it back.
    if (state == MenuFontState::VISIBLE) {
        animation_t = 0;
        state = MenuFontState::BLEND_OUT;
        new_text = new_text_value;
        return;
    }
    text = new_text_value;
    // A text still waiting is replaced too, or it would overwrite this newer one at the end of the
    // blend-out.
    if (new_text) new_text = new_text_value;
}

void MenuFontObject::update(Context& context) {
    if (state == MenuFontState::BLEND_IN) {
        animation_t += context.delta_t;
        if (animation_t > _ANIMATION_LENGTH) {
            animation_t = 0;
            state = MenuFontState::VISIBLE;
        }
    }
    if (state == MenuFontState::BLEND_OUT) {
        animation_t += context.delta_t;
        if (animation_t > _ANIMATION_LENGTH) {
            animation_t = 0;
            if (new_text) {
                text = *new_text;
                new_text.reset();
                state = MenuFontState::BLEND_IN;
            } else {
                state = MenuFontState::INVISIBLE;
            }
        }
    }
}

std::vector<std::optional<int>> MenuFontObject::glyph_positions() const {
    const Font& font = sprite_class().font(FONT_KEY);
    const int count = static_cast<int>(text.size());
    std::vector<std::optional<int>> positions;
    positions.reserve(text.size());
    for (int i = 0; i < count; ++i) {
        // The whole prefix is measured, so the font's spacing between letters is kept.
        const int prefix_width = i == 0 ? 0 : font.measure(text.substr(0, static_cast<std::size_t>(i))).first;
        // Only the place needs scaling; the prefix is measured in a font already sized by
        // tile_size.
        const double rest_x = pos.first * scaling + prefix_width;
        positions.push_back(
            glyph_x(state, animation_t, glyph_window(i, count, glyph_delay, glyph_period), rest_x, _WIDTH));
    }
    return positions;
}

// At rest the clock stays at 0, so successive looks are equal and image() can return the finished
// band.
MenuFontObject::Look MenuFontObject::look() const {
    return {state, animation_t, text, pos, _WIDTH, _HEIGHT, tile_size};
}

Picture MenuFontObject::image() const {
    if (state == MenuFontState::INVISIBLE) return {};
    const Look now = look();
    if (drawn_look_ == now) return drawn_;
    // Two bands take turns: the new look is drawn into the spare one, and the band drawn before
    // becomes the next spare. A spare of the wrong size is replaced.
    Picture picture = std::move(spare_);
    if (picture && picture.width() == _WIDTH && picture.height() == _HEIGHT) {
        picture.fill({0, 0, 0, 0});
    } else {
        picture = Picture::blank(_WIDTH, _HEIGHT);
    }
    const std::vector<std::optional<int>> positions = glyph_positions();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i]) picture.draw(sprite_class().picture(glyph_key(text[i])), *positions[i], 0);
    }
    drawn_look_ = now;
    spare_ = std::move(drawn_);
    drawn_ = picture;
    return picture;
}

bool MenuFontObject::get_ready(const Sprites& /*room*/) {
    (void)image();
    // Checked after image(), which may use up the spare or refill it with the previous band.
    // Making the second band now saves a later frame from doing so.
    if (spare_ && spare_.width() == _WIDTH && spare_.height() == _HEIGHT) return true;
    spare_ = Picture::blank(_WIDTH, _HEIGHT);
    sprite_class().note_band();
    return true;
}

std::optional<Rect> MenuFontObject::rect() const {
    return Rect{0, static_cast<int>(pos.second * scaling), _WIDTH, _HEIGHT};
}
