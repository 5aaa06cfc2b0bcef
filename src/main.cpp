// Гростан: opens the window and runs the game until it closes.

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>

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

}  // namespace

int main() {
    EnterGameFolder();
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
