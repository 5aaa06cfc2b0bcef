// The exit promo screen: its description file, the countdown, hover and
// clicks, and the quit path from the quit question to the program's end.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/system/game_folders.h"
#include "platform/text/text.h"
#include "promo/Share.h"
#include "test_support.h"

namespace grostan {
namespace {

// Colours of the pictures, told apart on the surface.
constexpr uint8_t kBackground[3] = {0, 0, 80};
constexpr uint8_t kSite[3] = {200, 0, 0};
constexpr uint8_t kSiteHover[3] = {255, 64, 0};
constexpr uint8_t kExit[3] = {0, 200, 0};
constexpr uint8_t kExitHover[3] = {64, 255, 0};
constexpr uint8_t kExitOff[3] = {96, 96, 96};

// Expected colours go through Rgb565, so they compare directly with the 16-bit values PixelAt
// returns.
uint16_t Pixel(const uint8_t (&rgb)[3]) { return Rgb565(rgb[0], rgb[1], rgb[2]); }

// Binary mode keeps the "\r\n" line ends and the bitmap bytes exactly as given.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(Utf8Path(path), std::ios::binary) << bytes;
}

// A 24-bit bottom-up bitmap of one colour.
void WriteBitmap(const std::string& path, int w, int h, const uint8_t (&rgb)[3]) {
    // Each row is padded to a multiple of 4 bytes: a width of 46 gives 138 bytes, rounded up to
    // 140.
    const int stride = (w * 3 + 3) / 4 * 4;
    // 54 bytes of headers, 14 for the file and 40 for the info, come before the pixels. Fields not
    // set below stay zero, which means no compression.
    std::string b(54 + static_cast<size_t>(stride) * h, '\0');
    // put32 stores a 32-bit value low byte first.
    const auto put32 = [&b](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    // The total file size, then the pixel data offset, the info header size, the width and the
    // height. A positive height is what makes the rows bottom-up.
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    // One plane and 24 bits per pixel.
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Every pixel has the same colour, so the bottom-up order of rows needs no care here.
            char* p = &b[54 + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
            // Each pixel is stored blue, green, red.
            p[0] = static_cast<char>(rgb[2]);
            p[1] = static_cast<char>(rgb[1]);
            p[2] = static_cast<char>(rgb[0]);
        }
    WriteBytes(path, b);
}

// Line numbers (from 0) of the standard description below.
enum Line {
    // These indices follow StandardLines. The tests edit lines by name and cut the file short with
    // resize(index).
    kCount = 0, kBackgroundFile = 1,
    kSiteHoverPlace = 2, kSitePlace = 3, kSitePicture = 4, kSiteHoverPicture = 5, kSiteTarget = 6,
    kExitHoverPlace = 7, kExitPlace = 8, kExitOffPlace = 9, kExitPicture = 10, kExitHoverPicture = 11,
    kExitOffPicture = 12, kCountdownAt = 13, kSeconds = 14, kColour = 15, kFontFlag = 16, kFontSize = 17,
};

// Two buttons: one that opens a link file, then the exit button.
std::vector<std::string> StandardLines() {
    // The background line's leading blank and the backslash path must both come back normalized.
    // Seconds "5" becomes a countdown of 50 tenths, and "TRUE" makes the next line the font size.
    return {"2",
            " wdata/bg.bmp",
            "100 100 50 30",
            "102 102 46 26",
            "wdata/site.bmp",
            "wdata\\site_hover.bmp",  // written on Windows
            "wdata/site.url",
            "300 400 100 40",
            "305 405 90 30",
            "310 410 80 20",
            "wdata/exit.bmp",
            "wdata/exit_hover.bmp",
            "wdata/exit_off.bmp",
            "400 299",
            "5",
            "255 128 0",
            "TRUE",
            "24"};
}

// The pictures and the link file the standard description names, in the
// current folder.
void WritePromoFiles(const std::vector<std::string>& lines) {
    std::filesystem::create_directories("wdata");
    // Each button picture has the size of the place it is drawn in, so the pixel checks can find
    // it.
    WriteBitmap("wdata/bg.bmp", 800, 600, kBackground);
    WriteBitmap("wdata/site.bmp", 46, 26, kSite);
    WriteBitmap("wdata/site_hover.bmp", 50, 30, kSiteHover);
    WriteBitmap("wdata/exit.bmp", 90, 30, kExit);
    WriteBitmap("wdata/exit_hover.bmp", 100, 40, kExitHover);
    WriteBitmap("wdata/exit_off.bmp", 80, 20, kExitOff);
    WriteBytes("wdata/site.url", "[InternetShortcut]\r\nURL=http://localhost/\r\n");
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    // Lines end in "\r\n", including the last one.
    WriteBytes(kPromoFile, text);
}

// TShareScreen read from a description in a fresh folder.
struct ReadScreen {
    // The folder is declared before the screen, so the screen is built inside the fresh folder,
    // and all files exist before the constructor body reads them.
    test::GameFolder folder{false, false};
    TShareScreen screen;

    // spoil runs after the good files are written and before the read, so it can delete or damage
    // one of them.
    explicit ReadScreen(const std::vector<std::string>& lines, const std::function<void()>& spoil = {}) {
        WritePromoFiles(lines);
        if (spoil) spoil();
        screen.ReadPromoFile();
    }
    // Button follows FNext index times, so index must be below the number of buttons actually
    // built.
    const TButton& Button(int index) const {
        const TButton* b = screen.FButtons.get();
        for (int i = 0; i < index; ++i) b = b->FNext.get();
        return *b;
    }
};

// An installed game may ship a description in its read-only data folder; the
// player's own description wins, and each file it names is looked for in the
// player's folder first, then in the data folder.
TEST(PromoFile, ShippedDescriptionIsReadUnlessThePlayerHasTheirOwn) {
    test::GameFolder user{false, false};
    const std::filesystem::path data = user.Path() / "installed";
    std::filesystem::create_directories(data);
    // The current folder moves into the data folder so WritePromoFiles' relative paths land there,
    // then moves back to the player's folder.
    std::filesystem::current_path(data);
    WritePromoFiles(StandardLines());
    std::filesystem::current_path(user.Path());
    SetDataFolder(data);
    // Reset clears the data folder even when an assertion ends the test early, so later tests do
    // not see it.
    struct Reset {
        ~Reset() { SetDataFolder({}); }
    } reset;

    TShareScreen shipped;
    shipped.ReadPromoFile();
    EXPECT_TRUE(shipped.FEnabled);
    EXPECT_EQ(shipped.FCountdown, 50);

    // The player's description differs only in its seconds (7, or 70 tenths). Its wdata folder
    // holds no pictures or link, so each of them must be found in the data folder.
    std::vector<std::string> own = StandardLines();
    own[kSeconds] = "7";
    std::string text;
    for (const auto& line : own) text += line + "\r\n";
    std::filesystem::create_directories("wdata");
    WriteBytes(kPromoFile, text);
    TShareScreen players;
    players.ReadPromoFile();
    EXPECT_TRUE(players.FEnabled) << "its pictures come from the data folder";
    EXPECT_EQ(players.FCountdown, 70);
    EXPECT_EQ(players.FButtons->FTarget, (data / "wdata/site.url").string());
}

// The same from an installation whose folder has Cyrillic letters and spaces,
// with a picture named in Cyrillic (Windows-1251, as the description is written).
TEST(PromoFile, ShippedDescriptionIsReadFromAFolderWithCyrillicLetters) {
    test::GameFolder user{false, false};
    const std::filesystem::path data = user.Path() / u8"Игры и рекорды" / u8"Гростан";
    std::filesystem::create_directories(data);
    std::filesystem::current_path(data);
    std::vector<std::string> lines = StandardLines();
    lines[kBackgroundFile] = "wdata/\xF4\xEE\xED.bmp";  // "фон"
    WritePromoFiles(lines);
    // WritePromoFiles only wrote bg.bmp, so the background is written again under the UTF-8 name.
    // The reader has to convert the description's name to match it.
    WriteBitmap(PathUtf8(data / u8"wdata/фон.bmp"), 800, 600, kBackground);
    std::filesystem::current_path(user.Path());
    SetDataFolder(data);
    struct Reset {
        ~Reset() { SetDataFolder({}); }
    } reset;

    TShareScreen shipped;
    shipped.ReadPromoFile();
    EXPECT_TRUE(shipped.FEnabled);
    EXPECT_EQ(shipped.FCountdown, 50);
    // Names found in the data folder come back as full paths into it.
    EXPECT_EQ(shipped.FBackgroundFile, PathUtf8(data / u8"wdata/фон.bmp"));
    EXPECT_EQ(shipped.FButtons->FTarget, PathUtf8(data / "wdata/site.url"));
}

TEST(PromoFile, StandardDescriptionBuildsBothButtons) {
    ReadScreen r(StandardLines());
    const TShareScreen& s = r.screen;
    ASSERT_TRUE(s.FEnabled);
    EXPECT_EQ(s.FButtonCount, 2);
    EXPECT_EQ(s.FBackgroundFile, "wdata/bg.bmp");
    EXPECT_EQ(s.FCountdown, 50);
    EXPECT_EQ(s.FCountdownX, 400);
    EXPECT_EQ(s.FCountdownY, 299);
    // "255 128 0" packs with red in the low byte: 0x0080FF.
    EXPECT_EQ(s.FTextColor, 0x0080FFu);
    EXPECT_TRUE(s.FFixedFontSize);
    EXPECT_EQ(s.FFontSize, 24);

    const TButton& site = r.Button(0);
    EXPECT_TRUE(site.FEnabled);
    EXPECT_EQ(site.FTarget, "wdata/site.url");
    EXPECT_EQ(site.FHoverPicture, "wdata/site_hover.bmp");
    // Hover place, then the hot rectangle's x, y, width and height, from "100 100 50 30" and "102
    // 102 46 26".
    EXPECT_EQ((std::array{site.FHoverX, site.FHoverY, site.FX, site.FY, site.FWidth, site.FHeight}),
              (std::array{100, 100, 102, 102, 46, 26}));
    EXPECT_EQ(site.FOffX, site.FX) << "an ordinary button is never drawn disabled, but keeps its normal place";
    EXPECT_EQ(site.FOffPicture, site.FPicture);

    const TButton& exit = r.Button(1);
    // The exit button starts disabled because a countdown is pending.
    EXPECT_FALSE(exit.FEnabled);
    EXPECT_EQ(exit.FTarget, "exit");
    // The disabled place takes its x and y from "310 410 80 20".
    EXPECT_EQ((std::array{exit.FX, exit.FY, exit.FWidth, exit.FHeight, exit.FOffX, exit.FOffY}),
              (std::array{305, 405, 90, 30, 310, 410}));
    EXPECT_EQ(exit.FOffPicture, "wdata/exit_off.bmp");
    EXPECT_EQ(exit.FNext, nullptr);
}

TEST(PromoFile, OnlyTheExitButtonWhenThereIsOne) {
    std::vector<std::string> lines = StandardLines();
    lines[kCount] = "1";
    // This erases the five site button lines, from its hover place up to the exit button's, so the
    // exit button follows the background line.
    lines.erase(lines.begin() + kSiteHoverPlace, lines.begin() + kExitHoverPlace);
    ReadScreen r(lines);
    ASSERT_TRUE(r.screen.FEnabled);
    EXPECT_EQ(r.Button(0).FTarget, "exit");
    EXPECT_EQ(r.Button(0).FX, 305);
    EXPECT_EQ(r.Button(0).FNext, nullptr);
}

TEST(PromoFile, FontSizeIsGivenOnlyAfterUpperCaseTrue) {
    struct Case {
        const char* flag;  // nullptr: the file ends before the flag
        const char* exitPlace;
        bool fixed;
        int fontSize;
    };
    // Only an exact "TRUE" reads a size line. Otherwise the expected sizes follow the exit
    // button's height times 0.6, rounded: 30 gives 18, 27 gives 16.2 and so 16, 28 gives 16.8 and
    // so 17. A file that ends before the flag still counts as enabled.
    for (const Case c : {Case{"TRUE", "305 405 90 30", true, 24}, Case{"true", "305 405 90 30", false, 18},
                         Case{"FALSE", "305 405 90 27", false, 16}, Case{"TRUE ", "305 405 90 28", false, 17},
                         Case{nullptr, "305 405 90 30", false, 18}}) {
        std::vector<std::string> lines = StandardLines();
        lines[kExitPlace] = c.exitPlace;
        if (c.flag)
            lines[kFontFlag] = c.flag;
        else
            lines.resize(kFontFlag);
        ReadScreen r(lines);
        const std::string name = c.flag ? c.flag : "(no flag)";
        EXPECT_TRUE(r.screen.FEnabled) << name;
        EXPECT_EQ(r.screen.FFixedFontSize, c.fixed) << name;
        EXPECT_EQ(r.screen.FFontSize, c.fontSize) << name;
    }
}

TEST(PromoFile, NumberLinesTakeSignedDecimalsSeparatedBySingleSpaces) {
    struct Case {
        const char* place;  // the site button's hot rectangle line
        bool enabled;
        int x;
    };
    // Leading blanks, a plus sign and extra trailing fields pass. Too few fields, a double space,
    // a bad character, a blank line, 2147483648 (past int), hex, "+-" and exponents fail. Fields
    // read before a failure keep their values, so x stays 102, while a first field that fails
    // leaves 0.
    for (const Case c : {Case{"102 102 46 26", true, 102}, Case{"   -7 102 46 26", true, -7},
                         Case{"+7 102 46 26", true, 7}, Case{"102 102 46 26 99 x", true, 102},
                         Case{"102 102 46", false, 102}, Case{"102  102 46 26", false, 102},
                         Case{"102 102 46 2x", false, 102}, Case{"", false, 0}, Case{"    ", false, 0},
                         Case{"2147483648 102 46 26", false, 0}, Case{"0x10 102 46 26", false, 0},
                         Case{"+-7 102 46 26", false, 0}, Case{"1e3 102 46 26", false, 0}}) {
        std::vector<std::string> lines = StandardLines();
        lines[kSitePlace] = c.place;
        ReadScreen r(lines);
        EXPECT_EQ(r.screen.FEnabled, c.enabled) << '"' << c.place << '"';
        // The button list is built even when reading stops part way.
        ASSERT_NE(r.screen.FButtons, nullptr) << c.place;
        EXPECT_EQ(r.Button(0).FX, c.x) << '"' << c.place << '"';
        if (!c.enabled) {
            EXPECT_EQ(r.screen.FCountdown, 0) << "disabled part way: the quit question closes at once";
        }
    }
}

TEST(PromoFile, EveryNamedFileMustExistAndBeReadable) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> edit;
        std::function<void()> spoil;
    };
    // Each case changes the lines or spoils a file after writing, and each must leave the screen
    // disabled with no countdown.
    const Case cases[] = {
        {"no description", {}, [] { std::filesystem::remove(kPromoFile); }},
        {"empty background line", [](auto& l) { l[kBackgroundFile] = "   "; }, {}},
        {"missing background", [](auto& l) { l[kBackgroundFile] = "wdata/none.bmp"; }, {}},
        {"missing target", [](auto& l) { l[kSiteTarget] = "wdata/none.url"; }, {}},
        {"folder as target", [](auto& l) { l[kSiteTarget] = "wdata"; }, {}},
        {"missing hover picture", [](auto& l) { l[kSiteHoverPicture] = "wdata/none.bmp"; }, {}},
        {"missing disabled exit picture", [](auto& l) { l[kExitOffPicture] = ""; }, {}},
        {"file ends in the exit button", [](auto& l) { l.resize(kExitOffPicture); }, {}},
        {"file ends before the countdown", [](auto& l) { l.resize(kSeconds); }, {}},
        {"font size missing after TRUE", [](auto& l) { l.resize(kFontSize); }, {}},
        {"background is no picture", {}, [] { WriteBytes("wdata/bg.bmp", "not a picture"); }},
        {"hover picture is no picture", {}, [] { WriteBytes("wdata/site_hover.bmp", "BM"); }},
        {"disabled picture is no picture", {}, [] { WriteBytes("wdata/exit_off.bmp", ""); }},
        // Four of the largest pictures decoded are the bound; a fifth part passes it.
        {"pictures together too large",
         [](auto& l) { l[kBackgroundFile] = l[kSitePicture] = l[kSiteHoverPicture] = l[kExitPicture] = "wdata/big.bmp"; },
         [] { WriteBitmap("wdata/big.bmp", kMaxPictureSide, kMaxPictureSide, kBackground); }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = StandardLines();
        if (c.edit) c.edit(lines);
        ReadScreen r(lines, c.spoil);
        EXPECT_FALSE(r.screen.FEnabled) << c.what;
        EXPECT_EQ(r.screen.FCountdown, 0) << c.what;
    }
}

TEST(PromoFile, LargePicturesWithinTheBoundAreShown) {
    std::vector<std::string> lines = StandardLines();
    // The site button's picture also stands for its never-shown disabled state: two decodings.
    lines[kBackgroundFile] = lines[kSitePicture] = "wdata/big.bmp";
    ReadScreen r(lines, [] { WriteBitmap("wdata/big.bmp", kMaxPictureSide, kMaxPictureSide, kBackground); });
    EXPECT_TRUE(r.screen.FEnabled);
}

TEST(PromoFile, ColourComponentsAreTakenModulo256) {
    std::vector<std::string> lines = StandardLines();
    // 511 mod 256 is 255, -1 is 255 and 256 is 0, so red and green are full and blue is zero:
    // 0x00FFFF.
    lines[kColour] = "511 -1 256";
    ReadScreen r(lines);
    EXPECT_TRUE(r.screen.FEnabled);
    EXPECT_EQ(r.screen.FTextColor, 0x00FFFFu);
}

// The real game with a promo description in its folder from the start.
struct PromoGame {
    test::GameFolder folder;
    bool written;
    HeadlessHost host;
    TApplication app{host};
    TMainForm form{app, host};

    // The comma expression writes the files while written is initialised, before host, app and
    // form are built, so Create finds the description.
    explicit PromoGame(const std::vector<std::string>& lines = StandardLines())
        : written((WritePromoFiles(lines), true)) {
        form.Create();
    }
    // Time runs to a point ms past the host's present clock.
    void Run(uint64_t ms) { app.RunUntil(host.NowMs() + ms); }
    // Each event is posted and followed by exactly one application step.
    void Send(HostEvent::Type type, int x = 0, int y = 0, TMouseButton button = TMouseButton::kLeft) {
        HostEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.button = button;
        host.Post(e);
        app.Step();
    }
    // Hover is taken at each frame, so a frame passes between the move and the press.
    void MoveTo(int x, int y) {
        Send(HostEvent::Type::kMouseMove, x, y);
        Run(40);
    }
    void Press(TMouseButton button = TMouseButton::kLeft) {
        Send(HostEvent::Type::kMouseDown, host.pointerX, host.pointerY, button);
    }
    // The window's close button: a close request and a quit request, as SDL sends them.
    void CloseClick() {
        // Then the loop steps until neither queued request is due.
        host.PostCloseClick();
        while (host.EventDue()) app.Step();
    }
    uint16_t At(int x, int y) { return form.DXDraw.GetSurface().PixelAt(x, y); }
    // Exit assumes the second button in the list, as in the standard description.
    const TButton& Exit() const { return *form.FShareScreen->FButtons->FNext; }
};

TEST(PromoScreen, FiveSecondCountdownShowsEachNumberForItsTime) {
    PromoGame g;
    g.form.SetScreen(gsExitPromo);
    const uint64_t start = g.host.NowMs();
    // The run goes past the whole five-second countdown.
    g.Run(6000);

    // Shown from (inclusive) to (exclusive), in milliseconds after entry.
    struct Shown {
        std::string text;
        uint64_t from, to;
        int frames = 0;
    };
    // The table fits showing countdown / 10 + 1 while the countdown is above zero: 50 tenths show
    // "6" until the first tenth has passed, and 9 down to 1 show "1" until 5000 ms.
    Shown table[] = {{"6", 0, 100}, {"5", 100, 1100}, {"4", 1100, 2100},
                     {"3", 2100, 3100}, {"2", 3100, 4100}, {"1", 4100, 5000}};
    for (const auto& text : g.host.texts) {
        const uint64_t at = text.atMs - start;
        // Every text drawn must match a row and fall inside that row's time.
        Shown* row = std::find_if(std::begin(table), std::end(table), [&](const Shown& s) { return s.text == text.text; });
        ASSERT_NE(row, std::end(table)) << text.text << " at " << at;
        EXPECT_GE(at, row->from) << text.text;
        EXPECT_LT(at, row->to) << text.text;
        ++row->frames;
        EXPECT_EQ(text.fontName, "Verdana");
        EXPECT_EQ(text.pointSize, 24);
        EXPECT_EQ(text.color, 0x0080FFu);
    }
    // Frames come about every 30 ms, so a 1000 ms row needs at least 1000 / 30 - 1, or 32, frames.
    for (const Shown& s : table) EXPECT_GE(s.frames, (s.to - s.from) / 30 - 1) << s.text;
    EXPECT_EQ(g.form.FShareScreen->FCountdown, 0);
    EXPECT_TRUE(g.Exit().FEnabled);
    // (306, 406) lies inside the exit picture's place at (305, 405).
    EXPECT_EQ(g.At(306, 406), Pixel(kExit)) << "the enabled exit button in its normal place";
    EXPECT_EQ(g.At(0, 0), Pixel(kBackground));
    EXPECT_EQ(g.At(103, 103), Pixel(kSite));
}

TEST(PromoScreen, CountdownIsCentredRoundingHalvesToEven) {
    struct Case {
        const char* at;
        const char* size;
        int x, y;  // headless text: 0.6 x size per character wide, 1.2 x size high
    };
    // With size 25 one digit makes a 15 x 30 box, so x is 400 - 7.5 = 392.5, rounded to the even
    // 392, and y is 300 - 15 = 285.
    for (const Case c : {Case{"400 299", "24", 393, 284}, Case{"400 300", "25", 392, 285}}) {
        std::vector<std::string> lines = StandardLines();
        lines[kCountdownAt] = c.at;
        lines[kFontSize] = c.size;
        PromoGame g(lines);
        g.form.SetScreen(gsExitPromo);
        g.Run(50);
        ASSERT_FALSE(g.host.texts.empty());
        EXPECT_EQ(g.host.texts.back().x, c.x) << c.at << " size " << c.size;
        EXPECT_EQ(g.host.texts.back().y, c.y) << c.at << " size " << c.size;
        // The host fills the text's box with the text colour, so its top left corner shows "255
        // 128 0".
        EXPECT_EQ(g.At(c.x, c.y), Rgb565(255, 128, 0)) << "the text's box in the headless host";
    }
}

TEST(PromoScreen, NoCountdownEnablesTheExitButtonAtTheFirstFrame) {
    std::vector<std::string> lines = StandardLines();
    lines[kSeconds] = "0";
    PromoGame g(lines);
    g.form.SetScreen(gsExitPromo);
    // Just past one frame: the exit button is enabled at the first frame, and a later frame draws
    // it.
    g.Run(31);
    EXPECT_TRUE(g.Exit().FEnabled);
    g.Run(30);
    EXPECT_EQ(g.At(306, 406), Pixel(kExit));
    // No countdown means no number is ever drawn.
    EXPECT_TRUE(g.host.texts.empty());
}

TEST(PromoScreen, HoverIncludesTheRectangleEdgesButTheDisabledPictureStays) {
    PromoGame g;
    g.form.SetScreen(gsExitPromo);
    struct Case {
        int x, y;
        bool hover;
    };
    // The exit button's hot rectangle: (305, 405), 90 x 30.
    for (const Case c : {Case{305, 405, true}, Case{395, 435, true}, Case{350, 420, true}, Case{304, 420, false},
                         Case{396, 420, false}, Case{350, 404, false}, Case{350, 436, false}}) {
        g.Send(HostEvent::Type::kMouseMove, c.x, c.y);
        g.Run(30);
        EXPECT_EQ(g.Exit().FHover, c.hover) << c.x << "," << c.y;
        // (311, 411) lies in the disabled picture's place at (310, 410).
        EXPECT_EQ(g.At(311, 411), Pixel(kExitOff)) << "disabled during the countdown, hovered or not";
    }
    g.Send(HostEvent::Type::kMouseMove, 110, 110);
    g.Run(30);
    EXPECT_TRUE(g.form.FShareScreen->FButtons->FHover);
    // (101, 101) lies in the site hover place at (100, 100), outside the normal place at (102,
    // 102).
    EXPECT_EQ(g.At(101, 101), Pixel(kSiteHover)) << "the hover picture in its own place";

    g.Send(HostEvent::Type::kMouseMove, 305, 405);
    g.Run(5000);
    // (301, 401) lies in the exit hover place at (300, 400).
    EXPECT_EQ(g.At(301, 401), Pixel(kExitHover)) << "enabled and hovered after the countdown";
}

TEST(PromoScreen, ExitClickIsRefusedUntilTheCountdownIsAtOneTenth) {
    PromoGame g;
    g.form.SetScreen(gsExitPromo);
    // After 4 s about 10 tenths are left. The loop then presses once per millisecond while more
    // than one tenth remains.
    g.Run(4000);
    g.MoveTo(350, 420);
    ASSERT_TRUE(g.Exit().FHover);
    while (g.form.FShareScreen->FCountdown > 1) {
        g.Press();
        ASSERT_FALSE(g.app.Terminated()) << "refused at " << g.form.FShareScreen->FCountdown;
        EXPECT_EQ(g.form.FScreen, gsExitPromo);
        g.Run(1);
    }
    ASSERT_EQ(g.form.FShareScreen->FCountdown, 1) << "the last tenth";
    g.Press(TMouseButton::kRight);
    EXPECT_FALSE(g.app.Terminated()) << "only the left button clicks";
    // At the last tenth a left click on the exit button quits, closes the shell, leaves the screen
    // and stops the timer.
    g.Press();
    EXPECT_TRUE(g.app.Terminated());
    EXPECT_TRUE(g.form.Shell.Closing);
    EXPECT_EQ(g.form.FScreen, gsNone);
    EXPECT_FALSE(g.form.sharetimer.Enabled());
}

TEST(PromoScreen, QuitQuestionLeadsThroughTheCountdownToTheProgramsEnd) {
    PromoGame g;
    ASSERT_TRUE(g.form.FShareScreen->FEnabled);
    g.form.SetScreen(gsMainMenu);
    // From the main menu, a close click raises the quit question.
    g.CloseClick();
    ASSERT_EQ(g.form.FScreen, gsExitConfirm);
    g.CloseClick();
    EXPECT_EQ(g.form.FScreen, gsExitConfirm) << "a countdown is pending: the question stays";

    g.MoveTo(300, 380);  // yes
    g.Press();
    ASSERT_EQ(g.form.FScreen, gsExitPromo);
    // Entering the promo shows the arrow cursor, starts the timer and clears every sprite.
    EXPECT_TRUE(g.host.arrowCursor);
    EXPECT_TRUE(g.form.sharetimer.Enabled());
    EXPECT_EQ(g.form.SpriteEngine.SpriteCount, 0);

    g.Run(1000);
    // One second in, neither a close click nor a click on the exit button ends the program.
    g.CloseClick();
    g.MoveTo(350, 420);
    g.Press();
    EXPECT_FALSE(g.app.Terminated());
    EXPECT_EQ(g.form.FScreen, gsExitPromo);
    // Losing focus does not pause the countdown.
    g.Send(HostEvent::Type::kDeactivate);
    g.Run(4000);
    EXPECT_EQ(g.form.FShareScreen->FCountdown, 0) << "the countdown runs on while inactive";
    // Once the countdown is over, a close click ends the program and shuts drawing down.
    g.CloseClick();
    EXPECT_TRUE(g.app.Terminated());
    EXPECT_EQ(g.form.FScreen, gsNone);
    EXPECT_FALSE(g.form.DXDraw.Initialized());
}

}  // namespace
}  // namespace grostan
