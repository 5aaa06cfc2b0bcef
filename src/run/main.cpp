// Гростан: reads the command line, settles the data and user folders, opens
// the window and runs the game until it closes.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assets/window_icon.h"
#include "game/main_form.h"
#include "platform/sdl/sdl_host.h"
#include "platform/system/desktop.h"
#include "platform/system/game_folders.h"
#include "platform/system/instance_lock.h"
#include "platform/system/language.h"
#include "platform/text/text.h"
#include "run/command_line.h"
#include "run/game_session.h"

namespace {

namespace fs = std::filesystem;

// Headless runs answer on the terminal only: no dialog may wait for a click.
// The box may say it in the player's words; the terminal line names the options.
void Complain(const std::string& message) { grostan::WriteToTerminal(stderr, "grostan: " + message + "\n"); }

int Fail(const std::string& message, bool dialog = true, const std::string& forThePlayer = {},
         const std::string& title = {}) {
    Complain(message);
    if (dialog) grostan::ShowStartupError(forThePlayer.empty() ? message : forThePlayer, title);
    return 1;
}

constexpr const char* kAlreadyRunning =
    "Гростан уже запущен. Вернитесь в его окно или закройте его, прежде чем начинать игру заново.";

// The player's words for a game whose data is not where it should be.
std::string NoDataForThePlayer(const fs::path& dataFolder) {
    return "Не найдены файлы игры: в папке «" + grostan::PathUtf8(dataFolder) +
           "» нет картинок и звуков Гростана. Установите игру заново или распакуйте архив целиком.";
}

// A message for the player in the interface's language (UTF-8 in and out);
// as written when its translation cannot be read.
std::string InPlayersWords(const char* russian, grostan::Language language) {
    try {
        const grostan::TTranslation texts = grostan::TTranslation::Load(language);
        return grostan::Cp1251ToUtf8(texts.Say(grostan::Utf8ToCp1251(russian)));
    } catch (const std::exception&) {
        return russian;
    }
}

grostan::FolderChoice ChooseFolders(const grostan::CommandLine& line) {
    std::error_code ec;
    grostan::FolderInputs in;
    in.dataDirOption = line.dataDir;
    in.userDirOption = line.userDir;
    in.workingFolder = fs::current_path(ec);
    in.programFolder = grostan::ProgramFolder();
    grostan::ReadUserFolderEnvironment(in);
    return grostan::ChooseFolders(in);
}

// The user folder becomes the working folder: every file the game names
// relatively (Config.cfg, Online.cfg, game1.ini, downloads) lands there.
std::string EnterUserFolder(const fs::path& user) {
    std::error_code ec;
    fs::create_directories(user, ec);
    if (ec || (fs::current_path(user, ec), ec))
        return "cannot use the user folder " + grostan::PathUtf8(user) + " (" + ec.message() + "); start with --user-dir DIR";
    return {};
}

// The game's window, with the icon the desktop's entry shows too.
std::unique_ptr<grostan::Host> OpenWindow() {
    constexpr int kIconSize = 64;
    return grostan::CreateSdlHost({kIconSize, grostan::IconPixels(kIconSize)});
}

int RunGame(const grostan::CommandLine& line, grostan::Language language) {
    std::unique_ptr<grostan::Host> host;
    try {
        host = OpenWindow();
    } catch (const std::exception& e) {
        Complain(e.what());
        return 1;
    }
    grostan::TApplication app(*host);
    try {
        grostan::TMainForm form(app, *host);
        form.ThisRun.FullScreen = line.fullScreen;
        form.ThisRun.SaveProblem = Complain;
        form.ThisRun.InterfaceLanguage = language;
        form.Create();
        app.Run();
    } catch (const std::exception& e) {
        // A damaged collection, or anything else that stops the game.
        Complain(e.what());
        host->ShowFatalError(e.what());
        return 1;
    }
    return 0;
}

grostan::SessionOptions SessionFrom(const grostan::CommandLine& line) {
    grostan::SessionOptions o;
    // Named from where the player stands, before the game moves to the user folder.
    if (!line.record.empty()) o.record = fs::absolute(grostan::Utf8Path(line.record));
    if (!line.replay.empty()) o.replay = fs::absolute(grostan::Utf8Path(line.replay));
    o.headless = line.headless;
    o.botSeed = line.botSeed;
    o.frames = line.frames;
    o.displayChoice = line.fullScreen.has_value();
    o.language = line.language.value_or(grostan::Language::kRussian);
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = grostan::ProgramArguments(argc, argv);
    std::vector<const char*> args;
    for (const std::string& argument : arguments) args.push_back(argument.c_str());
    const grostan::CommandLine line = grostan::ParseCommandLine(args);
    if (const std::optional<int> status = grostan::AnswerWithoutRunning(line, stdout, stderr)) return *status;

    const grostan::SessionOptions session = SessionFrom(line);
    if (const std::string wrong = grostan::CheckSessionOptions(session); !wrong.empty()) {
        Complain(wrong + "\n" + grostan::Usage());
        return 2;
    }

    const grostan::FolderChoice choice = ChooseFolders(line);
    const bool dialog = !session.headless;
    if (!choice.folders) return Fail(choice.error, dialog);
    const grostan::GameFolders& folders = *choice.folders;
    if (const std::string missing = grostan::MissingDataMessage(folders.data); !missing.empty())
        return Fail(missing, dialog, NoDataForThePlayer(folders.data));
    if (const std::string problem = EnterUserFolder(folders.user); !problem.empty()) return Fail(problem, dialog);
    grostan::SetDataFolder(folders.data);

    // A replay writes none of the player's files, so it may run beside the game.
    if (session.replay) return grostan::RunSession(session, OpenWindow, std::cout, std::cerr);
    const grostan::Language language = line.language.value_or(grostan::SystemLanguage());
    const grostan::InstanceLock lock(grostan::kLockFile);
    if (lock.state() == grostan::InstanceLock::State::kBusy)
        return Fail("the game is already running for the user folder " + grostan::PathUtf8(folders.user) +
                        "; close it first, or start this one with --user-dir DIR",
                    dialog, InPlayersWords(kAlreadyRunning, language), InPlayersWords("Гростан", language));
    if (!session.Plain()) return grostan::RunSession(session, OpenWindow, std::cout, std::cerr);
    return RunGame(line, language);
}
