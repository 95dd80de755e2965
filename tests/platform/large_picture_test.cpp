/*
 * Scales one shipped room picture to sizes from a small tile to 4K and checks the results down to
 * their bytes. One test compares enlargements with SDL's own linear stretch; the other changes
 * copies and blanks and checks that the original stays as it was. Both walk the same size table,
 * so a size that is stored differently gets the same checks as the rest.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "harness/game_harness.hpp"
#include "platform/picture.hpp"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Rows of pixel values that differ between two 32-bit pictures of one size.
int differing_rows(SDL_Surface* a, SDL_Surface* b) {
    // Only the first w * 4 bytes of a row are compared. The pitch may be larger, and the padding
    // after the pixels holds nothing meaningful. Each surface steps by its own pitch, as the two
    // may differ.
    int rows = 0;
    SDL_LockSurface(a);
    SDL_LockSurface(b);
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(a->w) * 4) != 0) {
            ++rows;
        }
    }
    SDL_UnlockSurface(b);
    SDL_UnlockSurface(a);
    return rows;
}

// At four bytes a pixel, 725 x 724 takes 2,099,600 bytes, just over the 2,097,152 of 2 MiB, while
// 650 x 450 takes 1,170,000.
struct Size {
    std::string what;
    int width;
    int height;
};

// Small pictures, one just past the size that gets pixels of its own
// mapping, the room at 1080p and at 4K.
const std::vector<Size> SIZES = {
    {"tile", 50, 50},
    {"room at 450p", 650, 450},
    {"just past 2 MiB", 725, 724},
    {"room at 1080p", 1560, 1080},
    {"room at 4K", 3240, 2160},
};

}  // namespace

TEST(LargePicture, ScalingGivesSdlsOwnStretchAtEverySize) {
    // Declared before the pictures, so it is destroyed after them.
    GameHarness harness;
    const Picture source = Picture::load(GameHarness::default_resource_root() + "/img/room/room_default.png");
    for (const Size& size : SIZES) {
        SCOPED_TRACE(size.what);
        const Picture scaled = source.scaled(size.width, size.height);
        // These must hold before the rows are compared, which assumes equal sizes. Sizes narrower
        // than the source are checked for their dimensions only.
        ASSERT_EQ(scaled.width(), size.width);
        ASSERT_EQ(scaled.height(), size.height);
        // Larger than the source: one filtered step, as SDL makes it.
        if (size.width < source.width()) continue;
        // Takes the source's pixel format, since SDL's stretch needs both surfaces in one format
        // and the byte comparison means nothing across two.
        SurfacePtr expected(
            SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, surface_of(source)->format->format),
            SDL_FreeSurface);
        ASSERT_EQ(SDL_SoftStretchLinear(surface_of(source), nullptr, expected.get(), nullptr), 0);
        EXPECT_EQ(differing_rows(surface_of(scaled), expected.get()), 0);
    }
}

TEST(LargePicture, CopiesAndBlanksKeepTheirPixelsApartAtEverySize) {
    GameHarness harness;
    const Picture source = Picture::load(GameHarness::default_resource_root() + "/img/room/room_default.png");
    for (const Size& size : SIZES) {
        SCOPED_TRACE(size.what);
        const Picture original = source.scaled(size.width, size.height);
        Picture copied = original.copy();
        EXPECT_EQ(copied.opaque(), original.opaque());
        EXPECT_EQ(differing_rows(surface_of(copied), surface_of(original)), 0);
        // The bottom right pixel is the last one in the picture, so a copy or fill that stops
        // early shows here.
        const Color before = original.pixel(size.width - 1, size.height - 1);
        // Writing to the copy must leave the original alone, whether or not the two shared pixels
        // until now.
        copied.fill({9, 8, 7, 255});
        EXPECT_EQ(original.pixel(size.width - 1, size.height - 1), before);
        EXPECT_EQ(copied.pixel(size.width - 1, size.height - 1), (Color{9, 8, 7, 255}));

        Picture blank = Picture::blank(size.width, size.height);
        EXPECT_FALSE(blank.opaque());
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {size.width - 1, size.height - 1}}) {
            EXPECT_EQ(blank.pixel(x, y), (Color{0, 0, 0, 0}));
        }
        // Drawn over full transparency, the original's corner pixel must come out unchanged.
        blank.draw(original, 0, 0);
        EXPECT_EQ(blank.pixel(size.width - 1, size.height - 1), before);
    }
}
