#pragma once
// Fixtures shared by the tests: small collections made on the spot and the
// real game running on a headless host in virtual time.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/main_form.h"
#include "platform/formats/graphic_file.h"
#include "platform/headless/headless_host.h"
#include "platform/formats/wave_file.h"
#include "platform/system/temporary_folder.h"

namespace grostan::test {

// A fresh folder of its own under the system's temporary folder, removed
// with all it holds at the end of its life.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "grostan-test");
    const std::filesystem::path& Path() const { return folder_.Path(); }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return folder_.Path() / name; }

private:
    TemporaryFolder folder_;
};

// How long a test waits for what another thread or process does before it
// fails: far longer than that takes on a loaded machine, well within the
// test's own time-out.
inline constexpr std::chrono::milliseconds kEventLimit{20000};

// Polls until `happened` holds: true then, false once `limit` has passed
// without it. Tests wait for an event this way, never for a fixed time.
bool WaitUntil(const std::function<bool()>& happened, std::chrono::milliseconds limit = kEventLimit);

// Waits until the advertising library's workers have finished every fetch
// begun so far (the answers then wait for the game's next pump), so the game
// takes the same path however slowly they ran; the test fails otherwise.
void WaitForAdFetches();

// A whole file as text ("" when it cannot be read), and a file made of `text`.
std::string ReadFileText(const std::filesystem::path& file);
void WriteFileText(const std::filesystem::path& file, const std::string& text);
// A small file at `file`, its folders made first: enough for rules that ask whether a file is there.
void Touch(const std::filesystem::path& file, const std::string& text = "x");

// A picture of w x h filled with one colour, cut into patterns of pw x ph.
GraphicItem SolidPicture(const std::string& name, int w, int h, uint16_t color, int pw = 0, int ph = 0);
WaveItem ShortSound(const std::string& name, bool looping = false);
// Small collections with the cases their files must keep apart: names that
// differ only in case, Cyrillic names, pattern grids with gaps, keys of every
// kind (pictures with pure blue pixels too), a silent sound.
std::vector<GraphicItem> PictureFixture();
std::vector<WaveItem> SoundFixture();
// A solid-colour JPEG made on the spot, baseline or progressive.
std::vector<uint8_t> Jpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b, bool progressive = false);

// The bytes at `address` are a collection's own, read in place from `file`:
// a read-only mapping of it on Linux, on Windows the read-only block it was
// read into (which no longer names the file). False for the heap.
bool InCollectionMemory(const void* address, const std::filesystem::path& file);
// A name that opens but is no regular file ("/dev/null", Windows' "NUL").
const char* NotAFile();

// A temporary working folder holding Data/Graphic.dxg and Data/Music.dxw with
// every name the game asks for; the process works inside it while it lives.
class GameFolder {
public:
    explicit GameFolder(bool writeGraphics = true, bool writeSounds = true);
    ~GameFolder();
    const std::filesystem::path& Path() const { return dir_.Path(); }
    // Data/LANGUAGE/: the window's titles translated, and the "menu" picture
    // in that language's look (kTranslatedMenuColor), laid over the Russian one.
    void AddTranslation(Language language);

private:
    TempFolder dir_{"grostan-game"};
    std::filesystem::path previous_;
};

// Stands in for the desktop's opener while it lives: an xdg-open first on
// PATH that notes each target in a file instead of opening it.
class FakeDesktop {
public:
    FakeDesktop();
    ~FakeDesktop();
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;
    // The targets opened so far, read once every opener started so far has
    // ended (each runs as a process of its own); the test fails should one
    // still run after kEventLimit.
    std::vector<std::string> Opened() const;

private:
    TempFolder dir_{"grostan-desktop"};
    std::string oldPath_;
};

inline constexpr uint16_t kTranslatedMenuColor = 0x4321;

// A translation as msgfmt compiles it (a GNU .mo file), in either byte order.
std::vector<uint8_t> CompiledTranslation(const std::vector<std::pair<std::string, std::string>>& texts,
                                         bool bigEndian = false);

// The real form on a headless host, in Russian unless told.
struct HeadlessGame {
    GameFolder folder;
    HeadlessHost host;
    TApplication app{host};
    TMainForm form{app, host};

    explicit HeadlessGame(Language language = Language::kRussian) {
        if (language != Language::kRussian) folder.AddTranslation(language);
        form.ThisRun.InterfaceLanguage = language;
        form.Create();
    }
    void Run(uint64_t ms) { app.RunUntil(host.NowMs() + ms); }
    // Delivers the event and whatever the host delivers with it.
    void Send(HostEvent e) {
        host.Post(e);
        while (host.EventDue()) app.Step();
    }
    void CloseClick() {
        host.PostCloseClick();
        while (host.EventDue()) app.Step();
    }
};

}  // namespace grostan::test
