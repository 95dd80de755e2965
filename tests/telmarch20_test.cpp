#include "telmarch20.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/temp_tree.hpp"
#include "harness/game_harness.hpp"
#include "platform/picture.hpp"

// A broken installation or a machine without display ends the real program
// with one line on standard output and exit status 1, never with an abort.
namespace fs = std::filesystem;

namespace {

// A copy of the installed game whose resource tree a test may break: the
// program itself (hard-linked where possible) beside a `res` of links to the
// built data files.
class StagedGame {
public:
    StagedGame() {
        const fs::path program = TELMARCH_EXECUTABLE;
        std::error_code error;
        fs::create_hard_link(program, exe(), error);
        if (error) fs::copy_file(program, exe());
        const fs::path built = GameHarness::default_resource_root();
        for (const auto& entry : fs::recursive_directory_iterator(built)) {
            const fs::path target = res() / fs::relative(entry.path(), built);
            if (entry.is_directory()) {
                fs::create_directories(target);
            } else {
                fs::create_symlink(entry.path(), target);
            }
        }
    }

    fs::path exe() const { return fs::path(tree_.path()) / "telmarch"; }
    fs::path res() const { return fs::path(tree_.path()) / "res"; }

    // Replaces the file at `relative` below res with these bytes.
    void write(const std::string& relative, const std::string& bytes) const {
        const fs::path file = res() / relative;
        fs::remove(file);
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // The first `count` bytes of the shipped file.
    std::string head(const std::string& relative, std::size_t count) const {
        return read(res() / relative).substr(0, count);
    }
    std::string read_res(const std::string& relative) const { return read(res() / relative); }
    void remove(const std::string& relative) const { fs::remove_all(res() / relative); }

    struct Outcome {
        int status = -1;
        std::string out;
        std::string err;
    };
    // Runs the staged program with `env` before it on the command line.
    Outcome run(const std::string& env) const {
        const fs::path out = fs::path(tree_.path()) / "stdout";
        const fs::path err = fs::path(tree_.path()) / "stderr";
        const std::string command = env + " timeout -k 5 60 " + exe().string() + " >" + out.string() + " 2>" + err.string();
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(out), read(err)};
    }

private:
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempTree tree_;
};

struct BrokenInstall {
    std::string what;
    std::function<void(const StagedGame&)> damage;
    std::string line_holds;  // the one line must contain this
    std::string env = "";
};

const std::string NO_DISPLAY = "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY";

}  // namespace

TEST(Telmarch20, EveryBrokenInstallationEndsWithOneLineAndStatusOne) {
    const std::vector<BrokenInstall> cases = {
        {"no res folder", [](const StagedGame& g) { fs::remove_all(g.res()); }, "Cannot find the game's data"},
        {"icon missing", [](const StagedGame& g) { g.remove("img/icon.png"); }, "Cannot load picture"},
        {"icon truncated", [](const StagedGame& g) { g.write("img/icon.png", g.head("img/icon.png", 80)); },
         "img/icon.png"},
        {"icon not a PNG", [](const StagedGame& g) { g.write("img/icon.png", "GIF89a not a png"); }, "img/icon.png"},
        {"font missing", [](const StagedGame& g) { g.remove("font/Game_font.ttf"); }, "font/Game_font.ttf"},
        {"font corrupt", [](const StagedGame& g) { g.write("font/Game_font.ttf", std::string(4096, '\x17')); },
         "font/Game_font.ttf"},
        {"menu overlay missing", [](const StagedGame& g) { g.remove("img/menu/overlay.png"); },
         "img/menu/overlay.png"},
        {"menu track missing", [](const StagedGame& g) { g.remove("sound/bosslevelsoundtrack.ogg"); },
         "sound/bosslevelsoundtrack.ogg"},
        {"menu track not Ogg", [](const StagedGame& g) { g.write("sound/bosslevelsoundtrack.ogg", "RIFF....WAVE"); },
         "sound/bosslevelsoundtrack.ogg"},
        {"sound effect missing", [](const StagedGame& g) { g.remove("sound/sfx/hit.ogg"); },
         "Cannot load sound effect "},
        {"room names a missing track",
         [](const StagedGame& g) {
             g.write("lvl/01/room24.lvl", g.read_res("lvl/01/room24.lvl") + "MUSIC bosslevelsoundtrak\n");
         },
         "'bosslevelsoundtrak' of room file "},
        {"room names an undecodable track",
         [](const StagedGame& g) {
             g.write("sound/cracked.ogg", g.head("sound/levelsoundtrack.ogg", 200));
             g.write("lvl/00/room10.lvl", "MUSIC cracked\n" + g.read_res("lvl/00/room10.lvl"));
         },
         "lvl/00/room10.lvl: "},
        {"door sheet too small for its views",
         [](const StagedGame& g) {
             g.remove("img/room/doors.png");
             Picture::blank(50, 50).save_png((g.res() / "img/room/doors.png").string());
         },
         "img/room/doors.png is 50 x 50 pixels; its frames need at least 300 x 500"},
        {"no level directory", [](const StagedGame& g) { g.remove("lvl"); }, "Found no levels"},
        {"an empty floor",
         [](const StagedGame& g) {
             g.remove("lvl/01");
             fs::create_directories(g.res() / "lvl/01");
         },
         "Found no level files"},
        {"no video driver", [](const StagedGame&) {}, "Cannot start SDL", "SDL_VIDEODRIVER=no-such-driver"},
        {"no display", [](const StagedGame&) {}, "No display to open the game window on", NO_DISPLAY},
    };
    for (const BrokenInstall& broken : cases) {
        SCOPED_TRACE(broken.what);
        StagedGame game;
        broken.damage(game);
        const StagedGame::Outcome outcome = game.run(broken.env);
        EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
        ASSERT_FALSE(outcome.out.empty());
        EXPECT_EQ(outcome.out.find('\n'), outcome.out.size() - 1) << outcome.out;
        EXPECT_NE(outcome.out.find(broken.line_holds), std::string::npos) << outcome.out;
        EXPECT_EQ(outcome.err.find("terminate"), std::string::npos) << outcome.err;
    }
}
