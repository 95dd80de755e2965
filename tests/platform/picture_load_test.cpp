/*
 * Loads PNG files through Picture and compares each pixel with what SDL's own decoding and
 * conversion give for the same file. The files are small ones written here, one for each kind of
 * alpha and layout, and then the shipped pictures. Both sets go through one comparison helper,
 * which works out for itself whether a picture is opaque and so which format to expect. A last
 * test checks that changing a picture reaches neither its copy nor a later load of the same file.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/temp_tree.hpp"
#include "harness/game_harness.hpp"
#include "platform/picture.hpp"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Pairs the surface with its deleter. A null surface is allowed and is not passed to the deleter,
// so callers can test the result.
SurfacePtr owned(SDL_Surface* surface) { return {surface, SDL_FreeSurface}; }

// The pitch counts bytes and x counts pixels, so the row is found before the cast to Uint32. Works
// only for formats of four bytes a pixel.
Uint32 raw_at(const SDL_Surface* surface, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
}

// What loading gives in SDL's own terms: the decoded file converted to our
// alpha format, and to the window's format when every pixel is opaque.
// Fully transparent pixels get their neighbours' colour on load, so only
// their alpha is compared.
void expect_loaded_as_sdl_converts(const std::string& path) {
    SCOPED_TRACE(path);
    const Picture loaded = Picture::load(path);
    SurfacePtr decoded = owned(IMG_Load(path.c_str()));
    ASSERT_TRUE(decoded);
    // Converting to ARGB8888 first puts alpha in the top byte, where the shift by 24 below finds
    // it, whatever layout the file was decoded to.
    SurfacePtr expected = owned(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    bool opaque = true;
    for (int y = 0; y < expected->h; ++y) {
        for (int x = 0; x < expected->w; ++x) opaque = opaque && (raw_at(expected.get(), x, y) >> 24) == 0xFF;
    }
    // One pixel with alpha below 255 is enough to keep the alpha format.
    if (opaque) expected = owned(SDL_ConvertSurfaceFormat(expected.get(), SDL_PIXELFORMAT_RGB888, 0));
    SDL_Surface* shown = surface_of(loaded);
    EXPECT_EQ(loaded.opaque(), opaque);
    // Raw values compare only within one format, and the loops below use one picture's size to
    // read both, so a mismatch stops here. It ends this helper only; the caller goes on to its
    // next picture.
    ASSERT_EQ(shown->format->format, expected->format->format);
    ASSERT_EQ(shown->w, expected->w);
    ASSERT_EQ(shown->h, expected->h);
    int differing = 0;
    for (int y = 0; y < shown->h; ++y) {
        for (int x = 0; x < shown->w; ++x) {
            const Uint32 want = raw_at(expected.get(), x, y);
            const Uint32 got = raw_at(shown, x, y);
            // An alpha of 128 is not transparent in this sense, so such a pixel must match in
            // colour as well.
            const bool transparent = !opaque && (want >> 24) == 0;
            if (transparent ? (got >> 24) != 0 : got != want) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

// A 6 x 4 picture in `format`, every pixel of its own colour; `alpha`
// sets the alpha of the left column (the rest are opaque).
std::string write_png(const TempTree& tree, const std::string& name, Uint32 format, Uint8 left_alpha) {
    SurfacePtr surface = owned(SDL_CreateRGBSurfaceWithFormat(0, 6, 4, SDL_BITSPERPIXEL(format), format));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            SDL_Rect pixel{x, y, 1, 1};
            const auto level = [](int v) { return static_cast<Uint8>(v); };
            // The factors keep each level within a byte: red runs from 7 to 207, green from 3 to
            // 183, blue from 200 down to 50. Pixel (2, 1) gets 87, 63, 140. SDL_FillRect stores
            // the value without blending, so a left column with alpha 0 still keeps its colour in
            // the surface.
            SDL_FillRect(surface.get(), &pixel,
                         SDL_MapRGBA(surface->format, level(40 * x + 7), level(60 * y + 3), level(200 - 30 * x),
                                     x == 0 ? left_alpha : 255));
        }
    }
    const std::string path = tree.path() + "/" + name + ".png";
    EXPECT_EQ(IMG_SavePNG(surface.get(), path.c_str()), 0) << IMG_GetError();
    return path;
}

}  // namespace

TEST(PictureLoad, GivesWhatSdlsConversionGivesForEveryKindOfPng) {
    GameHarness harness;  // SDL and its picture library started
    TempTree tree;
    struct Kind {
        std::string name;
        Uint32 format;
        Uint8 left_alpha;
    };
    // Alpha 255 throughout takes the opaque path, 128 keeps the alpha format with full comparison,
    // and 0 brings in the rule for transparent pixels. RGB24 has no alpha to store, so it must
    // load as opaque.
    const std::vector<Kind> kinds = {
        {"rgba_opaque", SDL_PIXELFORMAT_ABGR8888, 255},
        {"rgba_half_transparent", SDL_PIXELFORMAT_ABGR8888, 128},
        {"rgba_transparent_edge", SDL_PIXELFORMAT_ABGR8888, 0},
        {"argb_transparent_edge", SDL_PIXELFORMAT_ARGB8888, 0},
        {"rgb_no_alpha", SDL_PIXELFORMAT_RGB24, 255},
    };
    for (const Kind& kind : kinds) {
        expect_loaded_as_sdl_converts(write_png(tree, kind.name, kind.format, kind.left_alpha));
    }
}

TEST(PictureLoad, GivesWhatSdlsConversionGivesForEveryShippedPicture) {
    GameHarness harness;
    int pictures = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(GameHarness::default_resource_root() + "/img")) {
        if (entry.path().extension() != ".png") continue;
        expect_loaded_as_sdl_converts(entry.path().string());
        ++pictures;
    }
    // Without this, a walk that finds no PNG would pass.
    EXPECT_GT(pictures, 0);
}

TEST(PictureLoad, ALoadedPictureKeepsItsPixelsThroughCopiesAndChanges) {
    GameHarness harness;
    const std::string path = GameHarness::default_resource_root() + "/img/sidebar.png";
    Picture first = Picture::load(path);
    // The copy is taken before the fill, so the two may share pixels only until one of them
    // changes.
    const Picture second = first;
    const Color before = second.pixel(5, 5);
    first.fill({1, 2, 3, 255});
    EXPECT_EQ(second.pixel(5, 5), before);
    EXPECT_EQ(first.pixel(5, 5), (Color{1, 2, 3, 255}));
    // A fresh load must show the file's pixels, not those filled into the first picture.
    EXPECT_EQ(Picture::load(path).pixel(5, 5), before);
}
