#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/geometry.hpp"
#include "platform/picture.hpp"

typedef struct _TTF_Font TTF_Font;

// A TrueType font opened at one pixel size.
class Font {
public:
    Font() = default;
    // Throws std::runtime_error naming the file when it cannot be opened.
    Font(const std::string& path, int pixel_size);

    explicit operator bool() const { return font_ != nullptr; }
    // Antialiased text on a transparent background; an empty text gives no picture.
    Picture render(const std::string& text, Color color) const;
    // The characters of `text` (plain ASCII) for which the font has no glyph.
    std::string missing_glyphs(const std::string& text) const;
    // Why the font cannot draw the characters of `text` (plain ASCII) one by
    // one, naming the first it fails: a glyph that renders nothing, takes no
    // room or does not render at all. Empty when each of them draws; a space
    // need only take room.
    std::string drawing_fault(const std::string& text) const;
    // Width and height in pixels that the text would take.
    std::pair<int, int> measure(const std::string& text) const;

private:
    std::shared_ptr<TTF_Font> font_;
};
