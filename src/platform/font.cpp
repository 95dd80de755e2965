/*
 * Opens a font through SDL_ttf and uses that one handle to draw text, measure it and look up
 * glyphs. Copies of a Font share the handle, and the last one to go closes it.
 */
#include "platform/font.hpp"

#include <SDL_ttf.h>

#include <stdexcept>

Font::Font(const std::string& path, int pixel_size) {
    // A size of zero or below is raised to 1 pixel.
    TTF_Font* font = TTF_OpenFont(path.c_str(), std::max(pixel_size, 1));
    if (font == nullptr) {
        throw std::runtime_error("Cannot open font " + path + ": " + TTF_GetError());
    }
    font_ = std::shared_ptr<TTF_Font>(font, TTF_CloseFont);
}

Picture Font::render(const std::string& text, Color color) const {
    // SDL_ttf reports zero-width text as an error, which would otherwise throw below.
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
        // Going through unsigned char keeps a negative char from turning into a large code.
        const auto code = static_cast<Uint16>(static_cast<unsigned char>(character));
        if (TTF_GlyphIsProvided(font_.get(), code) == 0 && missing.find(character) == std::string::npos) {
            missing += character;
        }
    }
    return missing;
}

std::pair<int, int> Font::measure(const std::string& text) const {
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font_.get(), text.c_str(), &w, &h);
    return {w, h};
}
