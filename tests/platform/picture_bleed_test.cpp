#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/temp_tree.hpp"
#include "harness/game_harness.hpp"
#include "platform/picture.hpp"

// Loading gives the fully transparent pixels round the colour their
// neighbours' colour, so that filtered scaling keeps edges from darkening.
// The pixels a load gives must be exactly those of the plain two passes over
// a 3 x 3 neighbourhood the game always used (kept here as the reference):
// every scaled sprite is made from them.
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr owned(SDL_Surface* surface) { return {surface, SDL_FreeSurface}; }

Uint32& raw_at(SDL_Surface* surface, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch)[x];
}

// The reference: two passes, each giving every transparent pixel that has
// coloured neighbours (alpha not 0, or given a colour by an earlier pass) the
// average of theirs.
void two_passes(SDL_Surface* argb) {
    const int w = argb->w;
    const int h = argb->h;
    const auto cell = [w](int x, int y) { return static_cast<std::size_t>(y * w + x); };
    std::vector<bool> coloured(cell(0, h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) coloured[cell(x, y)] = (raw_at(argb, x, y) >> 24) != 0;
    }
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::pair<std::pair<int, int>, Uint32>> changed;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (coloured[cell(x, y)]) continue;
                unsigned r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || !coloured[cell(nx, ny)]) continue;
                        const Uint32 p = raw_at(argb, nx, ny);
                        r += (p >> 16) & 0xFF;
                        g += (p >> 8) & 0xFF;
                        b += p & 0xFF;
                        ++n;
                    }
                }
                if (n > 0) changed.push_back({{x, y}, ((r / n) << 16) | ((g / n) << 8) | (b / n)});
            }
        }
        for (const auto& [xy, rgb] : changed) {
            raw_at(argb, xy.first, xy.second) = rgb;
            coloured[cell(xy.first, xy.second)] = true;
        }
    }
}

// Every pixel of the loaded picture, transparent ones and their colour
// included, against the reference applied to the decoded file.
void expect_bled_as_two_passes(const std::string& path) {
    SCOPED_TRACE(path);
    const Picture loaded = Picture::load(path);
    ASSERT_FALSE(loaded.opaque());
    SurfacePtr decoded = owned(IMG_Load(path.c_str()));
    ASSERT_TRUE(decoded);
    SurfacePtr expected = owned(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    two_passes(expected.get());
    SDL_Surface* shown = surface_of(loaded);
    ASSERT_EQ(shown->w, expected->w);
    ASSERT_EQ(shown->h, expected->h);
    int differing = 0;
    for (int y = 0; y < shown->h; ++y) {
        for (int x = 0; x < shown->w; ++x) differing += raw_at(shown, x, y) == raw_at(expected.get(), x, y) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0);
}

// A transparent picture (its transparent pixels a colour of their own, which
// only the pixels beyond both rings keep) with opaque pixels where `coloured` says.
std::string write_png(const TempTree& tree, const std::string& name, int width, int height,
                      const std::vector<std::pair<int, int>>& coloured) {
    SurfacePtr surface = owned(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            raw_at(surface.get(), x, y) = SDL_MapRGBA(surface->format, 9, 99, 199, 0);
        }
    }
    for (const auto& [x, y] : coloured) {
        const auto level = [](int v) { return static_cast<Uint8>(v % 256); };
        raw_at(surface.get(), x, y) = SDL_MapRGBA(surface->format, level(37 * x + 11), level(53 * y + 5),
                                                  level(250 - 17 * (x + y)), level(100 + 40 * x + y));
    }
    const std::string path = tree.path() + "/" + name + ".png";
    EXPECT_EQ(IMG_SavePNG(surface.get(), path.c_str()), 0) << IMG_GetError();
    return path;
}

}  // namespace

TEST(PictureBleed, TransparentPixelsTakeTheColourTheTwoPassesGave) {
    GameHarness harness;  // SDL and its picture library started
    TempTree tree;
    struct Case {
        std::string name;
        int width;
        int height;
        std::vector<std::pair<int, int>> coloured;
    };
    const std::vector<Case> cases = {
        {"one_pixel_in_the_middle", 9, 9, {{4, 4}}},
        {"corners", 7, 5, {{0, 0}, {6, 0}, {0, 4}, {6, 4}}},
        {"rings_that_meet", 12, 6, {{2, 2}, {7, 3}, {8, 3}}},
        {"one_row", 8, 1, {{3, 0}}},
        {"one_column", 1, 8, {{0, 5}}},
        {"a_line_and_a_pixel_far_off", 16, 10, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {12, 8}}},
        {"no_colour_at_all", 5, 4, {}},
    };
    for (const Case& c : cases) expect_bled_as_two_passes(write_png(tree, c.name, c.width, c.height, c.coloured));
}

TEST(PictureBleed, TheShotsSheetsBleedAsTheTwoPassesGave) {
    GameHarness harness;
    for (const std::string sheet : {"weapon/arrow/arrows.png", "weapon/spit_ball/spit_ball.png"}) {
        expect_bled_as_two_passes(GameHarness::default_resource_root() + "/img/" + sheet);
    }
}
