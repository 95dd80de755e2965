// Plays recorded runs back headless through the game's own input and clock,
// as `telmarch --replay FILE --fast` does, in a build whose game has no
// command line of its own (the browser's, run in node):
//
//   telmarch_replay_check FILE...
//
// Prints each run's last line; where NAME.line lies beside NAME.rep, the
// line must be that one. Exit status 1 when any run is refused, goes
// otherwise than its recording or ends with another line.
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "base/res.hpp"
#include "base/sprite.hpp"
#include "harness/environment.hpp"
#include "harness/game_harness.hpp"
#include "harness/headless_replay.hpp"
#include "platform/media.hpp"
#include "replay_check.hpp"
#include "replay_file.hpp"

namespace {

// The last line of one recording's replay, or the line that says why none.
PlayedBack replay_one(const std::string& path) {
    replay::Recording recording;
    try {
        recording = replay::read_file(path);
    } catch (const replay::BadFile& bad) {
        return {1, "cannot replay " + path + ": " + bad.what(), ""};
    }
    if (recording.header.data_digest != replay::data_digest(res::RESOURCE_DIR)) {
        return {1, "cannot replay " + path + ": it was recorded with other floors or pictures", ""};
    }
    return play_headless(recording);
}

std::string kept_line(const std::string& path) {
    const std::string name = path.size() > 4 && path.ends_with(".rep") ? path.substr(0, path.size() - 4) : path;
    std::ifstream in(name + ".line");
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cout << "Usage: telmarch_replay_check FILE..." << std::endl;
        return 2;
    }
    use_headless_drivers();
    int failed = 0;
    try {
        Media media;
        res::set_root(GameHarness::default_resource_root());
        for (int i = 1; i < argc; ++i) {
            const std::string path = argv[i];
            const PlayedBack played = replay_one(path);
            const std::string kept = kept_line(path);
            const bool ok = played.status == 0 && (kept.empty() || kept == played.line);
            std::cout << (ok ? "ok    " : "FAIL  ") << path << ": " << played.line
                      << (ok || kept.empty() || played.status != 0 ? "" : " (recorded: " + kept + ")") << std::endl;
            if (!ok) ++failed;
        }
        Sprite::release_class_pictures();
    } catch (const std::exception& error) {
        std::cout << "Stopped by an exception: " << error.what() << std::endl;
        return 1;
    }
    return failed > 0 ? 1 : 0;
}
