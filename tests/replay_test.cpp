// Recorded games replay to the very state they ended in: bot games of
// several seeds, a game whose window was minimized, and the stored
// recordings that pin the game's rules. A replay that goes another way says
// so and fails, and a replay never touches the player's own files.
//
// The stored recordings (tests/recordings/) change only on purpose: when a
// rule of the game was changed deliberately, rebuild and run
//   GROSTAN_UPDATE_RECORDINGS=1 build/tests/grostan-tests --gtest_filter='StoredRecordings.*'
// then commit the rewritten files with the rule change.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "codec/codec.h"
#include "run/game_digest.h"
#include "run/game_session.h"
#include "platform/recording/recording_host.h"
#include "platform/recording/replay_host.h"
#include "test_support.h"

namespace grostan {
namespace {

namespace fs = std::filesystem;

// Binary mode writes the bytes unchanged. The temporary stream closes at the end of the statement,
// so the file is complete before the next replay reads it.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Exit status of one session, plus everything it printed to standard output and standard error.
struct Outcome {
    int status;
    std::string out, err;
};

Outcome RunWith(const SessionOptions& options) {
    std::ostringstream out, err;
    // The host factory hands back a null pointer. Output and errors go into string streams instead
    // of the console.
    const int status = RunSession(options, [] { return std::unique_ptr<Host>(); }, out, err);
    return {status, out.str(), err.str()};
}

// A headless game played by the bot with the given seed. It stops after `frames` frames and is
// recorded to `record`.
Outcome BotGame(uint32_t seed, uint32_t frames, const fs::path& record) {
    SessionOptions o;
    o.headless = true;
    o.botSeed = seed;
    o.frames = frames;
    o.record = record;
    return RunWith(o);
}

// A headless replay of a recording file, with no bot and no frame limit.
Outcome Replay(const fs::path& file) {
    SessionOptions o;
    o.headless = true;
    o.replay = file;
    return RunWith(o);
}

// Finds the first "name=" and reads the integer after it, or returns -1 if it is absent. For
// example, "frames=4000 score=12" with "score" gives 12. The match is a plain substring search.
int Field(const std::string& line, const std::string& name) {
    const size_t at = line.find(name + "=");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + name.size() + 1);
}

TEST(BotGames, EachSeedReplaysToItsSummaryLine) {
    test::GameFolder folder;
    int scored = 0;
    // For each seed, the game must run all 4000 frames and its replay must print the same summary
    // line. At least three of the four seeds must end with a score.
    for (const uint32_t seed : {1u, 7u, 42u, 2024u}) {
        const fs::path file = folder.Path() / ("bot" + std::to_string(seed) + ".rec");
        const Outcome played = BotGame(seed, 4000, file);
        ASSERT_EQ(played.status, 0) << played.err;
        EXPECT_EQ(Field(played.out, "frames"), 4000) << played.out;
        if (Field(played.out, "score") > 0) ++scored;
        const Outcome replayed = Replay(file);
        EXPECT_EQ(replayed.status, 0) << "seed " << seed << ": " << replayed.err;
        EXPECT_EQ(replayed.out, played.out) << "seed " << seed;
    }
    EXPECT_GE(scored, 3) << "the bot hardly plays";
}

TEST(BotGames, TheBotLosesTypesItsNameIntoTheTableAndPlaysOn) {
    test::GameFolder folder;
    // Seed 3 for 12000 frames, the same game as the long stored recording.
    const Outcome played = BotGame(3, 12000, folder.Path() / "long.rec");
    ASSERT_EQ(played.status, 0) << played.err;
    // Its name went into the player's own settings file, as in a normal game.
    const std::string config = test::ReadFileText(folder.Path() / kSettingsFile);
    std::istringstream lines(config);
    int botRows = 0;
    for (std::string line; std::getline(lines, line);) {
        // Strips the CR that CR LF line endings leave after getline.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // `rfind(prefix, 0) == 0` is a prefix test. It counts decoded settings lines that start
        // with these three bytes, which the failure message treats as the bot's entry.
        if (DecodeText(line).rfind("\xE1\xEE\xF2", 0) == 0) ++botRows;
    }
    EXPECT_GE(botRows, 1) << "no name of the bot in the high-score table";
    const std::string recording = test::ReadFileText(folder.Path() / "long.rec");
    // Key steps show that the bot used the keyboard during the game.
    EXPECT_NE(recording.find("\nkey "), std::string::npos) << "no pause, question or name entry";
    EXPECT_EQ(Replay(folder.Path() / "long.rec").out, played.out);
}

TEST(Replays, StartFromTheRecordedSettingsAndLeaveThePlayersFileAlone) {
    test::GameFolder folder;
    // Sound off and a name of our own: the recorded game starts from these.
    {
        HeadlessHost host;
        TApplication app(host);
        TMainForm form(app, host);
        form.Create();
        form.GameSound.Checked = false;
        form.Edit2.Text = "\xE8\xE2\xE0\xED";
        form.WriteConfig();
    }
    // The settings bytes on disk when recording begins, which the recording must carry (checked
    // last).
    const std::string recorded = test::ReadFileText(folder.Path() / kSettingsFile);
    const Outcome played = BotGame(11, 1500, folder.Path() / "game.rec");
    ASSERT_EQ(played.status, 0) << played.err;

    // Text that is not a settings file at all. The replay must still print the recorded summary
    // and must leave these bytes as they are.
    const std::string players = "the player's own file, whatever it holds";
    WriteFile(folder.Path() / kSettingsFile, players);
    const Outcome replayed = Replay(folder.Path() / "game.rec");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);
    EXPECT_EQ(test::ReadFileText(folder.Path() / kSettingsFile), players);
    // The recording holds the settings that were on disk when it was made, not whatever the file
    // holds now.
    EXPECT_EQ(LoadRecording(folder.Path() / "game.rec").settings, recorded);
}

// One recording, changed in one place each time.
TEST(Replays, ARecordingThatNoLongerFitsTheGameFailsWithAMessage) {
    test::GameFolder folder;
    const fs::path file = folder.Path() / "game.rec";
    // Seed 5 for 2500 frames gives a recording that the cases below each change in one place.
    ASSERT_EQ(BotGame(5, 2500, file).status, 0);
    const std::string original = test::ReadFileText(file);

    // Replaces only the first occurrence. If the pattern is absent, the failure is reported and
    // the text is returned unchanged.
    const auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = original;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    // The first pointer move of the game sent to the corner: menu clicks go
    // where the pointer last moved, so the click on the start button misses.
    const auto firstMoveToTheCorner = [&] {
        const size_t at = original.find("\nmove ") + 1;
        const size_t end = original.find('\n', at);
        std::istringstream words(original.substr(at, end - at));
        std::string kind, frame, time;
        words >> kind >> frame >> time;
        return original.substr(0, at) + "move " + frame + " " + time + " 1 1 -" + original.substr(end);
    };
    // Drops the whole first line that starts with `prefix`. at + 1 is where that line starts, and
    // the cut resumes just after its newline.
    const auto withoutFirst = [&](const std::string& prefix) {
        const size_t at = original.find("\n" + prefix);
        EXPECT_NE(at, std::string::npos) << prefix;
        return original.substr(0, at + 1) + original.substr(original.find('\n', at + 1) + 1);
    };
    // The first digit of the recorded end state. The first case flips it between '0' and '1', so
    // the state differs by a single digit.
    const size_t hashAt = original.find("state=") + 6;
    // "seed " becomes "seed 9", so a seed of 5 reads as 95. The empty message of the last case is
    // found in any text, so that case checks only the status.
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"another end state", original.substr(0, hashAt) + (original[hashAt] == '0' ? "1" : "0") + original.substr(hashAt + 1),
         "the replay ends in another state than the recorded game"},
        {"a window timer less", withoutFirst("timer"), "the replay went another way"},
        {"another generator seed", replace("seed ", "seed 9"), "the game starts differently from the recorded one"},
        {"the first move elsewhere", firstMoveToTheCorner(), ""},
    };
    // Every case overwrites the same file and must end with status 1 and its message on standard
    // error.
    for (const auto& c : cases) {
        WriteFile(file, c.text);
        const Outcome o = Replay(file);
        EXPECT_EQ(o.status, 1) << c.what << ": " << o.out;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.what << ": " << o.err;
    }
}

// A missing file, a version the game cannot read and plain text: each must end with status 1 and
// an empty standard output.
TEST(Replays, ABadFileEndsWithAMessageAndStatusOne) {
    test::GameFolder folder;
    WriteFile(folder.Path() / "new.rec", "grostan-recording 7\n");
    WriteFile(folder.Path() / "text.rec", "just text\n");
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"absent.rec", "no such recording file"},
        {"new.rec", "version 7 is not supported"},
        {"text.rec", "not a game recording"},
    };
    for (const auto& c : cases) {
        const Outcome o = Replay(folder.Path() / c.file);
        EXPECT_EQ(o.status, 1) << c.file;
        EXPECT_TRUE(o.out.empty()) << c.file;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.file << ": " << o.err;
    }
}

TEST(Sessions, OptionsThatDoNotGoTogetherAreRefusedBeforeAnythingRuns) {
    // Starts from default options and applies one change. The comma operator inside the lambdas
    // chains several assignments into a single statement.
    const auto with = [](auto change) {
        SessionOptions o;
        change(o);
        return o;
    };
    const struct {
        SessionOptions options;
        const char* message;
    } cases[] = {
        {with([](auto& o) { o.record = "a", o.replay = "b"; }), "--record and --replay do not go together"},
        {with([](auto& o) { o.replay = "b", o.botSeed = 1, o.headless = true, o.frames = 5; }), "--bot and --replay do not go together"},
        {with([](auto& o) { o.botSeed = 1, o.frames = 5; }), "--bot needs --headless"},
        {with([](auto& o) { o.botSeed = 1, o.headless = true; }), "--bot needs --frames N"},
        {with([](auto& o) { o.headless = true; }), "--headless needs --replay FILE or --frames N"},
        {with([](auto& o) { o.headless = true, o.frames = 0; }), "--frames needs a number above 0"},
        {with([](auto& o) { o.record = "a", o.displayChoice = true; }),
         "--fullscreen and --window do not go with --record, --replay, --bot or --headless"},
    };
    // The check must return exactly the message, and a session run with the same options must exit
    // with status 2 and print it.
    for (const auto& c : cases) {
        EXPECT_EQ(CheckSessionOptions(c.options), c.message);
        const Outcome o = RunWith(c.options);
        EXPECT_EQ(o.status, 2) << c.message;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
    // Replaying alone, recording alone, and a headless bot that records must all pass the check
    // with an empty message.
    for (const auto& fine : {with([](auto& o) { o.replay = "b"; }), with([](auto& o) { o.record = "a"; }),
                             with([](auto& o) { o.headless = true, o.botSeed = 1, o.frames = 9, o.record = "a"; })})
        EXPECT_EQ(CheckSessionOptions(fine), "");
}

// The game asks the host about the window's state when it loses activation:
// minimized during play it stops its frames. A replay has no window to ask,
// so the recorded answer must carry it.
TEST(Replays, TheWindowStateTheGameAskedForIsReplayed) {
    test::GameFolder folder;
    HeadlessHost inner;
    // The game talks only to the recorder, which wraps the headless host that actually receives
    // the posted events.
    RecordingHost recorder(inner);
    Recording recording;
    std::string recordedLine;
    {
        TApplication app(recorder);
        TMainForm form(app, recorder);
        form.ThisRun.Offline = true;
        app.SetObserver(&recorder);
        form.Create();
        // Queues an event on the inner host, to be delivered at clock time `at`.
        const auto post = [&](HostEvent::Type type, uint64_t at, int x = 0, int y = 0) {
            HostEvent e;
            e.type = type;
            e.x = x;
            e.y = y;
            inner.Post(e, at);
        };
        // A move, press and release at one point, 10 ms apart. The assert after RunUntil requires
        // that by 20000 the click has put the game into a level.
        post(HostEvent::Type::MouseMove, 12000, 396, 57);
        post(HostEvent::Type::MouseDown, 12010, 396, 57);
        post(HostEvent::Type::MouseUp, 12020, 396, 57);
        app.RunUntil(20000);  // into the first level
        ASSERT_EQ(form.FScreen, gsGame);
        // The placement is set to minimized before the deactivation, so the window-state question
        // the game asks then gets that answer.
        inner.placement.state = TWindowState::wsMinimized;
        post(HostEvent::Type::Deactivate, 20000);
        app.RunUntil(25000);
        EXPECT_TRUE(form.Shell.FramesSuspended);
        // Steps and summary are taken inside the scope, while the form is still alive.
        recording = recorder.Steps();
        recordedLine = SummaryLine(form, recorder.Frames());
    }
    size_t windowAnswers = 0;
    for (const RecordedStep& s : recording.steps)
        if (s.kind == RecordedStep::Kind::Window && s.windowState == TWindowState::wsMinimized) ++windowAnswers;
    // Exactly one window answer must have recorded the minimized state.
    EXPECT_EQ(windowAnswers, 1u);

    // Replays through a fresh headless host. It steps until the replay finishes or fails, and
    // returns either the failure text or the summary line.
    const auto replay = [&](const Recording& r) {
        HeadlessHost base;
        ReplayHost host(base, r, false);
        TApplication app(host);
        TMainForm form(app, host);
        form.ThisRun.Offline = true;
        app.SetObserver(&host);
        form.Create();
        while (!host.Finished() && !host.Failed()) app.Step();
        return host.Failed() ? host.Failure() : SummaryLine(form, host.Frames());
    };
    EXPECT_EQ(replay(recording), recordedLine);
    // Without the answer the replayed game keeps running while "minimized".
    Recording withoutAnswers = recording;
    // Removing every window answer must change the result, whether as a failure or as a different
    // summary.
    std::erase_if(withoutAnswers.steps, [](const RecordedStep& s) { return s.kind == RecordedStep::Kind::Window; });
    EXPECT_NE(replay(withoutAnswers), recordedLine);
}

// Games recorded once and kept with the tests: a change to any rule they
// pass through shows up here as a changed end state.
struct StoredGame {
    // File name inside RECORDINGS_DIR, plus the seed and frame count used to rebuild that file.
    const char* file;
    uint32_t seed;
    uint32_t frames;
};
constexpr StoredGame kStoredGames[] = {
    {"bot-seed-1.rec", 1, 6000},
    {"bot-seed-3-long.rec", 3, 12000},
    {"bot-seed-77.rec", 77, 6000},
};

TEST(StoredRecordings, ReplayToTheirPinnedEndStates) {
    const fs::path dir = RECORDINGS_DIR;
    // With the variable set, every stored file is rebuilt and the replay is skipped. Without it,
    // every file must replay with status 0.
    const bool update = std::getenv("GROSTAN_UPDATE_RECORDINGS") != nullptr;
    for (const StoredGame& game : kStoredGames) {
        // The folder lives for one iteration, so each game starts with no settings file.
        test::GameFolder folder;  // a fresh player each time: no settings file
        if (update) {
            const Outcome o = BotGame(game.seed, game.frames, dir / game.file);
            ASSERT_EQ(o.status, 0) << o.err;
            std::printf("rewrote %s: %s", game.file, o.out.c_str());
            continue;
        }
        const Outcome o = Replay(dir / game.file);
        EXPECT_EQ(o.status, 0) << game.file << ": " << o.err
                               << "\nIf a rule of the game was changed on purpose, rewrite the stored recordings:\n"
                                  "  GROSTAN_UPDATE_RECORDINGS=1 build/tests/grostan-tests "
                                  "--gtest_filter='StoredRecordings.*'\nand commit tests/recordings/ with the change.";
    }
}

}  // namespace
}  // namespace grostan
