#include "platform/console.hpp"

#include <SDL.h>

#include <iostream>

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

UINT parent_code_page = 0;
// Whether standard output reaches a reader: a console or a redirection.
bool output_read = true;

bool has_output() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    return output != nullptr && output != INVALID_HANDLE_VALUE;
}

}  // namespace

void use_parent_console() {
    if (has_output()) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        output_read = false;
        return;
    }
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
    // The game's lines are UTF-8 (the en dash of its name); the console shows
    // them as such while the game runs, and gets its own code page back after.
    parent_code_page = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    std::atexit([] { SetConsoleOutputCP(parent_code_page); });
}

void report_failure(const std::string& title, const std::string& line) {
    std::cout << line << std::endl;
    // Before SDL starts too: the box needs none of it.
    if (!output_read) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), line.c_str(), nullptr);
}

#else

void use_parent_console() {}

void report_failure(const std::string&, const std::string& line) { std::cout << line << std::endl; }

#endif
