// The built music tracks, played through by libxmp the way the game plays
// them: each must last a sensible time, wrap to order 0 at its end (the
// game's cue to restart it), never clip and never fall silent.

#include <gtest/gtest.h>
#include <xmp.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/asset_names.h"
#include "assets/sound_levels.h"
#include "platform/audio/loudness.h"

namespace {

struct Playthrough {
    bool loaded = false;
    int estimatedMs = 0;
    int maxPosition = 0;
    bool wrappedToZero = false;
    std::vector<int16_t> audio;  // stereo, 44.1 kHz
};

Playthrough PlayOnce(const std::string& file) {
    Playthrough p;
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module(ctx, file.c_str()) == 0 && xmp_start_player(ctx, 44100, 0) == 0) {
        p.loaded = true;
        xmp_frame_info fi{};
        int lastPosition = 0;
        // Ten minutes of frames at most: a track that never wraps fails below.
        for (int frame = 0; frame < 10 * 60 * 50 && xmp_play_frame(ctx) == 0; ++frame) {
            xmp_get_frame_info(ctx, &fi);
            if (fi.loop_count > 0) {
                p.wrappedToZero = fi.pos == 0 && lastPosition > 0;
                break;
            }
            p.estimatedMs = fi.total_time;
            lastPosition = fi.pos;
            p.maxPosition = std::max(p.maxPosition, fi.pos);
            const auto* samples = static_cast<const int16_t*>(fi.buffer);
            p.audio.insert(p.audio.end(), samples, samples + fi.buffer_size / 2);
        }
        xmp_end_player(ctx);
        xmp_release_module(ctx);
    }
    xmp_free_context(ctx);
    return p;
}

double RmsDb(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return 20.0 * std::log10(std::sqrt(sum / static_cast<double>(std::max<size_t>(1, to - from))) / 32768.0 + 1e-12);
}

TEST(MusicTracks, EachPlaysThirtyToNinetySecondsAndWrapsToOrderZero) {
    for (const char* track : {"1", "2", "3"}) {
        const std::string file = std::string(GAME_DIR) + "/" + grostan::assets::MusicFile(track);
        SCOPED_TRACE(file);
        // Small files: short samples, packed patterns.
        ASSERT_TRUE(std::filesystem::is_regular_file(file));
        EXPECT_LT(std::filesystem::file_size(file), 300u * 1024u);

        const Playthrough p = PlayOnce(file);
        ASSERT_TRUE(p.loaded);
        EXPECT_TRUE(p.wrappedToZero) << "the song must end by wrapping to order 0";
        EXPECT_GT(p.maxPosition, 0);
        const double seconds = static_cast<double>(p.audio.size()) / 2.0 / 44100.0;
        EXPECT_GE(seconds, 30.0);
        EXPECT_LE(seconds, 90.0);
        EXPECT_NEAR(p.estimatedMs / 1000.0, seconds, 0.5);

        int peak = 0;
        size_t railed = 0;
        for (const int16_t v : p.audio) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            if (v >= 32767 || v <= -32767) ++railed;
        }
        EXPECT_EQ(railed, 0u) << "the mix clips";
        EXPECT_GT(peak, 32768 / 4) << "the mix is too quiet";

        const double overall = RmsDb(p.audio, 0, p.audio.size());
        EXPECT_GT(overall, -24.0);
        EXPECT_LT(overall, -8.0);
        // No stretch of four seconds drops out.
        const size_t window = 4 * 44100 * 2;
        for (size_t at = 0; at + window <= p.audio.size(); at += window)
            EXPECT_GT(RmsDb(p.audio, at, at + window), -36.0) << "near-silence at " << at / 2 / 44100 << " s";
    }
}

// The player must hear the effects over the music: each track sits a few dB
// under an effect, which the mixer sends to both channels.
TEST(MusicTracks, SitAFewDbUnderTheEffects) {
    const double effectInBothChannels = grostan::assets::kEffectLoudnessLufs + 3.01;
    for (const char* track : {"1", "2", "3"}) {
        const std::string file = std::string(GAME_DIR) + "/" + grostan::assets::MusicFile(track);
        SCOPED_TRACE(file);
        const Playthrough p = PlayOnce(file);
        ASSERT_TRUE(p.loaded);
        grostan::LoudnessMeter meter(44100, 2);
        meter.Add(p.audio.data(), p.audio.size() / 2);
        const double under = effectInBothChannels - meter.IntegratedLufs();
        EXPECT_GE(under, 2.0);
        EXPECT_LE(under, 8.0);
    }
}

}  // namespace
