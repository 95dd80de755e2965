#pragma once

#include <optional>
#include <utility>

struct SDL_Window;

// The size the X server has given the window, asked after a round trip to
// it; nothing where the window is no X11 window. SDL takes a fullscreen
// request as done at once, so only the server tells whether it happened.
std::optional<std::pair<int, int>> x11_window_size(SDL_Window* window);

// Takes back the X server's screensaver suspension that SDL asked for when
// it held the screensaver off. SDL 2.26 lifts it only where a D-Bus
// screensaver service took the request instead; on plain X the screensaver
// would stay away until the game ends. Does nothing where SDL never
// suspended it, and where the window is no X11 window.
void x11_release_screensaver(SDL_Window* window);
