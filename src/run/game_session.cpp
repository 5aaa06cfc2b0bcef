/*
 * Runs every session other than plain play: a live game (in the window or headless, optionally
 * recorded, optionally played by the bot) or the replay of a saved recording. Hosts are stacked as
 * wrappers: the window, or a headless host under a SignalledHost, then a RecordingHost or
 * ReplayHost over that, and Game builds the application and form on the outermost one. Each run
 * steps the application through Loop until it terminates, reaches the frame limit or meets a stop
 * condition, then prints SummaryLine. A recording is saved after the summary, so it carries that
 * line as its end line; a full replay compares its own summary against it.
 */
#include "run/game_session.h"

#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "game/main_form.h"
#include "platform/headless/headless_host.h"
#include "platform/recording/recording_host.h"
#include "platform/recording/replay_host.h"
#include "platform/system/temporary_folder.h"
#include "run/bot_player.h"
#include "run/game_digest.h"
#include "run/signalled_host.h"

namespace grostan {

namespace {

// Counts frame ticks when nothing records them.
class FrameCounter : public StepObserver {
public:
    void OnInput(const HostEvent&) override {}
    void OnTimer() override {}
    // Only frame ticks are counted; input and timer steps leave the count as it is.
    void OnFrame() override { ++frames; }
    uint32_t frames = 0;
};

// Gives nullopt when the path is not a regular file or cannot be opened; otherwise the raw bytes,
// read in binary so the text stays byte for byte.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One game on a host: the application, the form, and whatever watches the steps.
struct Game {
    // Members initialise in declaration order: host is bound first, then app is built over it,
    // then form over both.
    Host& host;
    TApplication app{host};
    TMainForm form{app, host};
    // Set in the constructor, so it already holds when the caller later runs form.Create().
    explicit Game(Host& h) : host(h) { form.ThisRun.Offline = true; }
};

// Exit status 1, after the message on err.
int Fail(std::ostream& err, const std::string& message) {
    err << "grostan: " << message << '\n';
    return 1;
}

// Steps the loop until it ends, the frame count is reached, or `stop` says so.
// `afterFrame` runs once after every frame tick.
void Loop(TApplication& app, const std::function<uint32_t()>& frames, std::optional<uint32_t> limit,
          const std::function<bool()>& stop = {}, const std::function<void()>& afterFrame = {}) {
    // Starts from the current count, so a frame ticked before Loop began never triggers
    // afterFrame.
    uint32_t seen = frames();
    // The limit is checked before each step: with limit 500 the loop stops at the first check
    // where frames() is 500 or more.
    while (!app.Terminated() && !(limit && frames() >= *limit) && !(stop && stop())) {
        app.Step();
        // A step that ticks no frame (input, timer) leaves the count unchanged and skips
        // afterFrame.
        if (afterFrame && frames() != seen) {
            seen = frames();
            afterFrame();
        }
    }
}

// Returns 0 and writes nothing unless --record was given and a recorder exists; a failed save
// becomes status 1.
int SaveIfAsked(const SessionOptions& options, const RecordingHost* recorder, uint32_t seed,
                const std::optional<std::string>& settings, const std::string& summary, std::ostream& err) {
    if (!options.record || !recorder) return 0;
    Recording r = recorder->Steps();
    r.seed = seed;
    r.settings = settings;
    r.endLine = summary;
    try {
        SaveRecording(*options.record, r);
    } catch (const RecordingError& e) {
        return Fail(err, e.what());
    }
    return 0;
}

// Recorded play in the window, the bot, or an idle headless game.
int RunLive(const SessionOptions& options, const WindowFactory& openWindow, std::ostream& out, std::ostream& err) {
    // Without --bot the seed is 0; LateHost is given 1000 + seed % 1000000 and the seed, e.g. seed
    // 1234567 gives 235567, no bot gives 1000.
    const uint32_t seed = options.botSeed.value_or(0);
    std::unique_ptr<Host> window;
    std::unique_ptr<LateHost> headless;
    if (options.headless) {
        headless = std::make_unique<LateHost>(1000 + seed % 1000000, seed);
    } else {
        window = openWindow();
    }
    std::unique_ptr<SignalledHost> signalled;
    // Only the headless host is wrapped for signals.
    if (headless) signalled = std::make_unique<SignalledHost>(*headless);
    // The cast gives both branches one type, Host&.
    Host& base = headless ? static_cast<Host&>(*signalled) : *window;
    std::unique_ptr<RecordingHost> recorder;
    if (options.record) recorder = std::make_unique<RecordingHost>(base);
    Game game(recorder ? static_cast<Host&>(*recorder) : base);
    FrameCounter counter;
    // The same object observes the steps and supplies the count through the frames lambda, so Loop
    // and the summary see one counter.
    if (recorder)
        game.app.SetObserver(recorder.get());
    else
        game.app.SetObserver(&counter);
    const auto frames = [&] { return recorder ? recorder->Frames() : counter.frames; };

    // Read before Create, so the recording keeps the file as the game started from it, not as this
    // run leaves it.
    const std::optional<std::string> settings = ReadWholeFile(game.form.ThisRun.SettingsFile);
    game.form.ThisRun.InterfaceLanguage = options.language;
    game.form.Create();
    // Taken right after Create and before any step; a replay checks its own seed against this
    // value.
    const uint32_t startSeed = game.form.Rand.RandSeed;
    if (options.botSeed) {
        // Safe to dereference: CheckSessionOptions makes --bot require --headless and --frames.
        BotPlayer bot(game.form, *headless, *options.botSeed);
        Loop(game.app, frames, options.frames, {}, [&] { bot.Frame(); });
    } else {
        Loop(game.app, frames, options.frames);
    }
    const std::string summary = SummaryLine(game.form, frames());
    out << summary << std::endl;
    return SaveIfAsked(options, recorder.get(), startSeed, settings, summary, err);
}

int RunReplay(const SessionOptions& options, const WindowFactory& openWindow, std::ostream& out, std::ostream& err) {
    Recording recording;
    try {
        recording = LoadRecording(*options.replay);
    } catch (const RecordingError& e) {
        return Fail(err, e.what());
    }
    // The replay starts from the recorded settings and writes them in a
    // folder of its own, never over the player's file.
    const TemporaryFolder scratch("grostan-replay-");
    // An empty path means the folder could not be made.
    if (scratch.Path().empty()) return Fail(err, "cannot make a folder for the replay's settings");
    const std::filesystem::path settings = scratch.Path() / kSettingsFile;
    // Without recorded settings no file is written, and the game is pointed at a missing file in
    // the scratch folder.
    if (recording.settings) {
        std::ofstream file(settings, std::ios::binary);
        file << *recording.settings;
        // Checked after the write, so a failed write ends the run instead of replaying from
        // partial settings.
        if (!file) return Fail(err, "cannot write the replay's settings");
    }

    std::unique_ptr<Host> window;
    std::unique_ptr<HeadlessHost> headless;
    std::unique_ptr<SignalledHost> signalled;
    if (options.headless) {
        headless = std::make_unique<HeadlessHost>();
        signalled = std::make_unique<SignalledHost>(*headless);
    } else {
        window = openWindow();
    }
    ReplayHost replay(signalled ? static_cast<Host&>(*signalled) : *window, recording, !options.headless);
    Game game(replay);
    game.app.SetObserver(&replay);
    // Must precede Create, which reads the settings.
    game.form.ThisRun.SettingsFile = settings;
    game.form.ThisRun.InterfaceLanguage = options.language;
    game.form.Create();
    // The first check after start: a different generator seed means the steps cannot be expected
    // to play out as recorded.
    if (game.form.Rand.RandSeed != recording.seed)
        return Fail(err, "the game starts differently from the recorded one (generator seed " +
                             std::to_string(game.form.Rand.RandSeed) + ", recorded " + std::to_string(recording.seed) +
                             ")");
    // Stops when the recording is used up, fails, or the viewer ends it, besides termination and
    // --frames.
    Loop(game.app, [&] { return replay.Frames(); }, options.frames,
         [&] { return replay.Finished() || replay.Failed() || replay.StoppedByViewer(); });
    // Failure is reported before any summary is printed.
    if (replay.Failed()) return Fail(err, replay.Failure());

    const std::string summary = SummaryLine(game.form, replay.Frames());
    out << summary << std::endl;
    // Only a full replay with no --frames cut is compared, and only with a recording that holds an
    // end line.
    const bool whole = replay.Finished() && !options.frames;
    if (whole && !recording.endLine.empty() && recording.endLine != summary)
        return Fail(err, "the replay ends in another state than the recorded game:\n  recorded " + recording.endLine +
                             "\n  replayed " + summary);
    return 0;
}

}  // namespace

// The first rule broken decides the message: --bot with neither --headless nor --frames reports
// "--bot needs --headless".
std::string CheckSessionOptions(const SessionOptions& o) {
    if (o.replay && o.record) return "--record and --replay do not go together";
    if (o.replay && o.botSeed) return "--bot and --replay do not go together";
    if (o.botSeed && !o.headless) return "--bot needs --headless";
    if (o.botSeed && !o.frames) return "--bot needs --frames N";
    if (o.headless && !o.replay && !o.frames) return "--headless needs --replay FILE or --frames N";
    if (o.frames && *o.frames == 0) return "--frames needs a number above 0";
    // The replay could not know: the display changes during play with Alt+Enter, which is recorded.
    if (o.displayChoice && (o.record || o.replay || o.botSeed || o.headless))
        return "--fullscreen and --window do not go with --record, --replay, --bot or --headless";
    return {};
}

int RunSession(const SessionOptions& options, const WindowFactory& openWindow, std::ostream& out, std::ostream& err) {
    // Status 2 for a bad combination, before any host is opened.
    if (const std::string wrong = CheckSessionOptions(options); !wrong.empty()) {
        err << "grostan: " << wrong << '\n';
        return 2;
    }
    try {
        return options.replay ? RunReplay(options, openWindow, out, err) : RunLive(options, openWindow, out, err);
    } catch (const std::exception& e) {
        // A missing or damaged collection, no window, or anything else that stops the game.
        return Fail(err, e.what());
    }
}

}  // namespace grostan
