#pragma once

#include <optional>
#include <utility>

struct SDL_Window;

// The size the X server has given the window, asked after a round trip to
// it; nothing where the window is no X11 window. SDL takes a fullscreen
// request as done at once, so only the server tells whether it happened.
std::optional<std::pair<int, int>> x11_window_size(SDL_Window* window);
