#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/geometry.hpp"

struct SDL_Surface;

// A picture in memory: a handle on a pixel surface. Copies of the handle and
// views cut from it share pixels, which costs nothing while nobody draws; the
// changing operations (fill, draw, multiply, optimize_for_drawing) first give
// the picture pixels of its own when any other picture shares them (copy on
// write), so changing a picture never changes another through an alias. The
// window's borrowed picture and the views cut from it are the one exception:
// they are drawn in place.
// Pictures with alpha are kept in one 32-bit ARGB format; opaque pictures in
// the window's format, so drawing them is a plain copy.
class Picture {
public:
    Picture() = default;

    // Loads a PNG; throws std::runtime_error naming the file and the reason
    // when it cannot (see check).
    static Picture load(const std::string& path);
    // The size of the PNG at `path`, after checking the whole file without
    // decoding it (every chunk and its checksum, and the size limits of
    // file_check.hpp): a cheap check at start for pictures decoded later.
    // Throws as load would when the file is missing, damaged or too large.
    static std::pair<int, int> check(const std::string& path);
    // Decodes the PNG at `path` and lets the pixels go: a file whose chunks
    // are whole but whose image data does not decode (a header that lies
    // about its size or bit depth, data cut short under a right checksum)
    // passes check and fails only here. Throws as load would, with the
    // decoder's own reason.
    static void check_decodes(const std::string& path);
    // A fully transparent ARGB picture.
    static Picture blank(int width, int height);
    // Wraps a surface that someone else owns (the window's picture); it is
    // changed in place, also through copies of the handle.
    static Picture borrow(SDL_Surface* surface);
    // Takes ownership of a freshly made 32-bit ARGB surface (rendered text).
    static Picture adopt(SDL_Surface* surface);

    explicit operator bool() const { return surface_ != nullptr; }
    int width() const;
    int height() const;
    bool opaque() const { return opaque_; }

    // A smooth (filtered) copy at the given size in pixels.
    Picture scaled(int width, int height) const;
    // A view of a sub-rectangle; no pixels are copied until one of the two is
    // changed. Throws std::out_of_range unless the rectangle lies wholly
    // inside the picture.
    Picture view(Rect area) const;
    // A deep copy that can be changed without touching this picture.
    Picture copy() const;

    void fill(Color color);
    // Fills only these rectangles (clipped to the picture).
    void fill(Color color, const std::vector<Rect>& areas);
    // Draws `source` with its top-left corner at (x, y), blending by alpha.
    void draw(const Picture& source, int x, int y);
    // The same, changing only the pixels inside `clip`.
    void draw(const Picture& source, int x, int y, Rect clip);
    // Multiplies red, green and blue of every pixel by color/255; alpha stays.
    void multiply(Color color);
    // Run-length encodes the picture for faster drawing onto one destination.
    void optimize_for_drawing();

    Color pixel(int x, int y) const;
    // How many pixels differ from `other`'s (red, green and blue, and alpha
    // when asked); -1 when the sizes differ.
    int differing_pixels(const Picture& other, bool with_alpha = true) const;
    // Whether `other` is this very picture: the same pixels in memory, not
    // merely equal ones (a handle copied, or a picture kept and shown again).
    bool is(const Picture& other) const { return surface_ == other.surface_; }
    // The same for two pictures exactly when `is` holds: a key to find a
    // picture among many without comparing it with each.
    const void* identity() const { return surface_.get(); }
    // A handle drawn in place, like the window's picture: what is drawn
    // through it shows in this picture.
    Picture borrowed() const;
    // Writes the picture as a PNG file (screenshots for designers).
    void save_png(const std::string& path) const;
    // Whether another picture (a copy of the handle, a view or the picture a
    // view was cut from) shares these pixels.
    bool shares_pixels() const;

private:
    friend class ScalingInBands;
    // The pixels themselves are the platform's business alone: through them a
    // drawing would bypass copy on write and leave an alias stale.
    friend SDL_Surface* surface_of(const Picture& picture);

    Picture(std::shared_ptr<SDL_Surface> surface, bool opaque);
    // Copy on write: pixels of its own before any change.
    void own_pixels();

    // The parent of a view, whose pixels the view shows; empty for other pictures.
    std::shared_ptr<SDL_Surface> parent_;
    std::shared_ptr<SDL_Surface> surface_;
    bool opaque_ = false;
    bool borrowed_ = false;
};

// A filtered copy of a picture at another size, made a band of rows at a
// time: the room's background at 4K (3120 x 2160) takes 30-40 ms to scale in
// one piece, longer than a frame, so it is made ahead in pieces of a few ms,
// each in the idle time of a frame. Where the height grows by 2 or 4 (the
// backgrounds at 1080p and 4K) each band is scaled with a row of source above
// and below it, which gives exactly the pixels of scaling the whole at once;
// any other size is scaled whole in the first piece, as Picture::scaled does.
class ScalingInBands {
public:
    ScalingInBands(Picture source, int width, int height);
    // Scales the next band; true once the whole picture is made.
    bool next_band();
    bool done() const { return next_row_ >= source_rows_; }
    // The finished picture (empty until done).
    Picture result() const { return done() ? target_ : Picture(); }
    // The finished picture handed over, so that nothing else shares its
    // pixels and changing it copies nothing (empty until done).
    Picture take() { return done() ? std::move(target_) : Picture(); }
    int width() const { return width_; }
    int height() const { return height_; }

    // About this many target pixels a band (a few ms of scaling).
    static constexpr long long BAND_PIXELS = 600'000;

private:
    Picture source_;
    Picture target_;
    int width_;
    int height_;
    int factor_ = 0;  // how many target rows a source row makes; 0 when scaled whole
    int source_rows_ = 0;
    int next_row_ = 0;
    int rows_per_band_ = 0;
};

// The SDL surface behind a picture, for the platform's own SDL calls (the
// window's icon) and the platform's tests; nothing above the platform uses it
// (a test of the sources holds every other layer to that).
SDL_Surface* surface_of(const Picture& picture);
