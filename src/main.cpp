// Гростан: opens the window and runs the game until it closes.

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "game/game_session.h"
#include "game/main_form.h"
#include "platform/data_file.h"
#include "platform/sdl/sdl_host.h"

namespace {

// The game reads "Data/" and "Music/" and writes "Config.cfg" relative to the
// working folder; started from elsewhere, it moves to its own folder.
void EnterGameFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(grostan::kGraphicFile, ec)) return;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && fs::exists(exe.parent_path() / grostan::kGraphicFile, ec)) fs::current_path(exe.parent_path(), ec);
}

bool ParseCount(const char* text, uint32_t& value) {
    const char* end = text + std::strlen(text);
    const auto [at, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && at == end && end != text;
}

// The options of recorded, replayed and unattended games; false after
// printing what is wrong.
bool ParseSessionOptions(int argc, char** argv, grostan::SessionOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        uint32_t number = 0;
        if (arg == "--headless") {
            options.headless = true;
        } else if ((arg == "--record" || arg == "--replay") && hasValue) {
            (arg == "--record" ? options.record : options.replay) = argv[++i];
        } else if ((arg == "--bot" || arg == "--frames") && hasValue && ParseCount(argv[i + 1], number)) {
            (arg == "--bot" ? options.botSeed : options.frames) = number;
            ++i;
        } else {
            std::fprintf(stderr, "grostan: unknown option or missing value: %s\n", arg.c_str());
            std::fprintf(stderr,
                         "usage: grostan [--record FILE] | [--headless] --replay FILE | "
                         "--headless --bot SEED --frames N [--record FILE]\n");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    grostan::SessionOptions options;
    if (!ParseSessionOptions(argc, argv, options)) return 2;
    // Named from where the player stands, before the game moves to its own folder.
    for (auto* file : {&options.record, &options.replay})
        if (*file) *file = std::filesystem::absolute(**file);
    EnterGameFolder();
    if (!options.Plain()) return grostan::RunSession(options, grostan::CreateSdlHost, std::cout, std::cerr);
    std::unique_ptr<grostan::Host> host;
    try {
        host = grostan::CreateSdlHost();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "grostan: %s\n", e.what());
        return 1;
    }
    grostan::TApplication app(*host);
    app.Title = grostan::kCaption;
    try {
        grostan::TMainForm form(app, *host);
        form.Create();
        app.Run();
    } catch (const std::exception& e) {
        // A missing or damaged collection, or anything else that stops the game.
        std::fprintf(stderr, "grostan: %s\n", e.what());
        host->ShowFatalError(e.what());
        return 1;
    }
    return 0;
}
