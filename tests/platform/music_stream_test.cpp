#include "platform/music_stream.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/temp_tree.hpp"
#include "harness/game_harness.hpp"
#include "harness/hostile_files.hpp"
#include "platform/media.hpp"

// Even a silent stream, on a machine without sound, finds a track that no
// machine could play, so a broken installation shows everywhere.
TEST(MusicStream, ASilentStreamStillRefusesATrackThatCannotPlay) {
    TempTree tree;
    struct Track {
        std::string what;
        std::string path;
        std::string problem;  // empty: the silent stream takes it
    };
#ifndef _WIN32  // Windows' files have no FIFOs
    ASSERT_EQ(mkfifo((tree.path() + "/pipe.ogg").c_str(), 0600), 0);
#endif
    const std::string shipped = GameHarness::default_resource_root() + "/sound/levelsoundtrack.ogg";
    std::ifstream in(shipped, std::ios::binary);
    const std::string track_bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<Track> tracks = {
        {"missing", tree.path() + "/gone.ogg", "No such file or directory"},
        {"a folder", tree.mkdir("folder.ogg"), "Is a directory"},
#ifndef _WIN32
        {"a FIFO, never opened", tree.path() + "/pipe.ogg", "not a regular file"},
#endif
        {"empty", tree.write("empty.ogg", ""), "not an Ogg file"},
        {"not Ogg", tree.write("wave.ogg", "RIFF....WAVEfmt "), "not an Ogg file"},
        {"Ogg in name only", tree.write("name.ogg", "OggS and the rest"), "damaged or cut short"},
        // Found at start, not when play reaches the damage and the music falls silent.
        {"damaged in its middle", tree.write("middle.ogg", hostile::flipped(track_bytes, track_bytes.size() / 2)),
         "damaged (a page fails its checksum)"},
        {"cut short", tree.write("cut.ogg", track_bytes.substr(0, track_bytes.size() - 100)),
         "cut short before its end"},
        {"a whole track", shipped, ""},
    };
    MixerMusicStream silent(false);
    for (const Track& track : tracks) {
        SCOPED_TRACE(track.what);
        if (track.problem.empty()) {
            EXPECT_NO_THROW(silent.load_and_loop(track.path));
            continue;
        }
        try {
            silent.load_and_loop(track.path);
            ADD_FAILURE() << "took it";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot load music " + track.path + ": " + track.problem);
        }
    }
}

// Every cut looks for the audio device the mixer opened among SDL's device
// numbers. The numbers that are not open must not leave their error behind:
// it would be reported as the reason a track fell silent.
TEST(MusicStream, ACutLeavesSdlsLastErrorAsItWas) {
    ASSERT_TRUE(media::open_audio());
    MixerMusicStream stream(true);
    stream.load_and_loop(GameHarness::default_resource_root() + "/sound/levelsoundtrack.ogg");
    for (const std::string error : {"the decoder's own reason", ""}) {
        SCOPED_TRACE(error);
        SDL_SetError("%s", error.c_str());
        stream.stop();
        EXPECT_EQ(std::string(SDL_GetError()), error);
        stream.loop_loaded();
        EXPECT_EQ(std::string(SDL_GetError()), error);
    }
    stream.stop();
}

// A track prepared ahead starts without being read again; one that cannot
// play is refused when it is asked for, not when it is prepared.
TEST(MusicStream, APreparedTrackStartsWithoutBeingReadAgain) {
    TempTree tree;
    const std::string shipped = GameHarness::default_resource_root() + "/sound/levelsoundtrack.ogg";
    std::ifstream in(shipped, std::ios::binary);
    const std::string track_bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MixerMusicStream silent(false);

    const std::string track = tree.write("track.ogg", track_bytes);
    silent.prepare(track);
    tree.write("track.ogg", "damaged since");
    EXPECT_NO_THROW(silent.load_and_loop(track));
    EXPECT_THROW(silent.load_and_loop(track), std::runtime_error) << "prepared once, used once";

    const std::string gone = tree.path() + "/gone.ogg";
    EXPECT_NO_THROW(silent.prepare(gone));
    EXPECT_THROW(silent.load_and_loop(gone), std::runtime_error);
}

// The fade works on the output the device granted, which need not be the
// game's stereo at 22050 Hz: a mono or faster device gets a fade of its own
// channel count and length, and a format other than signed 16-bit none.
TEST(MusicStream, TheFadeFollowsTheFormatTheDeviceGranted) {
    struct Output {
        int frequency;
        Uint16 format;
        int channels;
        bool faded;
    };
    for (const Output& output : {Output{22050, AUDIO_S16SYS, 2, true}, Output{44100, AUDIO_S16SYS, 1, true},
                                 Output{48000, AUDIO_S16SYS, 6, true}, Output{22050, AUDIO_F32SYS, 2, false}}) {
        SCOPED_TRACE(std::to_string(output.frequency) + " Hz, " + std::to_string(output.channels) + " channels");
        media::close_audio();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(output.frequency, output.format, output.channels, 512), 0) << Mix_GetError();
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
        ASSERT_EQ(std::tuple(frequency, format, channels), std::tuple(output.frequency, output.format, output.channels))
            << "the test's device grants what is asked";

        const MixerMusicStream stream(true);
        if (!output.faded) {
            EXPECT_EQ(stream.track_fade(), nullptr);
            continue;
        }
        ASSERT_NE(stream.track_fade(), nullptr);
        EXPECT_EQ(stream.track_fade()->channels(), channels);
        EXPECT_EQ(stream.track_fade()->fade_frames(), frequency * TrackChangeFade::FADE_MILLISECONDS / 1000);
    }
    media::close_audio();
}

// The stream owns the decoded track: a copy would free it twice.
static_assert(!std::is_copy_constructible_v<MixerMusicStream> && !std::is_copy_assignable_v<MixerMusicStream>);
static_assert(std::is_nothrow_move_constructible_v<MixerMusicStream>);
