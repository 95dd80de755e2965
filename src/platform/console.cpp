#include "platform/console.hpp"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

UINT parent_code_page = 0;

bool has_output() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    return output != nullptr && output != INVALID_HANDLE_VALUE;
}

}  // namespace

void use_parent_console() {
    if (has_output() || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
    // The game's lines are UTF-8 (the en dash of its name); the console shows
    // them as such while the game runs, and gets its own code page back after.
    parent_code_page = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    std::atexit([] { SetConsoleOutputCP(parent_code_page); });
}

#else

void use_parent_console() {}

#endif
