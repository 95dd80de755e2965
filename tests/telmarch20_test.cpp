/*
 * Runs the real program in a temporary folder and judges it from outside, by its exit status and
 * what it printed. Each case stages a fresh game, damages its resource tree or its surroundings,
 * and lets StagedGame start it through the shell. The output goes to files beside the program,
 * which are read back into an Outcome once the shell has returned. Besides the plain run there are
 * runs whose standard output is closed, whose standard output is full, and whose display goes
 * away.
 */
#include "telmarch20.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/temp_tree.hpp"
#include "harness/game_harness.hpp"
#include "harness/hostile_files.hpp"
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
    // The tree is mirrored entry by entry: folders are made anew, files become links. For example
    // img/icon.png below the built root becomes a link at res/img/icon.png. A test can therefore
    // add and remove entries here without touching the built data, as long as it does not write
    // through a link.
    StagedGame() {
        const fs::path program = TELMARCH_EXECUTABLE;
        std::error_code error;
        fs::create_hard_link(program, exe(), error);
        // A hard link cannot cross file systems; then the program is copied instead.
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
        // The link has to go first. Opening it for writing would follow it and overwrite the built
        // file that the other tests use.
        fs::remove(file);
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // The first `count` bytes of the shipped file.
    std::string head(const std::string& relative, std::size_t count) const {
        // Gives the whole file when it is shorter than `count`. The file is read through its link,
        // so a test may pass the result to write() for the same path: the bytes are taken before
        // the link is replaced.
        return read(res() / relative).substr(0, count);
    }
    std::string read_res(const std::string& relative) const { return read(res() / relative); }
    // Takes away links, not what they point to, so the built files stay. A folder goes with
    // everything in it.
    void remove(const std::string& relative) const { fs::remove_all(res() / relative); }
    // Moves res to `place` below the tree and leaves `res` a link to it.
    void move_res(const std::string& place) const {
        const fs::path moved = fs::path(tree_.path()) / place;
        fs::create_directories(moved.parent_path());
        // The rename must come before the link, which needs the name `res` to be free.
        fs::rename(res(), moved);
        fs::create_symlink(moved, res());
    }
    fs::path path(const std::string& relative) const { return fs::path(tree_.path()) / relative; }

    // A status of -1 means that no exit status was obtained. No test expects it, so such a run
    // fails.
    struct Outcome {
        int status = -1;
        std::string out;
        std::string err;
    };
    // Runs the staged program with `env` before it on the command line.
    Outcome run(const std::string& env) const {
        const fs::path out = fs::path(tree_.path()) / "stdout";
        const fs::path err = fs::path(tree_.path()) / "stderr";
        // `env` is a prefix such as "SDL_VIDEODRIVER=no-such-driver" or a whole env command, or
        // empty. A game that hangs is told to end after 60 seconds and killed 5 seconds later;
        // timeout then reports a status of its own, which is not the 1 the tests expect.
        const std::string command =
            env + " timeout -k 5 60 " + exe().string() + " >" + out.string() + " 2>" + err.string();
        // system() returns a wait status, not an exit status, so the code must be unpacked: an
        // exit with 1 usually arrives as 256.
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(out), read(err)};
    }

    // Runs the staged program with its standard output a pipe whose reader
    // has already quit.
    Outcome run_into_closed_pipe(const std::string& env) const {
        const fs::path status = fs::path(tree_.path()) / "status";
        const fs::path err = fs::path(tree_.path()) / "stderr";
        // The pause gives `true` time to quit, so the pipe has no reader by the time the game
        // writes. The pipeline's own status is that of `true`, which is why the game's goes to a
        // file. Killed by SIGPIPE, the game would leave 141 there (128 + 13).
        const std::string command = "( sleep 0.2; " + env + " timeout -k 5 60 " + exe().string() + " 2>" +
                                    err.string() + "; echo $? >" + status.string() + " ) | true";
        std::system(command.c_str());
        return {exit_status(status), "", read(err)};
    }
    // Runs the staged program with `arguments`, its standard output a FIFO
    // already full, whose reader holds it open and never reads.
    Outcome run_into_full_fifo(const std::string& env, const std::string& arguments) const {
        const fs::path fifo = fs::path(tree_.path()) / "fifo";
        const fs::path err = fs::path(tree_.path()) / "stderr";
        const fs::path status = fs::path(tree_.path()) / "status";
        if (mkfifo(fifo.c_str(), 0600) != 0) return {};
        // Opened for both reading and writing, the FIFO has a reader at once, and neither this
        // open nor the shell's has to wait for the other end. O_NONBLOCK makes the filling below
        // stop with an error when the FIFO is full; it holds for this descriptor only, so the
        // game's standard output is still one that blocks. O_CLOEXEC keeps the descriptor out of
        // the shell and the game.
        const int reader = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (reader < 0) return {};
        // Pages while a page fits, then bytes while one fits: nothing more goes in.
        const std::string page(4096, 'x');
        // A page that no longer fits is refused whole, which can leave a gap smaller than a page.
        // Single bytes close that gap, so that even a short line finds no room.
        while (::write(reader, page.data(), page.size()) > 0) {}
        while (::write(reader, "x", 1) > 0) {}
        const std::string command = env + " timeout -k 5 30 " + exe().string() + " " + arguments + " >" +
                                    fifo.string() + " 2>" + err.string() + "; echo $? >" + status.string();
        std::system(command.c_str());
        // Closed only after the game has ended. Without this reader the FIFO would be a closed
        // pipe, which is the other test's case.
        close(reader);
        return {exit_status(status), "", read(err)};
    }
    // Runs the staged program on an X server of its own and stops the
    // server while the game shows its menu.
    Outcome run_and_lose_display() const {
        const fs::path out = fs::path(tree_.path()) / "stdout";
        const fs::path err = fs::path(tree_.path()) / "stderr";
        const fs::path status = fs::path(tree_.path()) / "status";
        const fs::path display = fs::path(tree_.path()) / "display";
        // With -displayfd the server picks a free display number and writes it to descriptor 3,
        // here a file. The loop waits up to 50 * 0.1 = 5 seconds for that number, and the game
        // then gets it as DISPLAY. SDL_VIDEODRIVER is taken out so that it cannot steer the game
        // to another driver. After two seconds the server is killed, and `wait` holds the shell
        // until the game's status is written.
        const std::string command = "Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>" + display.string() +
                                    " 2>/dev/null & server=$!; " + "for i in $(seq 50); do [ -s " + display.string() +
                                    " ] && break; sleep 0.1; done; " + "( env -u SDL_VIDEODRIVER DISPLAY=:$(cat " +
                                    display.string() + ") SDL_AUDIODRIVER=dummy timeout -k 5 60 " + exe().string() +
                                    " >" + out.string() + " 2>" + err.string() + "; echo $? >" + status.string() +
                                    " ) & game=$!; " + "sleep 2; kill $server; wait $game";
        // The command is wrapped in single quotes, so it must not contain one itself.
        std::system(("bash -c '" + command + "'").c_str());
        return {exit_status(status), read(out), read(err)};
    }

private:
    // A file that is missing or cannot be opened reads as an empty string, so a run that left no
    // output needs no special case.
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The status the shell wrote, or 0 when it wrote none.
    static int exit_status(const fs::path& file) {
        const std::string written = read(file);
        // std::stoi stops at the newline that echo adds: "1\n" gives 1.
        return written.empty() ? 0 : std::stoi(written);
    }

    TempTree tree_;
};

// One row of the table: `damage` gets a freshly staged game, and `env` is put before the program
// as in StagedGame::run. Left empty, the game runs in the test's own environment.
struct BrokenInstall {
    std::string what;
    std::function<void(const StagedGame&)> damage;
    std::string line_holds;  // the one line must contain this
    std::string env = "";
};

// Without these three variables SDL is given no driver by name and finds neither an X nor a
// Wayland display to connect to.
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
        {"menu overlay missing", [](const StagedGame& g) { g.remove("img/menu/overlay.png"); }, "img/menu/overlay.png"},
        {"menu track missing", [](const StagedGame& g) { g.remove("sound/bosslevelsoundtrack.ogg"); },
         "sound/bosslevelsoundtrack.ogg"},
        {"menu track not Ogg", [](const StagedGame& g) { g.write("sound/bosslevelsoundtrack.ogg", "RIFF....WAVE"); },
         "sound/bosslevelsoundtrack.ogg"},
        {"sound effect missing", [](const StagedGame& g) { g.remove("sound/sfx/hit.ogg"); },
         "Cannot load sound effect "},
        {"room names a missing track",
         [](const StagedGame& g) {
             // The name lacks the "c" of the shipped bosslevelsoundtrack, so there is no such
             // file. The rest of the room stays as it was, which leaves the added line as the only
             // thing wrong.
             g.write("lvl/01/room24.lvl", g.read_res("lvl/01/room24.lvl") + "MUSIC bosslevelsoundtrak\n");
         },
         "'bosslevelsoundtrak' of room file "},
        {"room names an undecodable track",
         [](const StagedGame& g) {
             // This track does exist, but it ends after 200 bytes. The error must come from
             // decoding it and still name the room that asks for it.
             g.write("sound/cracked.ogg", g.head("sound/levelsoundtrack.ogg", 200));
             g.write("lvl/00/room10.lvl", "MUSIC cracked\n" + g.read_res("lvl/00/room10.lvl"));
         },
         "lvl/00/room10.lvl: "},
        {"door sheet too small for its views",
         [](const StagedGame& g) {
             // save_png is given the path itself, so the link must be gone first or the blank
             // picture would land in the built data.
             g.remove("img/room/doors.png");
             Picture::blank(50, 50).save_png((g.res() / "img/room/doors.png").string());
         },
         "img/room/doors.png is 50 x 50 pixels; its frames need at least 300 x 500"},
        // Sheets that only play draws (a shot, a bomb, the bow) are checked at start all the same.
        {"bow sheet damaged",
         [](const StagedGame& g) {
             // The change falls inside the image data, so the PNG keeps its structure and the
             // chunk's checksum gives it away.
             const std::string sheet = g.read_res("img/player/bow/walk/up.png");
             g.write("img/player/bow/walk/up.png", hostile::flipped(sheet, hostile::png_data_offset(sheet) + 20));
         },
         "img/player/bow/walk/up.png: damaged (its IDAT chunk fails its checksum)"},
        {"player sheet cut short",
         [](const StagedGame& g) {
             g.write("img/player/sword/walk/left.png", g.head("img/player/sword/walk/left.png", 300));
         },
         "img/player/sword/walk/left.png: cut short before its end"},
        {"player sheet missing", [](const StagedGame& g) { g.remove("img/player/sword/attack/down.png"); },
         "img/player/sword/attack/down.png: No such file or directory"},
        {"arrow sheet missing", [](const StagedGame& g) { g.remove("img/weapon/arrow/arrows.png"); },
         "img/weapon/arrow/arrows.png: No such file or directory"},
        {"spit-ball sheet not a PNG",
         [](const StagedGame& g) { g.write("img/weapon/spit_ball/spit_ball.png", "GIF89a"); },
         "img/weapon/spit_ball/spit_ball.png: not a PNG file"},
        {"lit bomb sheet missing", [](const StagedGame& g) { g.remove("img/weapon/bomb/bomb.png"); },
         "img/weapon/bomb/bomb.png: No such file or directory"},
        {"explosion sheet missing", [](const StagedGame& g) { g.remove("img/weapon/bomb/explosion.png"); },
         "img/weapon/bomb/explosion.png"},
        {"smoke a folder",
         [](const StagedGame& g) {
             // The name has to be free before a folder can take it.
             g.remove("img/weapon/bomb/smoke.png");
             fs::create_directories(g.res() / "img/weapon/bomb/smoke.png");
         },
         "img/weapon/bomb/smoke.png: Is a directory"},
        {"door sheet missing", [](const StagedGame& g) { g.remove("img/room/doors.png"); }, "img/room/doors.png"},
        {"stone missing", [](const StagedGame& g) { g.remove("img/room/stone/stone.png"); },
         "img/room/stone/stone.png"},
        {"room background damaged",
         [](const StagedGame& g) {
             const std::string room = g.read_res("img/room/room_default.png");
             g.write("img/room/room_default.png", hostile::flipped(room, room.size() / 2));
         },
         "img/room/room_default.png: damaged"},
        // Whole chunks, right checksums, image data that does not decode: the
        // pictures are decoded while the menu waits, before any floor.
        {"player sheet whose header says 16 bits",
         [](const StagedGame& g) {
             const std::string sheet = g.read_res("img/player/sword/walk/down.png");
             g.write("img/player/sword/walk/down.png", hostile::png_with_header(sheet, 400, 150, 16));
         },
         "img/player/sword/walk/down.png: "},
        {"player sheet that does not decode, no sound device",
         [](const StagedGame& g) {
             // The same damage as in the case before, but now sound cannot start either. The
             // picture's line must still be the only one.
             const std::string sheet = g.read_res("img/player/sword/walk/down.png");
             g.write("img/player/sword/walk/down.png", hostile::png_with_header(sheet, 400, 150, 16));
         },
         "img/player/sword/walk/down.png: ", "SDL_AUDIODRIVER=no-such-driver"},
        {"arrow sheet whose header says it is taller",
         [](const StagedGame& g) {
             const std::string sheet = g.read_res("img/weapon/arrow/arrows.png");
             g.write("img/weapon/arrow/arrows.png", hostile::png_with_header(sheet, 2000, 1000, 8));
         },
         "img/weapon/arrow/arrows.png: "},
        {"player sheet with its image data cut short",
         [](const StagedGame& g) {
             const std::string sheet = g.read_res("img/player/bow/walk/down.png");
             g.write("img/player/bow/walk/down.png", hostile::png_with_data_cut(sheet, 200));
         },
         "img/player/bow/walk/down.png: "},
        // Picture bombs: small files whose header asks for gigabytes.
        {"icon of 30000 x 30000",
         [](const StagedGame& g) { g.write("img/icon.png", hostile::png_claiming(30000, 30000)); },
         "img/icon.png: 30000 x 30000 pixels; pictures may be at most 8192 pixels a side"},
        {"menu overlay of 30000 x 30000",
         [](const StagedGame& g) { g.write("img/menu/overlay.png", hostile::png_claiming(30000, 30000)); },
         "img/menu/overlay.png: 30000 x 30000 pixels"},
        {"player sheet of 8000 x 8000",
         [](const StagedGame& g) { g.write("img/player/sword/walk/down.png", hostile::png_claiming(8000, 8000)); },
         "img/player/sword/walk/down.png: 8000 x 8000 pixels"},
        {"background of 100000 x 1",
         [](const StagedGame& g) { g.write("img/room/room_default.png", hostile::png_claiming(100000, 1)); },
         "img/room/room_default.png: 100000 x 1 pixels"},
        {"sound effect of six hours",
         [](const StagedGame& g) {
             // Six hours are 6 * 3600 = 21600 seconds, the number the line must give.
             g.write("sound/sfx/fuse.ogg", hostile::ogg_lasting(g.read_res("sound/sfx/fuse.ogg"), 21600));
         },
         "sound/sfx/fuse.ogg: it plays for 21600 s; an effect may last at most 10 s"},
        {"sound effect damaged",
         [](const StagedGame& g) {
             const std::string effect = g.read_res("sound/sfx/hit.ogg");
             g.write("sound/sfx/hit.ogg", hostile::flipped(effect, effect.size() / 2));
         },
         "sound/sfx/hit.ogg: damaged (a page fails its checksum)"},
        // Without a sound device the broken file's line is still the only one.
        {"sound effect damaged, no sound device",
         [](const StagedGame& g) {
             const std::string effect = g.read_res("sound/sfx/hit.ogg");
             g.write("sound/sfx/hit.ogg", hostile::flipped(effect, effect.size() / 2));
         },
         "sound/sfx/hit.ogg: damaged (a page fails its checksum)", "SDL_AUDIODRIVER=no-such-driver"},
        {"sound folder a plain file",
         [](const StagedGame& g) {
             // write() removes a single entry only and would fail on a folder that still has files
             // in it, so the folder is cleared away here.
             g.remove("sound");
             g.write("sound", "not a folder");
         },
         "sound/sfx/sword_swing.ogg: Not a directory"},
        {"menu track damaged in its middle",
         [](const StagedGame& g) {
             // The start of the track is left intact, so the damage is found only by reading on
             // beyond it.
             const std::string track = g.read_res("sound/bosslevelsoundtrack.ogg");
             g.write("sound/bosslevelsoundtrack.ogg", hostile::flipped(track, track.size() / 2));
         },
         "sound/bosslevelsoundtrack.ogg: damaged (a page fails its checksum)"},
        {"menu track whose pages give no positions",
         [](const StagedGame& g) {
             g.write("sound/bosslevelsoundtrack.ogg",
                     hostile::ogg_without_positions(g.read_res("sound/bosslevelsoundtrack.ogg")));
         },
         "sound/bosslevelsoundtrack.ogg: damaged (its pages give no positions)"},
        {"font without a character map",
         [](const StagedGame& g) {
             g.write("font/Game_font.ttf", hostile::font_without_character_map(g.read_res("font/Game_font.ttf")));
         },
         "has no glyph for \"ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789:.\", which the game draws"},
        // A whole character map over broken glyph tables.
        {"font whose glyphs have no outlines",
         [](const StagedGame& g) {
             // The table "loca" says where each glyph's outline starts, and a glyph's length is
             // the distance to the next start. With zeros throughout, each length is 0 and each
             // glyph is empty.
             g.write("font/Game_font.ttf",
                     hostile::font_with_table_filled(g.read_res("font/Game_font.ttf"), "loca", '\0'));
         },
         "font/Game_font.ttf cannot draw \"A\": its glyph is empty"},
        {"font whose glyphs take no room",
         [](const StagedGame& g) {
             // The table "hmtx" holds the widths by which the pen moves on. Zeros there leave the
             // outlines whole but give the letters no room.
             g.write("font/Game_font.ttf",
                     hostile::font_with_table_filled(g.read_res("font/Game_font.ttf"), "hmtx", '\0'));
         },
         "font/Game_font.ttf cannot draw \"A\": its glyph takes no room"},
        {"font whose outlines are noise",
         [](const StagedGame& g) {
             // The expected text stops after the letter, because the reason that follows is left
             // open.
             g.write("font/Game_font.ttf",
                     hostile::font_with_table_filled(g.read_res("font/Game_font.ttf"), "glyf", '\xff'));
         },
         "font/Game_font.ttf cannot draw \"A\": "},
        {"res behind 46 links",
         [](const StagedGame& g) {
             g.move_res("data");
             fs::remove(g.res());
             fs::path target = g.path("data");
             // Makes 45 links, each to the one before it, the first to the data; `res` itself is
             // the 46th. Linux follows at most 40 links in one lookup, so opening `res` fails
             // although the data is there.
             for (int i = 1; i < 46; ++i) {
                 const fs::path link = g.path("link" + std::to_string(i));
                 fs::create_symlink(target, link);
                 target = link;
             }
             fs::create_symlink(target, g.res());
         },
         "res (Too many levels of symbolic links) nor "},
        {"room file saved as UTF-16",
         [](const StagedGame& g) {
             std::string text = "\xFF\xFE";
             // Each byte is followed by a zero byte, which is little-endian UTF-16 for plain ASCII
             // text: "M" becomes 4D 00. The two bytes FF FE set before it are its byte order mark.
             for (const char c : g.read_res("lvl/01/room24.lvl")) text += std::string{c, '\0'};
             g.write("lvl/01/room24.lvl", text);
         },
         "lvl/01/room24.lvl: it is UTF-16 text; room files are UTF-8"},
        {"no level directory", [](const StagedGame& g) { g.remove("lvl"); }, "Found no levels"},
        {"an empty floor",
         [](const StagedGame& g) {
             // Only floor 01 is emptied. The other floors keep their rooms, so one empty floor is
             // enough to end the start.
             g.remove("lvl/01");
             fs::create_directories(g.res() / "lvl/01");
         },
         "Found no level files"},
        {"no video driver", [](const StagedGame&) {}, "Cannot start SDL", "SDL_VIDEODRIVER=no-such-driver"},
        {"no display", [](const StagedGame&) {}, "No display to open the game window on", NO_DISPLAY},
    };
    for (const BrokenInstall& broken : cases) {
        SCOPED_TRACE(broken.what);
        // Staged anew for each case, so no damage carries over to the next.
        StagedGame game;
        broken.damage(game);
        const StagedGame::Outcome outcome = game.run(broken.env);
        EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
        // Needed before the next check, which empty output would pass: find() gives npos, and 0 -
        // 1 wraps round to the same value.
        ASSERT_FALSE(outcome.out.empty());
        // The first newline must also be the last character, which means exactly one line. With 15
        // characters and a newline the size is 16 and the newline is found at 15.
        EXPECT_EQ(outcome.out.find('\n'), outcome.out.size() - 1) << outcome.out;
        EXPECT_NE(outcome.out.find(broken.line_holds), std::string::npos) << outcome.out;
        // The C++ runtime prints this word when an exception is caught by nobody.
        EXPECT_EQ(outcome.err.find("terminate"), std::string::npos) << outcome.err;
    }
}

// Data the player may not read, with the system's reason in the line.
TEST(Telmarch20, UnreadableDataEndsWithOneLineNamingTheReason) {
    if (geteuid() == 0) GTEST_SKIP() << "run as root, who may read any file and enter any folder";
    // `lock` takes the rights away before the run and `unlock` gives them back after it.
    struct Unreadable {
        std::string what;
        std::function<void(const StagedGame&)> lock;
        std::function<void(const StagedGame&)> unlock;
        std::string line_holds;
    };
    const std::vector<Unreadable> cases = {
        {"res in a folder the player may not enter",
         [](const StagedGame& g) {
             // The move comes first, since nothing can be put into the folder once its rights are
             // gone. `res` is still there as a link, but it leads through a folder that cannot be
             // entered.
             g.move_res("locked/res");
             fs::permissions(g.path("locked"), fs::perms::none);
         },
         [](const StagedGame& g) { fs::permissions(g.path("locked"), fs::perms::owner_all); },
         "res (Permission denied) nor "},
        {"a room file the player may not read",
         [](const StagedGame& g) {
             // Writing the file's own bytes back turns the link into a real file. fs::permissions
             // follows links, so without this step it would lock the built room file for the other
             // tests too.
             g.write("lvl/01/room24.lvl", g.read_res("lvl/01/room24.lvl"));
             fs::permissions(g.res() / "lvl/01/room24.lvl", fs::perms::none);
         },
         [](const StagedGame&) {}, "lvl/01/room24.lvl: Permission denied"},
    };
    for (const Unreadable& unreadable : cases) {
        SCOPED_TRACE(unreadable.what);
        StagedGame game;
        unreadable.lock(game);
        const StagedGame::Outcome outcome = game.run("");
        // Done before the checks, so the folder can be entered again whatever they find.
        unreadable.unlock(game);
        EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
        EXPECT_EQ(outcome.out.find('\n'), outcome.out.size() - 1) << outcome.out;
        EXPECT_NE(outcome.out.find(unreadable.line_holds), std::string::npos) << outcome.out;
    }
}

TEST(Telmarch20, AClosedStandardOutputOnlyLosesTheLines) {
    // The reader of the pipe is gone before the first line (no audio device,
    // then no levels): the lines are lost, the game still ends by itself.
    StagedGame game;
    // Without levels the game ends by itself at start, so the run needs no one to close its
    // window.
    game.remove("lvl");
    const StagedGame::Outcome outcome = game.run_into_closed_pipe("SDL_AUDIODRIVER=no-such-driver");
    EXPECT_EQ(outcome.status, 1) << outcome.err;
}

TEST(Telmarch20, AStandardOutputNobodyReadsNeverHoldsUpTheGame) {
    // The FIFO is full before the first line: the lines are lost, the game
    // goes on as it would with a reader, before the window (no sound device,
    // then no levels) and through a replayed run to its last line.
    const std::string replay = std::string(TELMARCH_SOURCE_DIR) + "/tests/data/replays/death.rep";
    // `arguments` go after the program's name and `env` before it; `status` is what the game
    // returns when its output is read as usual.
    struct Run {
        std::string what;
        std::string env;
        std::string arguments;
        int status;
    };
    for (const Run& run : {Run{"no sound device, no levels", "SDL_AUDIODRIVER=no-such-driver", "", 1},
                           Run{"a replayed run", "SDL_AUDIODRIVER=dummy", "--replay " + replay + " --fast", 0}}) {
        SCOPED_TRACE(run.what);
        StagedGame game;
        // The expected status also tells the runs apart: the one that must fail loses its levels,
        // while the replay needs them.
        if (run.status == 1) game.remove("lvl");
        const StagedGame::Outcome outcome = game.run_into_full_fifo(run.env, run.arguments);
        EXPECT_EQ(outcome.status, run.status) << outcome.err;
    }
}

TEST(Telmarch20, LosingTheDisplayEndsWithOneLineAndStatusOne) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    StagedGame game;
    const StagedGame::Outcome outcome = game.run_and_lose_display();
    EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
    // The search starts at the second last character to skip the final newline: in "a\nb\n" it
    // starts at 2, finds the newline at 1 and leaves "b\n". With a single line rfind gives npos,
    // and npos + 1 is 0, so the whole output is taken. Lines printed before the last one are
    // allowed here.
    const std::string last_line = outcome.out.substr(outcome.out.rfind('\n', outcome.out.size() - 2) + 1);
    EXPECT_EQ(last_line, "Error: lost the connection to the display\n") << outcome.out;
}
