/*
 * Turns text into pictures with an SDL_ttf font, and can test beforehand whether the font is able
 * to draw it. Copies of a Font share one handle, which is closed when the last of them goes. The
 * methods pass that handle straight to SDL_ttf, so a default-made Font must be tested with its
 * bool operator first.
 */
#include "platform/font.hpp"

#include <SDL_ttf.h>

#include <stdexcept>

Font::Font(const std::string& path, int pixel_size) {
    // A size of zero or less is opened as 1 pixel.
    TTF_Font* font = TTF_OpenFont(path.c_str(), std::max(pixel_size, 1));
    if (font == nullptr) {
        throw std::runtime_error("Cannot open font " + path + ": " + TTF_GetError());
    }
    font_ = std::shared_ptr<TTF_Font>(font, TTF_CloseFont);
}

Picture Font::render(const std::string& text, Color color) const {
    // Returning here keeps an empty text away from the null test below, which throws.
    if (text.empty()) return {};
    SDL_Color c{color.r, color.g, color.b, color.a};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_.get(), text.c_str(), c);
    if (rendered == nullptr) {
        throw std::runtime_error(std::string("Cannot render text: ") + TTF_GetError());
    }
    return Picture::adopt(rendered);
}

std::string Font::missing_glyphs(const std::string& text) const {
    std::string missing;
    for (const char character : text) {
        // Going through unsigned char stops sign extension: 0xE9 stays 0x00E9 instead of becoming
        // 0xFFE9.
        const auto code = static_cast<Uint16>(static_cast<unsigned char>(character));
        if (TTF_GlyphIsProvided(font_.get(), code) == 0 && missing.find(character) == std::string::npos) {
            missing += character;
        }
    }
    return missing;
}

namespace {

bool has_visible_pixel(SDL_Surface* surface) {
    // TTF_RenderUTF8_Blended gives 32-bit ARGB pixels.
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            // Alpha is the top byte: 0x00FFFFFF counts as invisible, 0x01FFFFFF as visible.
            if ((row[x] >> 24) != 0) return true;
        }
    }
    return false;
}

}  // namespace

std::string Font::drawing_fault(const std::string& text) const {
    for (const char character : text) {
        const std::string shown{'"', character, '"'};
        const auto code = static_cast<Uint16>(static_cast<unsigned char>(character));
        int min_x = 0;
        int max_x = 0;
        int min_y = 0;
        int max_y = 0;
        int advance = 0;
        if (TTF_GlyphMetrics(font_.get(), code, &min_x, &max_x, &min_y, &max_y, &advance) != 0) {
            return "cannot draw " + shown + ": " + TTF_GetError();
        }
        // A glyph that takes no room draws its neighbours on top of it.
        if (advance <= 0) return "cannot draw " + shown + ": its glyph takes no room";
        SDL_Surface* rendered =
            TTF_RenderUTF8_Blended(font_.get(), std::string(1, character).c_str(), SDL_Color{255, 255, 255, 255});
        if (rendered == nullptr) return "cannot draw " + shown + ": " + TTF_GetError();
        // Frees the surface on every return, including the early one on the next line. A space is
        // exempt there, since its picture is rightly blank.
        const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> owned(rendered, SDL_FreeSurface);
        if (character != ' ' && !has_visible_pixel(rendered)) return "cannot draw " + shown + ": its glyph is empty";
    }
    return {};
}

std::pair<int, int> Font::measure(const std::string& text) const {
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font_.get(), text.c_str(), &w, &h);
    return {w, h};
}
