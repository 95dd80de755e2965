#include "platform/console.hpp"

#include <SDL.h>

#include <iostream>

#ifndef _WIN32
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <streambuf>

namespace {

// Standard output written straight to its descriptor, at most a pipe's
// atomic write at a time and only when poll says it is taken now: a pipe
// with room for one such write never blocks it. What cannot be written now
// is lost, and the stream is told all went well, so the next line tries again.
class UnwaitingOutput final : public std::streambuf {
public:
    UnwaitingOutput() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

protected:
    int_type overflow(int_type character) override {
        send();
        if (!traits_type::eq_int_type(character, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(character);
            pbump(1);
        }
        return traits_type::not_eof(character);
    }
    int sync() override {
        send();
        return 0;
    }

private:
    void send() {
        const char* at = pbase();
        const char* const end = pptr();
        while (at < end) {
            pollfd output{STDOUT_FILENO, POLLOUT, 0};
            if (poll(&output, 1, 0) != 1 || (output.revents & POLLOUT) == 0) break;
            const auto length = std::min(static_cast<std::size_t>(end - at), static_cast<std::size_t>(PIPE_BUF));
            const ssize_t written = write(STDOUT_FILENO, at, length);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) break;
            at += written;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

    std::array<char, PIPE_BUF> buffer_{};
};

}  // namespace

void never_wait_for_output() {
    std::cout.flush();
    // Never destroyed: lines may still be written while the program ends.
    static auto* const output = new UnwaitingOutput;
    std::cout.rdbuf(output);
    std::cout.clear();
}

#endif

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

// A console or a file takes the lines as they come.
void never_wait_for_output() {}

void report_failure(const std::string& title, const std::string& line) {
    std::cout << line << std::endl;
    // Before SDL starts too: the box needs none of it.
    if (!output_read) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), line.c_str(), nullptr);
}

#else

void use_parent_console() {}

void report_failure(const std::string&, const std::string& line) { std::cout << line << std::endl; }

#endif
