// The game's sound and music rules on the real form (headless host, no
// device): the mixer is rendered by hand in place of the audio thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "assets/asset_names.h"
#include "game/sprites.h"
#include "platform/audio/mixer.h"
#include "test_support.h"
#include "tiny_xm.h"

namespace grostan {
namespace {

// The sample rate is multiplied before dividing by 1000, so the integer frame count loses only the
// final remainder.
constexpr int kFrameAudio = Mixer::kSampleRate * 30 / 1000;  // one 30 ms frame of sound
// These three are the sounds that the technic stop silences, and they are the only ones written as
// looping.
const char* const kEngines[] = {"tank_move", "truc_move", "vert_move"};

// The required sounds, a second long each; the engine sounds loop.
void WriteSounds() {
    std::vector<WaveItem> sounds;
    for (const auto& name : assets::RequiredSoundNames()) {
        WaveItem w;
        w.name = name;
        w.samples.assign(44100, 1000);
        // A looping sound is restarted on a second play rather than stacked, which the first test
        // checks with tank_move.
        w.looping = std::find(std::begin(kEngines), std::end(kEngines), name) != std::end(kEngines);
        sounds.push_back(std::move(w));
    }
    // The file is written before every test, so each test loads the same collection however an
    // earlier test left things.
    WriteWaveFile(kMusicFile, sounds);
}

// A track of two orders, 80 ms each: it wraps every 160 ms.
void WriteTrack(const std::string& track) { tiny_xm::WriteModule(assets::MusicFile(track)); }

void RemoveTracks() {
    // The scratch track x is removed too, so a file left over from an earlier case cannot be
    // loaded by mistake.
    for (const char* track : {"1", "2", "3", "x"}) std::filesystem::remove(assets::MusicFile(track));
}

class AudioForm : public ::testing::Test {
protected:
    void SetUp() override {
        WriteSounds();
        form_.DXWaveList.LoadFromFile(kMusicFile);
    }

    // Renders what the audio thread would play during one frame; the loudest
    // value once what came before has left the limiter's look-ahead.
    int RenderFrame() {
        Mixer& mixer = form_.DXSound.GetMixer();
        // The buffer is interleaved stereo, so it holds two samples per frame.
        std::vector<int16_t> out(kFrameAudio * 2);
        mixer.Render(out.data(), kFrameAudio);
        int peak = 0;
        // The first LatencyFrames stereo pairs still carry sound from before the frame because of
        // the limiter's look-ahead, so the peak is taken only after them.
        for (size_t i = static_cast<size_t>(mixer.LatencyFrames()) * 2; i < out.size(); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(out[i])));
        return peak;
    }

    // Names come back as stored in the collection, with their case kept, for each sound that has
    // at least one copy playing.
    std::set<std::string> Sounding() {
        std::set<std::string> names;
        for (int i = 0; i < form_.DXWaveList.Count(); ++i)
            if (form_.DXWaveList.Item(i).Sounding() > 0) names.insert(form_.DXWaveList.Item(i).Name());
        return names;
    }

    TTerror* Enemy(int kind, TSprite* parent = nullptr) {
        // Without a parent the enemy hangs directly under the engine root, which is the only place
        // CountEnemiesOfKind counts.
        auto* enemy = NewSprite<TTerror>(parent ? parent : &form_.SpriteEngine);
        enemy->FKind = kind;
        return enemy;
    }

    test::HeadlessGame game_;
    TMainForm& form_ = game_.form;
};

// With sound on, an unknown name throws WaveNotFound. With sound off, PlaySound neither plays nor
// looks anything up, but StopSound still silences what is playing.
TEST_F(AudioForm, SoundSwitchGatesPlayingButNeverStopping) {
    try {
        form_.PlaySound("no_such_sound");
        FAIL() << "a missing sound must be an error";
    } catch (const WaveNotFound& e) {
        EXPECT_STREQ(e.what(), "Wave 'no_such_sound' not found");
    }

    form_.PlaySound("tank_move");
    RenderFrame();
    form_.PlaySound("tank_move");  // looping: restarted, not doubled
    for (int i = 0; i < 6; ++i) form_.PlaySound("1");
    EXPECT_EQ(form_.DXWaveList.Find("tank_move").Sounding(), 1);
    // Six plays give four copies, because the collection caps how many copies of one sound play at
    // once.
    EXPECT_EQ(form_.DXWaveList.Find("1").Sounding(), 4);  // the collection's copy limit

    form_.GameSoundClick();
    ASSERT_FALSE(form_.GameSound.Checked);
    form_.PlaySound("no_such_sound");  // not looked up at all
    form_.PlaySound("pause");
    // Pause is absent because it was asked for after the sound was switched off.
    EXPECT_EQ(Sounding(), (std::set<std::string>{"1", "tank_move"}));

    form_.StopSound("technic", 0);  // stopping works with the sound off
    EXPECT_EQ(Sounding(), std::set<std::string>{"1"});
    form_.StopSound("all", 0);
    EXPECT_TRUE(Sounding().empty());
    EXPECT_EQ(RenderFrame(), 0);
}

TEST_F(AudioForm, StopSoundStepsAndEngineCounting) {
    struct Case {
        const char* what;
        const char* name;
        int kind;
        std::vector<int> enemies;  // kinds directly under the engine root
        std::set<std::string> left;
    };
    const std::set<std::string> all = {"button_up", "tank_move", "truc_move", "vert_move", "1"};
    // In these cases an engine sound stops when exactly one vehicle of its kind is left, the one
    // asking, and not when none or two are left. Kinds 6 and 7 pool into one count.
    const Case cases[] = {
        {"all", "all", 0, {}, {}},
        {"button_up only", "button_up", 0, {}, {"tank_move", "truc_move", "vert_move", "1"}},
        {"technic: the three engines", "technic", 0, {5, 6, 8}, {"button_up", "1"}},
        {"kinds 6 and 7 count together", "truc_move", 6, {6, 7}, all},
        {"the last truck goes", "truc_move", 7, {7}, {"button_up", "tank_move", "vert_move", "1"}},
        {"two tanks: one still drives", "tank_move", 5, {5, 5}, all},
        {"other kinds do not count", "tank_move", 5, {5, 6, 7, 8, 1}, {"button_up", "truc_move", "vert_move", "1"}},
        {"no vehicle left: nothing stops", "vert_move", 8, {}, all},
        {"kind 0 is no count", "1", 0, {1}, all},
    };
    // Each case starts from silence and an empty engine, plays all five sounds, adds the enemies,
    // and then makes the single stop call.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form_.StopSound("all", 0);
        form_.SpriteEngine.Clear();
        for (const auto& name : all) form_.PlaySound(name);
        for (const int kind : c.enemies) Enemy(kind);
        form_.StopSound(c.name, c.kind);
        EXPECT_EQ(Sounding(), c.left);
    }
}

TEST_F(AudioForm, OnlyEnemiesDirectlyUnderTheRootCount) {
    TTerror* tank = Enemy(5);
    Enemy(5, tank);  // a child sprite is not a vehicle on the field
    EXPECT_EQ(form_.CountEnemiesOfKind(5), 1);
    Enemy(7);
    Enemy(6);
    EXPECT_EQ(form_.CountEnemiesOfKind(6), 2);
    EXPECT_EQ(form_.CountEnemiesOfKind(7), 2);
    EXPECT_EQ(form_.CountEnemiesOfKind(8), 0);

    // Kill leaves the sprite in the engine until SweepDead runs, so it is still counted in
    // between.
    tank->Kill();  // killed but not yet swept: still in the engine
    EXPECT_EQ(form_.CountEnemiesOfKind(5), 1);
    form_.SpriteEngine.SweepDead();
    EXPECT_EQ(form_.CountEnemiesOfKind(5), 0);
}

TEST_F(AudioForm, MissingTrackIsSilentAndTheNextPlayMusicTriesAgain) {
    // A SongHandle of 0 means no track is loaded.
    EXPECT_EQ(form_.Music.SongHandle, 0u) << "the splash screen found no track file";
    EXPECT_EQ(RenderFrame(), 0);

    WriteTrack("1");
    form_.PlayMusic("1");
    ASSERT_NE(form_.Music.SongHandle, 0u);
    EXPECT_GT(RenderFrame(), 0);

    form_.GameMusicClick();
    ASSERT_FALSE(form_.GameMusic.Checked);
    const FMOD::SongHandle playing = form_.Music.SongHandle;
    WriteTrack("2");
    form_.PlayMusic("2");  // music off: the loaded track plays on
    EXPECT_EQ(form_.Music.SongHandle, playing);
    EXPECT_GT(RenderFrame(), 0);

    // StopMusic unloads the track even while music is switched off.
    form_.StopMusic();
    EXPECT_EQ(form_.Music.SongHandle, 0u);
    EXPECT_EQ(RenderFrame(), 0);
    form_.StopMusic();  // nothing loaded: nothing to do
    EXPECT_EQ(form_.Music.SongHandle, 0u);
}

TEST_F(AudioForm, TrackEndReloadsTheCurrentScreensTrack) {
    struct Case {
        TGameScreen screen;
        const char* track;  // null: the track is not restarted
    };
    const Case cases[] = {
        {gsSplash, "1"},   {gsMainMenu, "1"},  {gsHelp, "1"},          {gsOptions, "1"},
        {gsHighScores, "1"}, {gsExitConfirm, "1"}, {gsGame, "2"},      {gsGameOver, "3"},
        {gsExitPromo, nullptr}, {gsAdvert, nullptr}, {gsNone, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        // The screen's track is written as the only file, so a reload that asks for any other
        // track finds nothing and leaves SongHandle at 0.
        RemoveTracks();
        WriteTrack("x");
        form_.PlayMusic("x");
        const FMOD::SongHandle first = form_.Music.SongHandle;
        ASSERT_NE(first, 0u);
        std::filesystem::remove(assets::MusicFile("x"));
        if (c.track) WriteTrack(c.track);  // the only file: a wrong track would load nothing
        form_.FScreen = c.screen;

        int reloadedAt = -1;
        int seenOrderOne = -1;
        for (int frame = 0; frame < 12 && reloadedAt < 0; ++frame) {  // 360 ms: two wraps
            RenderFrame();
            if (FMOD::SongGetOrder(first) == 1 && seenOrderOne < 0) seenOrderOne = frame;
            // A wrap counts only after order 1 has been seen and order 0 comes back; order 0 at
            // the very start does not count.
            const bool wrapped = seenOrderOne >= 0 && FMOD::SongGetOrder(first) == 0;
            form_.CheckMusic();
            // A new handle means CheckMusic reloaded the track, and it must do so only after a
            // wrap.
            if (form_.Music.SongHandle != first) {
                EXPECT_TRUE(wrapped) << "reloaded at frame " << frame << " before the track wrapped";
                reloadedAt = frame;
            }
        }
        ASSERT_GE(seenOrderOne, 0);
        if (c.track) {
            ASSERT_GE(reloadedAt, 0) << "not restarted";
            EXPECT_NE(form_.Music.SongHandle, 0u) << "the wrong track was asked for";
            // The new song starts with its order history reset to the first order.
            EXPECT_EQ(form_.Music.LastSongOrder, 0);
            EXPECT_GT(RenderFrame(), 0);
        } else {
            EXPECT_EQ(reloadedAt, -1);
            EXPECT_EQ(form_.Music.SongHandle, first);
        }
    }
    // The screen is put back so that the screen left by the last case does not leak into the
    // fixture's teardown.
    form_.FScreen = gsSplash;
}

TEST_F(AudioForm, FrameLoopRestartsTheTrackWhileFramesAreSuspended) {
    WriteTrack("1");
    form_.PlayMusic("1");
    const FMOD::SongHandle first = form_.Music.SongHandle;
    ASSERT_NE(first, 0u);
    form_.Shell.FramesSuspended = true;
    // Each frame is 30 ms of audio followed by 30 ms of the game loop. Twelve frames cover two
    // wraps of a 160 ms track, so the restart must happen even with frames suspended.
    for (int frame = 0; frame < 12 && form_.Music.SongHandle == first; ++frame) {
        RenderFrame();
        game_.Run(30);
    }
    EXPECT_NE(form_.Music.SongHandle, first);
    EXPECT_NE(form_.Music.SongHandle, 0u);
}

TEST_F(AudioForm, DisplaySwitchStopsEffectsButNotMusic) {
    WriteTrack("1");
    form_.PlayMusic("1");
    const FMOD::SongHandle song = form_.Music.SongHandle;
    form_.PlaySound("tank_move");
    form_.PlaySound("Level");
    // Level keeps its capital here because Sounding reports stored names, while lookup by
    // PlaySound ignores case.
    ASSERT_EQ(Sounding(), (std::set<std::string>{"Level", "tank_move"}));

    // Switching the display reloads the sound collection, so every effect stops while the loaded
    // song plays on.
    form_.GameFullScreenClick();
    ASSERT_TRUE(form_.GameFullScreen.Checked);
    EXPECT_TRUE(Sounding().empty());
    EXPECT_EQ(form_.Music.SongHandle, song);
    EXPECT_GT(RenderFrame(), 0);  // only the music is left to hear

    form_.PlaySound("Level");  // the reloaded collection plays
    EXPECT_EQ(Sounding(), std::set<std::string>{"Level"});
}

}  // namespace
}  // namespace grostan
