// The floor for the whole-process benchmark: the least any SDL program pays
// to show a full-window picture at 60 frames per second in this window on
// this present path. It blits one prepared picture per frame and presents it;
// a resize prepares the picture anew at the window's size.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PICTURE.png\n", argv[0]);
        return 2;
    }
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Surface* source = IMG_Load(argv[1]);
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 450, SDL_WINDOW_RESIZABLE);
    if (source == nullptr || window == nullptr) return 1;
    SDL_Surface* screen = nullptr;
    SDL_Surface* prepared = nullptr;
    bool running = true;
    Uint64 next = SDL_GetTicks64();
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) running = false;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) screen = nullptr;
        }
        if (screen == nullptr) {
            screen = SDL_GetWindowSurface(window);
            SDL_FreeSurface(prepared);
            prepared = SDL_CreateRGBSurfaceWithFormat(0, screen->w, screen->h, 32, screen->format->format);
            SDL_Surface* converted = SDL_ConvertSurface(source, screen->format, 0);
            SDL_SoftStretchLinear(converted, nullptr, prepared, nullptr);
            SDL_FreeSurface(converted);
        }
        SDL_BlitSurface(prepared, nullptr, screen, nullptr);
        SDL_UpdateWindowSurface(window);
        next += 16;
        const Uint64 now = SDL_GetTicks64();
        if (next > now) SDL_Delay(static_cast<Uint32>(next - now));
        else next = now;
    }
    SDL_FreeSurface(prepared);
    SDL_FreeSurface(source);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
