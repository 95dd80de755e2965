#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/track_fade.hpp"

namespace {

constexpr int BUFFER = 512;  // frames of one mixer buffer
constexpr double RATE = 22050.0;
constexpr int FADE_FRAMES = 110;  // 5 ms at RATE

// Stereo buffers of a loud tone, continuing from frame `first`.
std::vector<std::int16_t> tone(double hz, int first, int frames, double level = 20000.0) {
    std::vector<std::int16_t> out;
    for (int i = first; i < first + frames; ++i) {
        const auto sample =
            static_cast<std::int16_t>(std::lround(level * std::sin(2 * 3.141592653589793 * hz * i / RATE)));
        out.push_back(sample);
        out.push_back(static_cast<std::int16_t>(-sample));
    }
    return out;
}

// The largest jump between neighbouring frames of one side.
int largest_step(const std::vector<std::int16_t>& samples) {
    int largest = 0;
    for (std::size_t i = 2; i < samples.size(); ++i) largest = std::max(largest, std::abs(samples[i] - samples[i - 2]));
    return largest;
}

// Plays `before` then `after` through the fade, with a cut between them when asked.
std::vector<std::int16_t> play(std::vector<std::int16_t> before, std::vector<std::int16_t> after, bool cut) {
    TrackChangeFade fade(2, static_cast<int>(RATE));
    fade.process(before.data(), static_cast<int>(before.size() / 2));
    if (cut) fade.mark_change();
    fade.process(after.data(), static_cast<int>(after.size() / 2));
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

}  // namespace

// A 440 Hz tone stopped at its crest and a 97 Hz tone starting at its trough:
// a bare cut jumps by far more than either wave ever steps.
TEST(TrackChangeFade, ACutToTheNextTrackOrToSilenceHasNoStep) {
    struct Case {
        const char* what;
        std::vector<std::int16_t> after;
    };
    const int crest = static_cast<int>(RATE / 440.0 / 4.0);  // a frame near the old tone's peak
    const std::vector<std::int16_t> before = tone(440.0, crest - BUFFER, BUFFER);
    const std::vector<Case> cases = {
        {"next track", tone(97.0, static_cast<int>(RATE / 97.0 * 0.75), BUFFER)},
        {"music stopped", std::vector<std::int16_t>(2 * BUFFER, 0)},
    };
    const int wave_step = std::max(largest_step(before), largest_step(cases[0].after));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_GT(largest_step(play(before, c.after, false)), 3 * wave_step) << "the bare cut must click";
        EXPECT_LE(largest_step(play(before, c.after, true)), wave_step + wave_step / 2);
    }
}

// The fade lasts FADE_FRAMES and starts in the first buffer after the cut:
// from there on the output is the new sound untouched.
TEST(TrackChangeFade, TheNewSoundIsWholeOnceTheFadeHasRun) {
    const std::vector<std::int16_t> after = tone(97.0, 0, BUFFER);
    const std::vector<std::int16_t> out = play(tone(440.0, 0, BUFFER), after, true);
    const auto new_part = out.begin() + 2 * BUFFER;
    EXPECT_NE(std::vector<std::int16_t>(new_part, new_part + 2),
              std::vector<std::int16_t>(after.begin(), after.begin() + 2));
    EXPECT_EQ(std::vector<std::int16_t>(new_part + 2 * FADE_FRAMES, out.end()),
              std::vector<std::int16_t>(after.begin() + 2 * FADE_FRAMES, after.end()));
}

// Without a cut the output passes untouched, and a fade that spans several
// small buffers runs on across them.
TEST(TrackChangeFade, OnlyACutIsTouchedEvenAcrossSmallBuffers) {
    TrackChangeFade fade(2, static_cast<int>(RATE));
    std::vector<std::int16_t> steady = tone(440.0, 0, BUFFER);
    const std::vector<std::int16_t> untouched = steady;
    fade.process(steady.data(), BUFFER);
    EXPECT_EQ(steady, untouched);

    fade.mark_change();
    std::vector<std::int16_t> silence(2 * 32, 0);
    int heard_frames = 0;
    for (int buffer = 0; buffer < 6; ++buffer) {
        std::vector<std::int16_t> small = silence;
        fade.process(small.data(), 32);
        for (std::size_t i = 0; i < small.size(); i += 2) heard_frames += small[i] != 0 ? 1 : 0;
    }
    EXPECT_GT(heard_frames, FADE_FRAMES / 2) << "the old tail fades over the small buffers";
    EXPECT_LE(heard_frames, FADE_FRAMES);
}

// The device may grant another channel count or frequency than the game asks
// for. The fade lasts 5 ms of the output it is given, and each channel fades
// from its own last sample: no channel takes another's sound, and none steps.
TEST(TrackChangeFade, EachChannelOfAnyOutputFadesFromItsOwnSound) {
    struct Case {
        int channels;
        int frequency;
        int fade_frames;
    };
    for (const Case& c : {Case{2, 22050, 110}, Case{1, 22050, 110}, Case{6, 48000, 240}, Case{2, 44100, 220}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.frequency) + " Hz");
        TrackChangeFade fade(c.channels, c.frequency);
        EXPECT_EQ(fade.channels(), c.channels);
        ASSERT_EQ(fade.fade_frames(), c.fade_frames);
        // Each channel holds a level of its own, then the music stops.
        auto level = [](int channel) { return 3000 * (channel + 1) * (channel % 2 == 0 ? 1 : -1); };
        std::vector<std::int16_t> before;
        for (int frame = 0; frame < BUFFER; ++frame) {
            for (int channel = 0; channel < c.channels; ++channel)
                before.push_back(static_cast<std::int16_t>(level(channel)));
        }
        fade.process(before.data(), BUFFER);
        fade.mark_change();
        std::vector<std::int16_t> after(before.size(), 0);
        fade.process(after.data(), BUFFER);
        for (int channel = 0; channel < c.channels; ++channel) {
            SCOPED_TRACE("channel " + std::to_string(channel));
            int last = level(channel);
            int largest_step = 0;
            for (int frame = 0; frame < BUFFER; ++frame) {
                const int now = after[static_cast<std::size_t>(frame * c.channels + channel)];
                EXPECT_LE(std::abs(now), std::abs(level(channel))) << "frame " << frame;
                EXPECT_GE(now * level(channel), 0) << "frame " << frame;
                largest_step = std::max(largest_step, std::abs(now - last));
                last = now;
            }
            EXPECT_EQ(after[static_cast<std::size_t>(c.fade_frames * c.channels + channel)], 0) << "faded out";
            EXPECT_NE(after[static_cast<std::size_t>(c.fade_frames * 9 / 10 * c.channels + channel)], 0)
                << "not cut short";
            // A raised cosine over the fade steps by at most about pi/2 of the level per fade length.
            EXPECT_LE(largest_step, std::abs(level(channel)) * 2 / c.fade_frames + 2);
        }
    }
}
