/*
 * Checks that the game asks SDL for an unaccelerated framebuffer, and that a value in the user's
 * environment wins over this.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "harness/environment.hpp"
#include "platform/media.hpp"

namespace {

std::string hint() {
    const char* value = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    // An unset hint is null, which std::string cannot be built from.
    return value ? value : "";
}

}  // namespace

TEST(PresentPath, PrefersTheSharedMemoryFramebufferUnlessTheUserSaysOtherwise) {
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    unset_environment("SDL_FRAMEBUFFER_ACCELERATION");
    media::prefer_software_present();
    EXPECT_EQ(hint(), "0");

    set_environment("SDL_FRAMEBUFFER_ACCELERATION", "opengl");
    media::prefer_software_present();
    EXPECT_EQ(hint(), "opengl");

    // Environment and hints outlast the test within the process.
    unset_environment("SDL_FRAMEBUFFER_ACCELERATION");
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
}
