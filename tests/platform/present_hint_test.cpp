/*
 * Checks that the software-present preference turns SDL's framebuffer acceleration hint to "0",
 * yet yields to a value the user set in the environment.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/media.hpp"

namespace {

std::string hint() {
    const char* value = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return value ? value : "";
}

}  // namespace

TEST(PresentPath, PrefersTheSharedMemoryFramebufferUnlessTheUserSaysOtherwise) {
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    media::prefer_software_present();
    EXPECT_EQ(hint(), "0");

    setenv("SDL_FRAMEBUFFER_ACCELERATION", "opengl", 1);
    media::prefer_software_present();
    EXPECT_EQ(hint(), "opengl");

    // Both settings are process-wide, so they are cleared for later tests.
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
}
