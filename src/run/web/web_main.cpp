// Гростан in a web page. The stored user folder is loaded from the browser's
// storage first; then the browser drives the same message loop the desktop
// runs: each call does the steps that are due (events, timers, a frame) and
// gives the page back. When the game ends the page offers to play again.

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <exception>
#include <filesystem>
#include <memory>

#include "game/main_form.h"
#include "platform/web/web_host.h"
#include "run/web/held_host.h"
#include "platform/system/game_folders.h"
#include "platform/system/language.h"
#include "platform/text/text.h"

namespace {

namespace fs = std::filesystem;

// Where the page's files are: the data page.js loads beside the program, the
// user's files in the folder kept in IndexedDB.
constexpr const char* kDataFolder = "/game";
constexpr const char* kUserFolder = "/user";  // page.js mounts it

// Enough for a burst of input and the timers due with it; the rest waits for
// the next call, so the page never stalls in one.
constexpr int kMaxStepsPerCall = 64;

struct WebGame {
    std::unique_ptr<grostan::Host> window;
    grostan::HeldHost host;
    grostan::TApplication app;
    grostan::TMainForm form;

    explicit WebGame(std::unique_ptr<grostan::Host> w) : window(std::move(w)), host(*window), app(host), form(app, host) {}
};

// Lives as long as the page: a request in flight may still answer the form.
WebGame* game = nullptr;

void Ended() {
    emscripten_cancel_main_loop();
    EM_ASM({
        if (Module.grostanEnded) Module.grostanEnded();
    });
}

void Fail(const std::string& message) {
    std::fprintf(stderr, "grostan: %s\n", message.c_str());
    EM_ASM(
        {
            if (Module.grostanFailed) Module.grostanFailed(UTF8ToString($0));
        },
        message.c_str());
}

std::string JsonText(const std::string& utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

void RunDueSteps() {
    try {
        for (int i = 0; i < kMaxStepsPerCall && !game->app.Terminated() && !game->host.Holding(); ++i)
            if (!game->app.StepIfDue()) break;
    } catch (const std::exception& e) {
        Fail(e.what());
        emscripten_cancel_main_loop();
        return;
    }
    if (game->app.Terminated()) Ended();
}

}  // namespace

// What the page's tests read between frames: one line of JSON, or "{}"
// before the game has started.
extern "C" EMSCRIPTEN_KEEPALIVE const char* grostan_state() {
    static std::string line;
    if (!game) return "{}";
    const grostan::TMainForm& f = game->form;
    std::string scores;
    for (const auto& row : f.HighScores) scores += (scores.empty() ? "" : ",") + std::to_string(row.Score);
    const auto flag = [](bool b) { return b ? "true" : "false"; };
    line = "{\"screen\":" + std::to_string(static_cast<int>(f.FScreen)) + ",\"score\":" + std::to_string(f.FScore) +
           ",\"level\":" + std::to_string(f.FLevel) + ",\"lives\":" + std::to_string(f.FLives) +
           ",\"paused\":" + flag(f.GamePause.Checked) + ",\"intro\":" + flag(f.Play.LevelIntro) + ",\"exitAsked\":" + flag(f.GameMainExit.Checked) + ",\"music\":" + flag(f.GameMusic.Checked) +
           ",\"sound\":" + flag(f.GameSound.Checked) + ",\"naming\":" + flag(f.GameEnterName.Checked) + ",\"editing\":" + flag(f.GamegoEdit.Checked) +
           ",\"send\":" + flag(f.GameSendResult.Checked) + ",\"scores\":[" + scores + "]" +
           ",\"lowest\":" + std::to_string(f.HighScores.back().Score) +
           ",\"terminated\":" + flag(game->app.Terminated()) + "}";
    // The text of the field typed into on this screen, and the display mode.
    const std::string& field = f.FScreen == grostan::gsOptions ? f.Edit1.Text : f.Edit2.Text;
    line.pop_back();
    line += ",\"field\":" + JsonText(grostan::Cp1251ToUtf8(field)) + ",\"fullScreen\":" + flag(f.GameFullScreen.Checked) + "}";
    return line.c_str();
}

// Called by the page once the stored user folder has been loaded.
extern "C" EMSCRIPTEN_KEEPALIVE void grostan_start() {
    if (const std::string missing = grostan::MissingDataMessage(kDataFolder); !missing.empty()) return Fail(missing);
    std::error_code ec;
    fs::current_path(kUserFolder, ec);
    if (ec) return Fail("сохранённая папка игрока недоступна (" + ec.message() + ")");
    grostan::SetDataFolder(kDataFolder);
    try {
        game = new WebGame(grostan::CreateWebHost());
        game->form.ThisRun.InterfaceLanguage = grostan::SystemLanguage();  // ?lang=, then the browser's
        game->form.Create();
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    EM_ASM({
        if (Module.grostanStarted) Module.grostanStarted();
    });
    // Timed by the page's timer, not its animation frames: the game ticks every
    // 30 ms, which a 60 Hz display's frames would round up to 33 ms.
    emscripten_set_main_loop(RunDueSteps, 0, 0);
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 4);
}

int main() {
    // The stored user folder was read while the program came (page.js). The
    // game's files and its font may still be arriving: the game starts once
    // page.js has them in memory.
    EM_ASM({
        Module.grostanLoadData().then(function() { Module._grostan_start(); },
                                      function(err) { Module.grostanFailed("файлы игры не загрузились (" + err.message + ")"); });
    });
    return 0;
}
