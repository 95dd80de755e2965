/*
 * Builds one room-sized picture, a translucent veil with a word centred on a darker band, and
 * hands that same picture to both drawing and placement.
 */
#include "sprites/pause_notice.hpp"

#include "base/game_constants.hpp"
#include "base/sprite_class.hpp"
#include "util/grid.hpp"

namespace {

void prepare(SpriteClass& cls, const Viewport*) {
    const int size = static_cast<int>(Sprite::tile_size * PauseNotice::_FONT_SIZE_PER_TILE);
    cls.prepare_font("notice", "Game_font.ttf", size);
    const int width = grid::COLUMNS * Sprite::tile_size;
    const int height = grid::ROWS * Sprite::tile_size;
    // The recipe copies width and height, so it stays valid after this function returns; cls
    // outlives it as a function-local static.
    cls.prepare_made("veil", "veil@" + std::to_string(Sprite::tile_size), [&cls, width, height] {
        Picture veil = Picture::blank(width, height);
        veil.fill(PauseNotice::VEIL_COLOR);
        const Picture text = cls.font("notice").render(PauseNotice::TEXT, PauseNotice::TEXT_COLOR);
        // The word on a darker band of its own, readable over any room.
        const int band_height = text.height() + Sprite::tile_size / 2;
        Picture band = Picture::blank(width, band_height);
        band.fill(PauseNotice::BAND_COLOR);
        // With tiles of 48 pixels and text 40 high, the band is 64 high and the text starts 12
        // below its top.
        band.draw(text, (width - text.width()) / 2, (band_height - text.height()) / 2);
        veil.draw(band, 0, (height - band_height) / 2);
        return veil;
    });
}

}  // namespace

SpriteClass& PauseNotice::sprite_class() {
    static SpriteClass instance("PauseNotice", prepare);
    return instance;
}

PauseNotice::PauseNotice() : Sprite(sprite_class()) {
    // It stands on no tile; rect() places it without a position.
    position.reset();
    z_index = ZIndex::MENU_LABEL;
}

Picture PauseNotice::image() const { return sprite_class().picture("veil"); }

std::optional<Rect> PauseNotice::rect() const {
    const Picture veil = image();
    // Starting at the sidebar's width leaves the status strip undimmed.
    return Rect{Sprite::sidebar_width, 0, veil.width(), veil.height()};
}
