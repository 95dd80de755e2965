#include "platform/picture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/file_check.hpp"
#include "platform/system_memory.hpp"

namespace {

constexpr Uint32 kAlphaFormat = SDL_PIXELFORMAT_ARGB8888;
// The window's own format on every driver we run on; opaque pictures use it
// so that drawing them onto the window is a plain copy.
constexpr Uint32 kOpaqueFormat = SDL_PIXELFORMAT_RGB888;
// What SDL_image makes of a PNG with 8-bit red, green, blue and alpha.
constexpr Uint32 kDecodedFormat = SDL_PIXELFORMAT_ABGR8888;

std::shared_ptr<SDL_Surface> own(SDL_Surface* surface) {
    if (surface == nullptr) {
        throw std::runtime_error(std::string("Picture operation failed: ") + SDL_GetError());
    }
    return {surface, SDL_FreeSurface};
}

// Turns RGBA-byte pixels (kDecodedFormat) into kAlphaFormat, or into
// kOpaqueFormat with the unused byte zero, as SDL's conversion writes it.
void swap_red_and_blue(SDL_Surface* decoded, bool opaque) {
    const Uint32 kept = opaque ? 0x0000FF00u : 0xFF00FF00u;
    SDL_LockSurface(decoded);
    for (int y = 0; y < decoded->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(decoded->pixels) + y * decoded->pitch);
        for (int x = 0; x < decoded->w; ++x) {
            const Uint32 p = row[x];
            row[x] = (p & kept) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        }
    }
    SDL_UnlockSurface(decoded);
}

// A surface of another 32-bit format over the same pixels; it keeps their owner alive.
std::shared_ptr<SDL_Surface> rewrapped(std::shared_ptr<SDL_Surface> owner, Uint32 format) {
    SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormatFrom(owner->pixels, owner->w, owner->h, 32, owner->pitch, format);
    if (raw == nullptr) {
        throw std::runtime_error(std::string("Picture operation failed: ") + SDL_GetError());
    }
    return {raw, [owner = std::move(owner)](SDL_Surface* surface) { SDL_FreeSurface(surface); }};
}

// Alpha is the top byte in kAlphaFormat and in kDecodedFormat alike.
bool every_pixel_opaque(SDL_Surface* argb) {
    SDL_LockSurface(argb);
    bool opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(argb);
    return opaque;
}

// Filtered scaling mixes fully transparent pixels into the edge; giving them
// their opaque neighbours' colour keeps edges from darkening. Two rings of
// transparent pixels round the colour take it: the first the average of its
// coloured neighbours (3 x 3), the second the average of its neighbours of
// the first ring; alpha stays 0. One sweep down the rows does both, the
// second ring one row behind the first, over a byte per pixel that says how
// far it lies from colour: the first sheet of arrows or spit (2000 x 500,
// mostly transparent) is decoded in the frame of the first shot when it was
// not made ready, and this used to be three quarters of it.
void bleed_edges(SDL_Surface* argb) {
    SDL_LockSurface(argb);
    const int w = argb->w;
    const int h = argb->h;
    constexpr Uint8 COLOURED = 0, FIRST = 1, SECOND = 2, FAR = 3;
    const auto row_of = [&](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
    };
    const std::size_t width = static_cast<std::size_t>(w);
    std::vector<Uint8> ring(width * static_cast<std::size_t>(h), FAR);
    // For each pixel, the least ring among it and its left and right neighbours.
    std::vector<Uint8> across(ring.size(), FAR);
    const auto ring_row = [&](int y) { return ring.data() + static_cast<std::size_t>(y) * width; };
    const auto across_row = [&](int y) { return across.data() + static_cast<std::size_t>(y) * width; };
    const auto note_colour = [&](int y) {
        const Uint32* pixels = row_of(y);
        Uint8* rings = ring_row(y);
        for (int x = 0; x < w; ++x) rings[x] = (pixels[x] >> 24) != 0 ? COLOURED : FAR;
    };
    const auto note_across = [&](int y) {
        const Uint8* rings = ring_row(y);
        Uint8* least = across_row(y);
        least[0] = w > 1 ? std::min(rings[0], rings[1]) : rings[0];
        for (int x = 1; x + 1 < w; ++x) least[x] = std::min(std::min(rings[x - 1], rings[x]), rings[x + 1]);
        if (w > 1) least[w - 1] = std::min(rings[w - 2], rings[w - 1]);
    };
    // Whether any of the eight bytes at `at` is `value`: most of a sheet lies
    // far from colour, and is passed eight pixels at a time.
    const auto any_of_eight = [](const Uint8* at, Uint8 value) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, at, sizeof bytes);
        bytes ^= 0x0101010101010101ull * value;
        return ((bytes - 0x0101010101010101ull) & ~bytes & 0x8080808080808080ull) != 0;
    };
    // Gives the far pixels of row y that touch `from` the average colour of
    // those neighbours, and puts them in ring `to`.
    const auto bleed_row = [&](int y, Uint8 from, Uint8 to) {
        const int top = std::max(y - 1, 0);
        const int bottom = std::min(y + 1, h - 1);
        Uint8* rings = ring_row(y);
        Uint32* pixels = row_of(y);
        for (int x = 0; x < w; ++x) {
            if (x % 8 == 0 && x + 8 <= w) {
                bool near = false;
                for (int ny = top; ny <= bottom && !near; ++ny) near = any_of_eight(across_row(ny) + x, from);
                if (!near) {
                    x += 7;
                    continue;
                }
            }
            if (rings[x] != FAR) continue;
            Uint8 nearest = FAR;
            for (int ny = top; ny <= bottom; ++ny) nearest = std::min(nearest, across_row(ny)[x]);
            if (nearest != from) continue;
            unsigned r = 0, g = 0, b = 0, n = 0;
            const int left = std::max(x - 1, 0);
            const int right = std::min(x + 1, w - 1);
            for (int ny = top; ny <= bottom; ++ny) {
                const Uint8* near_rings = ring_row(ny);
                const Uint32* near_pixels = row_of(ny);
                for (int nx = left; nx <= right; ++nx) {
                    if (near_rings[nx] != from) continue;
                    const Uint32 p = near_pixels[nx];
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                    ++n;
                }
            }
            pixels[x] = ((r / n) << 16) | ((g / n) << 8) | (b / n);  // still fully transparent
            rings[x] = to;
        }
    };
    if (h > 0) {
        note_colour(0);
        note_across(0);
    }
    for (int y = 0; y < h; ++y) {
        if (y + 1 < h) {
            note_colour(y + 1);
            note_across(y + 1);
        }
        bleed_row(y, COLOURED, FIRST);
        note_across(y);
        // The second ring of the row above: its three rows have their first ring now.
        if (y > 0) bleed_row(y - 1, FIRST, SECOND);
    }
    if (h > 0) bleed_row(h - 1, FIRST, SECOND);
    SDL_UnlockSurface(argb);
}

// Pictures of at least this many bytes get pixels in a mapping of their own
// backed by huge pages (2 MiB) where the system allows. A fresh picture of
// the room at 4K (28 MB) otherwise takes some 7000 page faults, and on a
// virtual machine each of them is dear: 130-170 ms against 5-10 ms, measured
// on our 2-core test machine.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// A zeroed 32-bit surface; large ones live in their own huge-page mapping,
// returned to the system with the picture.
std::shared_ptr<SDL_Surface> new_surface(int width, int height, Uint32 format) {
    const std::size_t pitch = static_cast<std::size_t>(width) * 4;
    const std::size_t size = pitch * static_cast<std::size_t>(height);
    if (size < kHugePage) return own(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
    const std::size_t length = size + kHugePage;
    void* mapping = system_memory::map(length);
    if (mapping == nullptr) return own(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
    const auto aligned_at = (reinterpret_cast<std::uintptr_t>(mapping) + kHugePage - 1) & ~(kHugePage - 1);
    auto* pixels = reinterpret_cast<Uint8*>(aligned_at);
    // Whole huge pages only: the tail keeps small pages, so memory use stays
    // what the picture needs. Without huge pages this still is fresh zeroed memory.
    system_memory::prefer_huge_pages(pixels, size / kHugePage * kHugePage);
    SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, static_cast<int>(pitch), format);
    if (raw == nullptr) {
        system_memory::unmap(mapping, length);
        throw std::runtime_error(std::string("Picture operation failed: ") + SDL_GetError());
    }
    return {raw, [mapping, length](SDL_Surface* surface) {
                SDL_FreeSurface(surface);
                system_memory::unmap(mapping, length);
            }};
}

std::shared_ptr<SDL_Surface> stretch(SDL_Surface* source, int width, int height) {
    auto target = new_surface(width, height, source->format->format);
    if (SDL_SoftStretchLinear(source, nullptr, target.get(), nullptr) != 0) {
        throw std::runtime_error(std::string("Picture scaling failed: ") + SDL_GetError());
    }
    return target;
}

}  // namespace

Picture::Picture(std::shared_ptr<SDL_Surface> surface, bool opaque) : surface_(std::move(surface)), opaque_(opaque) {
    SDL_SetSurfaceBlendMode(surface_.get(), opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

namespace {

// The PNG at `path` as the decoder makes it, after the whole-file check.
std::shared_ptr<SDL_Surface> decoded(const std::string& path) {
    // The file is checked whole and decoded from the same bytes: one changed
    // on disk since start is refused with its reason, never half decoded.
    const std::string bytes = file_check::read_file(path, "Cannot load picture");
    file_check::png_size(bytes, path);
    SDL_ClearError();
    SDL_Surface* raw = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (raw == nullptr) {
        throw std::runtime_error("Cannot load picture " + file_check::readable(path, 200) + ": " + IMG_GetError());
    }
    return own(raw);
}

}  // namespace

void Picture::check_decodes(const std::string& path) { decoded(path); }

Picture Picture::load(const std::string& path) {
    auto loaded = decoded(path);
    SDL_Surface* raw = loaded.get();
    if (raw->format->format == kDecodedFormat) {
        // Our PNGs decode as RGBA bytes: put red and blue where our formats
        // keep them in place, rather than convert into new pixels (twice for
        // an opaque picture). The same values SDL's conversion gives.
        const bool opaque = every_pixel_opaque(raw);
        swap_red_and_blue(raw, opaque);
        auto surface = rewrapped(std::move(loaded), opaque ? kOpaqueFormat : kAlphaFormat);
        if (!opaque) bleed_edges(surface.get());
        return Picture(std::move(surface), opaque);
    }
    auto argb = own(SDL_ConvertSurfaceFormat(loaded.get(), kAlphaFormat, 0));
    if (every_pixel_opaque(argb.get())) {
        return Picture(own(SDL_ConvertSurfaceFormat(argb.get(), kOpaqueFormat, 0)), true);
    }
    bleed_edges(argb.get());
    return Picture(std::move(argb), false);
}

std::pair<int, int> Picture::check(const std::string& path) { return file_check::check_png(path); }

Picture Picture::blank(int width, int height) {
    auto surface = new_surface(std::max(width, 1), std::max(height, 1), kAlphaFormat);
    SDL_FillRect(surface.get(), nullptr, 0);
    return Picture(std::move(surface), false);
}

Picture Picture::borrow(SDL_Surface* surface) {
    Picture picture;
    picture.surface_ = std::shared_ptr<SDL_Surface>(surface, [](SDL_Surface*) {});
    picture.opaque_ = true;
    picture.borrowed_ = true;
    return picture;
}

Picture Picture::adopt(SDL_Surface* surface) { return Picture(own(surface), false); }

int Picture::width() const { return surface_ ? surface_->w : 0; }
int Picture::height() const { return surface_ ? surface_->h : 0; }

Picture Picture::scaled(int width, int height) const {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // One bilinear step from far above the target skips most source pixels;
    // halving first keeps every source pixel in the result.
    std::shared_ptr<SDL_Surface> current = surface_;
    while (current->w >= 2 * width || current->h >= 2 * height) {
        const int w = current->w >= 2 * width ? current->w / 2 : current->w;
        const int h = current->h >= 2 * height ? current->h / 2 : current->h;
        current = stretch(current.get(), w, h);
    }
    return Picture(stretch(current.get(), width, height), opaque_);
}

Picture Picture::view(Rect area) const {
    // A view shares its parent's pixels, so it must lie wholly inside them.
    if (area.x < 0 || area.y < 0 || area.w < 1 || area.h < 1 || area.x > width() - area.w ||
        area.y > height() - area.h) {
        throw std::out_of_range("Picture view outside its picture");
    }
    const auto [x, y, w, h] = area;
    auto* pixels = static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch + x * surface_->format->BytesPerPixel;
    SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, surface_->pitch, surface_->format->format);
    if (raw == nullptr) {
        throw std::runtime_error(std::string("Picture view failed: ") + SDL_GetError());
    }
    // The view keeps its parent's pixels alive.
    Picture cut(own(raw), opaque_);
    cut.parent_ = parent_ ? parent_ : surface_;
    // A part of the window's picture is drawn in place, like the whole.
    cut.borrowed_ = borrowed_;
    return cut;
}

bool Picture::shares_pixels() const {
    if (!surface_) return false;
    // A view always shares its parent's pixels; a parent shares them while
    // any handle or view besides this one holds them.
    return parent_ != nullptr || surface_.use_count() > 1;
}

void Picture::own_pixels() {
    if (borrowed_ || !shares_pixels()) return;
    *this = copy();
}

Picture Picture::copy() const {
    SDL_Surface* source = surface_.get();
    const std::size_t row = static_cast<std::size_t>(source->w) * 4;
    if (source->format->BytesPerPixel != 4 || row * static_cast<std::size_t>(source->h) < kHugePage) {
        return Picture(own(SDL_ConvertSurfaceFormat(source, source->format->format, 0)), opaque_);
    }
    // The same pixel values the conversion to its own format copies.
    auto target = new_surface(source->w, source->h, source->format->format);
    SDL_LockSurface(source);
    for (int y = 0; y < source->h; ++y) {
        std::memcpy(static_cast<Uint8*>(target->pixels) + y * target->pitch,
                    static_cast<const Uint8*>(source->pixels) + y * source->pitch, row);
    }
    SDL_UnlockSurface(source);
    if (SDL_HasSurfaceRLE(source)) SDL_SetSurfaceRLE(target.get(), 1);
    return Picture(std::move(target), opaque_);
}

void Picture::fill(Color color) {
    own_pixels();
    SDL_FillRect(surface_.get(), nullptr, SDL_MapRGBA(surface_->format, color.r, color.g, color.b, color.a));
}

void Picture::fill(Color color, const std::vector<Rect>& areas) {
    own_pixels();
    std::vector<SDL_Rect> rects;
    rects.reserve(areas.size());
    for (const Rect& a : areas) rects.push_back({a.x, a.y, a.w, a.h});
    SDL_FillRects(surface_.get(), rects.data(), static_cast<int>(rects.size()),
                  SDL_MapRGBA(surface_->format, color.r, color.g, color.b, color.a));
}

void Picture::draw(const Picture& source, int x, int y) {
    own_pixels();
    SDL_Rect at{x, y, 0, 0};
    SDL_BlitSurface(source.surface_.get(), nullptr, surface_.get(), &at);
}

void Picture::draw(const Picture& source, int x, int y, Rect clip) {
    own_pixels();
    SDL_Rect at{x, y, 0, 0};
    const SDL_Rect within{clip.x, clip.y, clip.w, clip.h};
    SDL_SetClipRect(surface_.get(), &within);
    SDL_BlitSurface(source.surface_.get(), nullptr, surface_.get(), &at);
    SDL_SetClipRect(surface_.get(), nullptr);
}

void Picture::multiply(Color color) {
    own_pixels();
    SDL_Surface* s = surface_.get();
    SDL_LockSurface(s);
    const SDL_PixelFormat* f = s->format;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = row[x];
            const Uint32 r = ((p & f->Rmask) >> f->Rshift) * color.r / 255;
            const Uint32 g = ((p & f->Gmask) >> f->Gshift) * color.g / 255;
            const Uint32 b = ((p & f->Bmask) >> f->Bshift) * color.b / 255;
            row[x] = (p & ~(f->Rmask | f->Gmask | f->Bmask)) | (r << f->Rshift) | (g << f->Gshift) | (b << f->Bshift);
        }
    }
    SDL_UnlockSurface(s);
}

void Picture::optimize_for_drawing() {
    own_pixels();
    SDL_SetSurfaceRLE(surface_.get(), 1);
}

SDL_Surface* surface_of(const Picture& picture) { return picture.surface_.get(); }

ScalingInBands::ScalingInBands(Picture source, int width, int height)
    : source_(std::move(source)), width_(std::max(width, 1)), height_(std::max(height, 1)) {
    const int rows = source_.height();
    const int factor = rows > 0 && height_ % rows == 0 ? height_ / rows : 0;
    // SDL's filtered scaling steps through the source in 1/65536ths: only a
    // factor that divides 65536 lands each band's rows where the whole's are.
    if ((factor == 2 || factor == 4) && width_ >= source_.width()) {
        factor_ = factor;
        source_rows_ = rows;
        rows_per_band_ = static_cast<int>(std::max(1LL, BAND_PIXELS / (1LL * width_ * factor_)));
        target_ = Picture(new_surface(width_, height_, surface_of(source_)->format->format), source_.opaque());
    } else {
        source_rows_ = 1;
    }
}

bool ScalingInBands::next_band() {
    if (done()) return true;
    if (factor_ == 0) {
        target_ = source_.scaled(width_, height_);
        next_row_ = source_rows_;
        return true;
    }
    SDL_Surface* from = surface_of(source_);
    SDL_Surface* to = surface_of(target_);
    const int first = next_row_;
    const int last = std::min(first + rows_per_band_, source_rows_);
    // One source row more on either side, so no row kept is one SDL pads at
    // an edge. The band is scaled straight into the picture (fresh memory is
    // dear here: a scratch band doubled it): the rows of the band above that
    // its first source row overlaps are kept aside and put back, and the rows
    // below its last are made again by the band below.
    const int top = std::max(first - 1, 0);
    const int bottom = std::min(last + 1, source_rows_);
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    auto* pixels = static_cast<Uint8*>(to->pixels);
    const int kept_from = top * factor_;
    const int kept_rows = (first - top) * factor_;
    std::vector<Uint8> kept(row * static_cast<std::size_t>(kept_rows));
    for (int y = 0; y < kept_rows; ++y) {
        std::memcpy(kept.data() + row * static_cast<std::size_t>(y), pixels + (kept_from + y) * to->pitch, row);
    }
    SDL_Surface* band = SDL_CreateRGBSurfaceWithFormatFrom(pixels + top * factor_ * to->pitch, width_,
                                                           (bottom - top) * factor_, 32, to->pitch, to->format->format);
    if (band == nullptr) throw std::runtime_error(std::string("Picture scaling failed: ") + SDL_GetError());
    SDL_Rect in{0, top, from->w, bottom - top};
    const int failed = SDL_SoftStretchLinear(from, &in, band, nullptr);
    SDL_FreeSurface(band);
    if (failed != 0) throw std::runtime_error(std::string("Picture scaling failed: ") + SDL_GetError());
    for (int y = 0; y < kept_rows; ++y) {
        std::memcpy(pixels + (kept_from + y) * to->pitch, kept.data() + row * static_cast<std::size_t>(y), row);
    }
    next_row_ = last;
    if (done()) source_ = Picture();
    return done();
}

Picture Picture::borrowed() const { return borrow(surface_.get()); }

int Picture::differing_pixels(const Picture& other, bool with_alpha) const {
    if (width() != other.width() || height() != other.height()) return -1;
    SDL_Surface* a = surface_.get();
    SDL_Surface* b = other.surface_.get();
    if (a == nullptr || a == b) return 0;
    SDL_LockSurface(a);
    SDL_LockSurface(b);
    int differing = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* row_a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* row_b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            Color ca, cb;
            SDL_GetRGBA(row_a[x], a->format, &ca.r, &ca.g, &ca.b, &ca.a);
            SDL_GetRGBA(row_b[x], b->format, &cb.r, &cb.g, &cb.b, &cb.a);
            if (!with_alpha) ca.a = cb.a = 0;
            differing += ca == cb ? 0 : 1;
        }
    }
    SDL_UnlockSurface(b);
    SDL_UnlockSurface(a);
    return differing;
}

Color Picture::pixel(int x, int y) const {
    SDL_Surface* s = surface_.get();
    SDL_LockSurface(s);
    const Uint32 value = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    SDL_UnlockSurface(s);
    Color c;
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

void Picture::save_png(const std::string& path) const {
    if (IMG_SavePNG(surface_.get(), path.c_str()) != 0) {
        throw std::runtime_error("Cannot save picture " + path + ": " + IMG_GetError());
    }
}
