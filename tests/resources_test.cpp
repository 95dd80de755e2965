/*
 * Loads the shipped pictures, font, music and sound effects through the game's own loaders and
 * checks their proportions, opacity, length and format. Expected layouts come from a table of
 * sheets, while tracks and room backgrounds are found by listing their directories, so newly added
 * ones are checked too. Effects are also measured by a small Ogg header reader that works apart
 * from the decoder. Damaged or overlong copies of a real effect, written to a temporary tree,
 * check that loading refuses them with a clear reason.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/sound_effect_manager.hpp"
#include "base/temp_tree.hpp"
#include "harness/game_harness.hpp"
#include "harness/hostile_files.hpp"
#include "platform/effect_channels.hpp"
#include "platform/font.hpp"
#include "platform/music_stream.hpp"
#include "platform/picture.hpp"
#include "platform/media.hpp"
#include "base/res.hpp"

// Every shipped data file loads with the game's own loaders and has the
// layout its reader cuts it by.
namespace {

class ShippedData : public ::testing::Test {
protected:
    // Runs before each test body, so paths built from the resource directories lead to the shipped
    // files.
    void SetUp() override { res::set_root(GameHarness::default_resource_root()); }
};

// A sheet of `frames` equal frames in one row, each frame_w x frame_h tiles.
struct Sheet {
    std::string path;
    int frames;
    double frame_w;
    double frame_h;
};

std::vector<Sheet> sheets() {
    std::vector<Sheet> all;
    // Adds one sheet for each facing. They are 1.5 tiles high, but the side views have a width of
    // their own: a sword attack needs 1.5 tiles to the left or right and 1 tile up or down.
    auto facings = [&](const std::string& dir, int frames, double side_w, double up_w) {
        for (std::string facing : {"up", "down"}) all.push_back({dir + facing + ".png", frames, up_w, 1.5});
        for (std::string facing : {"left", "right"}) all.push_back({dir + facing + ".png", frames, side_w, 1.5});
    };
    facings("player/sword/walk/", 4, 1, 1);
    facings("player/bow/walk/", 4, 1, 1);
    facings("player/sword/attack/", 2, 1.5, 1);
    facings("enemy/saber/walk/", 4, 1, 1);
    facings("enemy/saber/attack/", 2, 1.5, 1);
    facings("enemy/archer/walk/", 2, 1, 1);
    facings("enemy/archer/attack/", 1, 1.5, 1);
    facings("enemy/shielder/walk/", 4, 1, 1);
    for (std::string path : {"weapon/arrow/arrows.png", "weapon/spit_ball/spit_ball.png"})
        all.push_back({path, 4, 1, 1});
    all.push_back({"weapon/bomb/bomb.png", 2, 1, 1});
    all.push_back({"weapon/bomb/explosion.png", 5, 1, 1});
    all.push_back({"weapon/bomb/smoke.png", 1, 1, 1});
    all.push_back({"items/heart/heart.png", 3, 1, 1});
    for (std::string path :
         {"items/key/key.png", "items/key/boss_key.png", "items/powerup/dmg_up.png", "items/powerup/spd_up.png",
          "items/powerup/hp_up.png", "items/bomb/bomb.png", "room/stair.png", "room/stone/stone.png",
          "room/stone/stone_breakable.png", "room/stone/stone_moveable.png"}) {
        all.push_back({path, 1, 1, 1});
    }
    all.push_back({"room/room_default.png", 1, 13, 9});
    all.push_back({"sidebar.png", 1, 3, 9});
    all.push_back({"menu/overlay.png", 1, 16, 9});
    return all;
}

TEST_F(ShippedData, EverySheetHasItsFramesInOneRowOfTheRightProportions) {
    for (const Sheet& sheet : sheets()) {
        SCOPED_TRACE(sheet.path);
        const Picture picture = Picture::load(res::IMG_DIR + sheet.path);
        // Pictures are stored at about 100 pixels a tile so that scaling down stays crisp.
        const double tile = picture.height() / sheet.frame_h;
        EXPECT_GE(tile, 90.0);
        // The tile size comes from the height, and the width must agree with it. A walk sheet 150
        // pixels high gives 150 / 1.5 = 100 pixels a tile, so its four frames must be 400 pixels
        // wide, give or take one.
        EXPECT_NEAR(picture.width(), sheet.frames * sheet.frame_w * tile, 1.0);
    }
}

TEST_F(ShippedData, ArrowAndSpitSheetsHoldFour500PixelFrames) {
    for (std::string path : {"weapon/arrow/arrows.png", "weapon/spit_ball/spit_ball.png"}) {
        const Picture picture = Picture::load(res::IMG_DIR + path);
        EXPECT_GE(picture.width(), 2000) << path;
        EXPECT_GE(picture.height(), 500) << path;
    }
}

TEST_F(ShippedData, DoorSheetsHoldTheFourViewsAndLockedOnesDiffer) {
    const Picture open = Picture::load(res::IMG_DIR + "room/doors.png");
    for (std::string path : {"room/doors.png", "room/door_locked.png", "room/boss_door_locked.png"}) {
        const Picture sheet = Picture::load(res::IMG_DIR + path);
        EXPECT_GE(sheet.width(), 300) << path;
        EXPECT_GE(sheet.height(), 500) << path;
        // The open sheet would not differ from itself, so it is checked for size only.
        if (path == "room/doors.png") continue;
        // The doorway (middle tile of the top view) must look shut.
        int differing = 0;
        // Every fifth pixel each way gives 20 * 20 = 400 samples, of which more than a quarter
        // must differ from the open door.
        for (int y = 0; y < 100; y += 5) {
            for (int x = 100; x < 200; x += 5) differing += !(sheet.pixel(x, y) == open.pixel(x, y));
        }
        EXPECT_GT(differing, 100) << path;
    }
}

TEST_F(ShippedData, RoomBackgroundAndSidebarAreOpaque) {
    EXPECT_TRUE(Picture::load(res::IMG_DIR + "room/room_default.png").opaque());
    EXPECT_TRUE(Picture::load(res::IMG_DIR + "sidebar.png").opaque());
    EXPECT_TRUE(Picture::load(res::IMG_DIR + "icon.png"));
}

TEST_F(ShippedData, FontShowsEveryLetterDigitAndSpaceAtEverySize) {
    for (int size : {24, 37, 50, 60}) {
        const Font font(res::FONT_DIR + "Game_font.ttf", size);
        const auto [width, height] = font.measure("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
        // The text has 37 characters, and the bound grows with the font size: 240 pixels at size
        // 24, 600 at size 60. A font lacking many glyphs' widths would fall below it.
        EXPECT_GT(width, 30 * size / 3) << size;
        EXPECT_GE(height, size) << size;
        EXPECT_TRUE(font.render("SOUND OFF 12", {255, 255, 255, 255})) << size;
    }
}

// Every file below `dir` whose name starts with `prefix` and ends with `suffix`, sorted.
std::vector<std::string> shipped(const std::string& dir, const std::string& prefix, const std::string& suffix) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // The length test comes first because the subtraction below is unsigned and would wrap for
        // a name shorter than the suffix. Being strict, it also demands at least one character
        // between the two parts, so "room_.png" does not count.
        if (name.size() > prefix.size() + suffix.size() && name.rfind(prefix, 0) == 0 &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            found.push_back(name);
        }
    }
    // Directory iteration has no promised order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

TEST_F(ShippedData, EveryTrackLoadsAndLastsAtLeastAMinute) {
    const auto tracks = shipped(res::SOUND_DIR, "", ".ogg");
    // Without these two names an empty directory would pass, since the loop over tracks would have
    // nothing to check.
    for (std::string track : {"levelsoundtrack.ogg", "bosslevelsoundtrack.ogg"}) {
        EXPECT_NE(std::find(tracks.begin(), tracks.end(), track), tracks.end()) << track;
    }
    ASSERT_TRUE(media::open_audio());
    MixerMusicStream stream(true);
    for (const std::string& track : tracks) {
        stream.load_and_loop(res::SOUND_DIR + track);
        EXPECT_GE(stream.loaded_duration(), 60.0) << track;
    }
    stream.stop();
}

// What an Ogg Vorbis file says of itself: channels, rate and length.
struct VorbisFacts {
    int channels = 0;
    std::uint32_t rate = 0;
    double seconds = 0;
};

// Reads from the highest byte down, shifting the value up by eight bits each time. The bytes 0x22
// 0x56 0x00 0x00 give 0x5622, which is 22050. The cast to unsigned char keeps bytes above 127 from
// being sign-extended, and at() throws if the range runs past the end. More than eight bytes would
// not fit the result.
std::uint64_t little_endian(const std::string& bytes, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

// The identification header gives channels and rate; the last page's granule
// position is the number of samples.
VorbisFacts read_vorbis_facts(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::size_t header = bytes.find("\x01vorbis");
    const std::size_t last_page = bytes.rfind("OggS");
    // A file without either marker yields zeros, which the channel and rate checks then reject.
    if (header == std::string::npos || last_page == std::string::npos) return {};
    VorbisFacts facts;
    // The marker takes 7 bytes and the version number 4, so the channel count is at offset 11 and
    // the rate follows at 12.
    facts.channels = static_cast<unsigned char>(bytes.at(header + 11));
    facts.rate = static_cast<std::uint32_t>(little_endian(bytes, header + 12, 4));
    // A zero rate leaves the length at zero instead of dividing by it. For example, 11025 samples
    // at 22050 Hz last half a second.
    if (facts.rate > 0) facts.seconds = static_cast<double>(little_endian(bytes, last_page + 6, 8)) / facts.rate;
    return facts;
}

TEST_F(ShippedData, EveryEffectDecodesAndIsAShortMonoSound) {
    ASSERT_TRUE(media::open_audio());
    MixerEffectChannels channels(true);
    for (SoundEffect effect : ALL_SOUND_EFFECTS) {
        const std::string path = SoundEffectManager::path(effect);
        SCOPED_TRACE(path);
        EXPECT_NO_THROW(channels.load(std::string(sound_effect_name(effect)), path));
        const VorbisFacts facts = read_vorbis_facts(path);
        EXPECT_EQ(facts.channels, 1);
        EXPECT_EQ(facts.rate, 22050u);
        EXPECT_GT(facts.seconds, 0.05);
        EXPECT_LT(facts.seconds, 1.5);
    }
}

// A missing, broken or endless effect file is a broken installation, with or
// without a sound device, refused before anything is decoded.
TEST_F(ShippedData, AnEffectFileThatCannotBeLoadedIsRefusedByNameAndReason) {
    ASSERT_TRUE(media::open_audio());
    TempTree tree;
    // A real effect is the raw material, so each altered copy differs from a loadable file in a
    // known way.
    std::ifstream in(SoundEffectManager::path(SoundEffect::HIT), std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    const std::string effect((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        std::string path;
        std::string reason;
    };
    // Each reason is matched as part of the message, so it may be just its beginning, as with the
    // eleven-second file. Six hours are 6 * 3600 = 21600 seconds.
    const std::vector<Case> cases = {
        {res::SOUND_DIR + "sfx/no_such_effect.ogg", "No such file or directory"},
        {res::IMG_DIR + "room/stair.png", "not an Ogg file"},
        {tree.write("six_hours.ogg", hostile::ogg_lasting(effect, 6 * 3600.0)),
         "it plays for 21600 s; an effect may last at most 10 s"},
        {tree.write("eleven_seconds.ogg", hostile::ogg_lasting(effect, 11.0)), "it plays for 11 s"},
        {tree.write("damaged.ogg", hostile::flipped(effect, effect.size() / 2)), "damaged (a page fails its checksum)"},
        {tree.mkdir("folder.ogg"), "Is a directory"},
    };
    // Refusal must not depend on the audio flag, so both values go through the same cases.
    for (bool audio_open : {true, false}) {
        MixerEffectChannels channels(audio_open);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            try {
                channels.load("effect", c.path);
                // Reached only if load did not throw.
                ADD_FAILURE() << c.path << " was accepted";
            } catch (const std::runtime_error& error) {
                // Path and reason must stand together, joined by a colon and a space, so the
                // message says which file failed and why.
                EXPECT_NE(std::string(error.what()).find(c.path + ": " + c.reason), std::string::npos) << error.what();
            }
        }
        // Nine seconds is within the limit.
        EXPECT_NO_THROW(channels.load("effect", tree.write("nine_seconds.ogg", hostile::ogg_lasting(effect, 9.0))));
    }
}

// Room backgrounds cover the 13 x 9 room exactly and hide the window behind it.
TEST_F(ShippedData, EveryRoomBackgroundIsAnOpaque13By9Picture) {
    const auto backgrounds = shipped(res::IMG_DIR + "room", "room_", ".png");
    // More than one match is required, so the default background alone is not enough.
    EXPECT_GT(backgrounds.size(), 1u);
    for (const std::string& name : backgrounds) {
        SCOPED_TRACE(name);
        const Picture picture = Picture::load(res::IMG_DIR + "room/" + name);
        EXPECT_TRUE(picture.opaque());
        // Multiplying crosswise compares the proportions exactly, without rounding: 1300x900 gives
        // 11700 on both sides.
        EXPECT_EQ(picture.width() * 9, picture.height() * 13);
        EXPECT_GE(picture.height(), 9 * 60);  // at least 60 pixels a tile
    }
}

}  // namespace
