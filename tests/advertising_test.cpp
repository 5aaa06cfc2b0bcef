// Advertising: the library over a local folder, the "game1.ini" reader, the
// three triggers with the between-levels credit, and the advertisement
// screen from waiting to its end, all in virtual time.

#include <gtest/gtest.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "assets/layout.h"
#include "libs/Vomark.h"
#include "test_support.h"

namespace grostan {
namespace {

namespace fs = std::filesystem;
using test::HeadlessGame;

using test::Jpeg;

// Binary write helper for JPEG and other byte content; an existing file is replaced.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}


// ---- The library on its own, with a local folder as the source.

struct Delivery {
    // One callback as the library made it: which call, the zone, the file name and the delivered
    // bytes.
    std::string call, zone, name, data;
};
// Global because the library takes plain function pointers, which cannot capture; SetUp clears it
// before each library test.
std::vector<Delivery> deliveries;

// Records a null zone as an empty string and always accepts the download.
bool RecordPre(const char* zone) {
    deliveries.push_back({"pre", zone ? zone : "", "", ""});
    return true;
}

// Null data is recorded as the text "<null>", so a failed delivery can be told apart from an empty
// one by comparing strings.
bool RecordComplete(const char* zone, const char* name, const void* data, int32_t size) {
    deliveries.push_back({"complete", zone, name, data ? std::string(static_cast<const char*>(data), size) : "<null>"});
    return true;
}

// Each test gets a fresh temporary folder as the library's source, with both recorders installed.
class VomarkLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        deliveries.clear();
        ASSERT_TRUE(Vomark::DLLinitializeVomark(dir_.string().c_str(), ""));
        Vomark::DLLsetPreDownloadFunction(RecordPre);
        Vomark::DLLsetDownloadCompleteFunction(RecordComplete);
    }
    // Clears the callbacks so the library stops calling the recorders once the fixture is gone.
    void TearDown() override {
        Vomark::DLLsetPreDownloadFunction(nullptr);
        Vomark::DLLsetDownloadCompleteFunction(nullptr);
    }
    // Enter, wait for the worker's fetches, then Pump; the recorders see deliveries only when Pump
    // runs them.
    void EnterAndDeliver(const char* zone) {
        Vomark::DLLenterZone(zone);
        test::WaitForAdFetches();
        Vomark::Pump();
    }
    test::TempFolder folder_{"vomark-test"};
    // Bound to folder_'s path, so folder_ must stay declared first: members are constructed in
    // declaration order.
    const fs::path& dir_ = folder_.Path();
};

// Each refused source also clears the service pointer, so a failed reinitialisation leaves no
// service behind.
TEST_F(VomarkLibrary, InitialisesOnlyOnAFolderOrAnHttpAddress) {
    EXPECT_NE(Vomark::DLLgetVomarkService(), nullptr);
    for (const char* source : {"", "no-such-folder", "ftp://example.org"}) {
        EXPECT_FALSE(Vomark::DLLinitializeVomark(source, "")) << source;
        EXPECT_EQ(Vomark::DLLgetVomarkService(), nullptr) << source;
    }
    EXPECT_TRUE(Vomark::DLLinitializeVomark("http://127.0.0.1:9/ads", ""));  // no connection is made here
}

// game1.ini is written on Windows: the folder comes in Windows-1251 with backslashes.
TEST_F(VomarkLibrary, FindsAFolderNamedTheWindowsWay) {
    const fs::path folder = dir_ / u8"\u0420\u0435\u043a\u043b\u0430\u043c\u0430";  // Реклама, by its letters on Windows too
    fs::create_directories(folder);
    test::WriteFileText(folder / "start.jpg", "picture bytes");
    // The same folder as the library would receive it from the settings file, with a backslash
    // separator and the single-byte name; initialisation must still resolve it to the folder made
    // above.
    const std::string windowsName = dir_.string() + "\\\xD0\xE5\xEA\xEB\xE0\xEC\xE0";
    ASSERT_TRUE(Vomark::DLLinitializeVomark(windowsName.c_str(), ""));
    EnterAndDeliver("start");
    // One pre call and one complete call, the second carrying the file's bytes.
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[1].data, "picture bytes");
}

TEST_F(VomarkLibrary, DeliversThePictureOnlyWhenPumped) {
    test::WriteFileText(dir_ / "start.jpg", "picture bytes");
    Vomark::DLLenterZone("start");
    test::WaitForAdFetches();
    EXPECT_TRUE(deliveries.empty()) << "nothing is called back from the worker";
    Vomark::Pump();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].call, "pre");
    EXPECT_EQ(deliveries[0].zone, "start");
    EXPECT_EQ(deliveries[1].call, "complete");
    EXPECT_EQ(deliveries[1].name, "start.jpg");
    EXPECT_EQ(deliveries[1].data, "picture bytes");
    // A second Pump with nothing pending adds nothing.
    Vomark::Pump();
    EXPECT_EQ(deliveries.size(), 2u) << "delivered once";
}

TEST_F(VomarkLibrary, FailuresAreReportedWithoutData) {
    // One byte past the size limit.
    WriteFile(dir_ / "huge.jpg", std::vector<uint8_t>(Vomark::kMaxPictureBytes + 1, 0xFF));
    test::WriteFileText(dir_ / "empty.jpg", "");
    // Each failing case, including a zone that would leave the folder and an empty zone, still
    // makes both calls, with null data in the second.
    for (const char* zone : {"missing", "huge", "empty", "../escape", ""}) {
        deliveries.clear();
        EnterAndDeliver(zone);
        ASSERT_EQ(deliveries.size(), 2u) << zone;
        EXPECT_EQ(deliveries[1].data, "<null>") << zone;
    }
}

TEST_F(VomarkLibrary, ExitingAZoneCancelsWhatItHasNotDelivered) {
    test::WriteFileText(dir_ / "level.jpg", "x");
    test::WriteFileText(dir_ / "exit.jpg", "y");
    // Both zones are entered before the worker is waited for, so leaving "level" drops its pending
    // fetch and only "exit" arrives.
    Vomark::DLLenterZone("level");
    Vomark::DLLenterZone("exit");
    Vomark::DLLexitZone("level");
    test::WaitForAdFetches();
    Vomark::Pump();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[1].zone, "exit");
    deliveries.clear();
    EnterAndDeliver("level");  // entered again after leaving: delivered
    EXPECT_EQ(deliveries.size(), 2u);
}

TEST_F(VomarkLibrary, CountsImpressionsPerName) {
    // Impressions are counted per name, and the last report's leftTimesTop is kept for inspection.
    Vomark::DLLreportImpression("a", 47000, 1.0f, 800, 600);
    Vomark::DLLreportImpression("a", 47000, 1.0f, 800, 600);
    Vomark::DLLreportImpression("b", 12, 1.0f, 800, 600);
    EXPECT_EQ(Vomark::ImpressionCount("a"), 2);
    EXPECT_EQ(Vomark::ImpressionCount("b"), 1);
    EXPECT_EQ(Vomark::LastImpression().leftTimesTop, 12);
    // Reinitialising resets the counts.
    Vomark::DLLinitializeVomark(dir_.string().c_str(), "");
    EXPECT_EQ(Vomark::ImpressionCount("a"), 0);
}

// ---- The game's settings file.

// Twenty lines that switch everything on: pictures from the folder "ads".
std::vector<std::string> DefaultIni() {
    // By position, as the order test below checks: wait, start and level seconds, level rate, exit
    // seconds, reports per second, two init parameters, three zones, three impression names,
    // picture file, background file, border width, border RGB, area size and area centre.
    return {"5",         "3",        "3",        "0.5",       "3",          "2",      "ads",
            "key",       "start",    "level",    "exit",      "imp_start",  "imp_level",
            "imp_exit",  "ad.jpg",   "back.jpg", "5",         "255 0 0",    "300 400", "400 300"};
}

// Ends every line with eol, the last one included.
std::string Join(const std::vector<std::string>& lines, const char* eol = "\n") {
    std::string text;
    for (const auto& line : lines) text += line + eol;
    return text;
}

// The real game with "game1.ini" written and read as start-up does.
struct AdGame {
    HeadlessGame g;
    TMainForm& form = g.form;

    // Writes three 400x300 zone pictures under "ads" and an 80x60 background in the working
    // directory, then reads the given settings.
    explicit AdGame(const std::vector<std::string>& ini = DefaultIni()) {
        fs::create_directories("ads");
        WriteFile("ads/start.jpg", Jpeg(400, 300, 0, 200, 0));
        WriteFile("ads/exit.jpg", Jpeg(400, 300, 0, 200, 0));
        WriteFile("ads/level.jpg", Jpeg(400, 300, 0, 200, 0));
        WriteFile("back.jpg", Jpeg(80, 60, 0, 0, 200));
        Configure(Join(ini));
    }
    // Releases held deliveries so a test that held them does not leave the library stalled for the
    // next game.
    ~AdGame() { Vomark::HoldDeliveries(false); }

    // AdsEnabled is set before reading, so its value afterwards comes from ReadAdSettings alone;
    // advertising is bound only when the settings passed.
    void Configure(const std::string& text) {
        test::WriteFileText("game1.ini", text);
        form.Ads.AdsEnabled = true;
        form.ReadAdSettings();
        if (form.Ads.AdsEnabled) form.BindAdvertising();
    }
    // The splash screen entered again, now that advertising is set up: the
    // start picture is fetched while it is up.
    void ShowSplash() {
        form.SetScreen(gsSplash);
        test::WaitForAdFetches();
    }
    // A frame after the library has finished its fetches.
    void Frame() {
        test::WaitForAdFetches();
        g.Run(30);
    }
    void ShowLevelAdvert() {
        form.SetScreen(gsGame);
        form.LevelEndWithAdvertising();
        ASSERT_EQ(form.FScreen, gsAdvert);
    }
    // Opens the exit confirmation and presses the left button at 300,380, with the shell's mouse
    // position set to match.
    void ClickYesToQuit() {
        form.SetScreen(gsExitConfirm);
        form.Shell.MouseX = 300;
        form.Shell.MouseY = 380;
        form.DXDrawMouseDown(TMouseButton::kLeft, {}, 300, 380);
    }
    void RunUntilAdvert() {
        // Bounded, so a missing advertisement fails the assertion instead of looping without end.
        for (int i = 0; i < 1100 && form.FScreen != gsAdvert; ++i) g.Run(10);
        ASSERT_EQ(form.FScreen, gsAdvert);
    }
    // Reads one 16-bit pixel of the drawn screen.
    uint16_t Pixel(int x, int y) { return form.DXDraw.GetSurface().PixelAt(x, y); }
};

TEST(AdSettings, MissingFileOrBadLinesSwitchAdvertisingOff) {
    struct Case {
        const char* what;
        int line;  // 1-based; 0: no change
        const char* text;
        bool enabled;
    };
    const Case cases[] = {
        {"all lines good", 0, "", true},
        {"leading blanks", 1, "   5", true},
        {"words after the last number", 20, "400 300 centre", true},
        {"an empty text", 8, "", true},
        {"an empty integer line", 2, "", false},
        {"a blank integer line", 6, "   ", false},
        {"a bad integer", 3, "3x", false},
        {"two blanks between numbers", 18, "255  0 0", false},
        {"too few numbers", 19, "300", false},
        {"a number past 32 bits", 17, "4294967296", false},
        {"WaitSeconds 0", 1, "0", false},
        {"a rate that is not a number", 4, "often", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> ini = DefaultIni();
        // The line number is 1-based; 0 leaves the default file unchanged.
        if (c.line > 0) ini[c.line - 1] = c.text;
        AdGame a(ini);
        EXPECT_EQ(a.form.Ads.AdsEnabled, c.enabled);
    }

    AdGame a;
    // The same game is reused with its file removed and read again.
    fs::remove("game1.ini");
    a.form.Ads.AdsEnabled = true;
    a.form.ReadAdSettings();
    EXPECT_FALSE(a.form.Ads.AdsEnabled) << "no file";

    std::vector<std::string> shortIni = DefaultIni();
    // Only fifteen of the twenty lines.
    shortIni.resize(15);
    a.Configure(Join(shortIni));
    EXPECT_FALSE(a.form.Ads.AdsEnabled) << "a file that ends early";

    // Seven lines naming a folder that does not exist, plus thirteen more, make a full twenty-line
    // file, so only the library's refusal can switch advertising off.
    a.Configure("5\n3\n3\n0.5\n3\n2\nno-such-folder\n" + Join(std::vector<std::string>(13, "1")));
    EXPECT_FALSE(a.form.Ads.AdsEnabled) << "the library refuses its source";
}

TEST(AdSettings, FieldsAreReadInTheirLineOrder) {
    std::vector<std::string> ini = DefaultIni();
    // The rate line accepts leading blanks and trailing words, and leading blanks on the folder
    // line are dropped ("ads" is expected).
    ini[3] = "  0.25 per level";
    ini[6] = "  ads";
    AdGame a;
    a.Configure(Join(ini, "\r\n"));  // Windows line ends too
    ASSERT_TRUE(a.form.Ads.AdsEnabled);
    const TVomarkParams& p = a.form.FAdParams;
    EXPECT_EQ(p.WaitSeconds, 5);
    EXPECT_EQ(p.StartSeconds, 3);
    EXPECT_EQ(p.LevelSeconds, 3);
    EXPECT_DOUBLE_EQ(p.LevelRate, 0.25);
    EXPECT_EQ(p.ExitSeconds, 3);
    EXPECT_EQ(p.ReportsPerSecond, 2);
    EXPECT_EQ(p.InitParam1, "ads");
    EXPECT_EQ(p.InitParam2, "key");
    EXPECT_EQ(p.StartZone + p.LevelZone + p.ExitZone, "startlevelexit");
    EXPECT_EQ(p.StartImpression + p.LevelImpression + p.ExitImpression, "imp_startimp_levelimp_exit");
    EXPECT_EQ(p.PictureFile, "ad.jpg");
    EXPECT_EQ(p.BackgroundFile, "back.jpg");
    EXPECT_EQ(p.BorderWidth, 5);
    // Packs red, green and blue into one number so a single comparison checks all three: 255, 0, 0
    // gives 255000000.
    EXPECT_EQ(p.BorderRed * 1000000 + p.BorderGreen * 1000 + p.BorderBlue, 255000000);
    EXPECT_EQ(p.AreaWidth, 300);
    EXPECT_EQ(p.AreaHeight, 400);
    EXPECT_EQ(p.AreaCenterX, 400);
    EXPECT_EQ(p.AreaCenterY, 300);
    EXPECT_NE(a.form.Ads.AdService, nullptr);

    ini[3] = "often";
    a.Configure(Join(ini));
    EXPECT_EQ(a.form.FAdParams.LevelRate, 0);
    EXPECT_FALSE(a.form.LevelAdvertConfigured()) << "a rate that is not a number means no level advertisements";
}

TEST(AdSettings, ReportsPerSecondSetsTheImpressionInterval) {
    // The interval is 1000 divided by the rate, truncated, so 3 per second gives 333 and 2000 or
    // more gives 0. Zero and negative rates also give 0, and advertising stays on in every case.
    const std::map<std::string, uint32_t> cases = {{"1", 1000}, {"2", 500}, {"3", 333}, {"2000", 0},
                                                   {"2001", 0}, {"0", 0},   {"-4", 0}};
    AdGame a;
    for (const auto& [perSecond, interval] : cases) {
        std::vector<std::string> ini = DefaultIni();
        ini[5] = perSecond;
        a.Configure(Join(ini));
        EXPECT_TRUE(a.form.Ads.AdsEnabled) << perSecond;
        EXPECT_EQ(a.form.ReklamaTimer.Interval(), interval) << perSecond;
    }
}

// ---- The triggers.

TEST(AdTriggers, AKindShowsForPositiveTimesAndMinusOneOnly) {
    struct Case {
        const char* seconds;
        bool shown;
    };
    // Positive times and -1 show an advertisement; 0 and -2 do not.
    for (const Case c : {Case{"3", true}, Case{"-1", true}, Case{"0", false}, Case{"-2", false}}) {
        SCOPED_TRACE(c.seconds);
        std::vector<std::string> ini = DefaultIni();
        ini[1] = ini[2] = ini[4] = c.seconds;  // start, level and exit times

        AdGame start(ini);
        start.ShowSplash();
        // Long enough for the splash screen to end. It then goes to the advertisement, or to the
        // main menu when there is none.
        start.g.Run(10050);
        EXPECT_EQ(start.form.FScreen, c.shown ? gsAdvert : gsMainMenu);
        EXPECT_EQ(start.g.host.arrowCursor, c.shown);

        AdGame quit(ini);
        quit.ClickYesToQuit();
        EXPECT_EQ(quit.form.FScreen == gsAdvert, c.shown);
        EXPECT_EQ(quit.g.app.Terminated(), !c.shown) << "without an advertisement quitting goes on to the end";

        AdGame level(ini);
        level.form.SetScreen(gsGame);
        // A negative time left ends the level within the next frames.
        level.form.Play.LevelTimeLeft = -1;
        level.g.Run(30);
        EXPECT_EQ(level.form.FScreen, c.shown ? gsAdvert : gsGame);
        // With an advertisement the level number has not yet moved on; without one the game is
        // already on level 2.
        EXPECT_EQ(level.form.FLevel, c.shown ? 1 : 2);
    }
}

TEST(AdTriggers, TheCreditPicksTheLevelsFollowedByAnAdvertisement) {
    struct Case {
        const char* rate;
        std::vector<int> advertised;  // among levels 1 to 9
    };
    // As the expected lists show, the first level is always advertised and after that one level in
    // every 1/rate: 0.25 gives levels 1, 5 and 9, and rate 0 gives none.
    const Case cases[] = {
        {"0.5", {1, 3, 5, 7, 9}},
        {"1", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"0.25", {1, 5, 9}},
        {"0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        std::vector<std::string> ini = DefaultIni();
        ini[3] = c.rate;
        AdGame a(ini);
        TMainForm& f = a.form;
        // Held deliveries keep each advertisement waiting, so the test decides how it ends.
        Vomark::HoldDeliveries(true);
        std::vector<int> advertised;
        for (int round = 0; round < 2; ++round) {  // a new game starts its credit afresh
            f.SetScreen(gsGame);
            for (int level = 1; level <= 9; ++level) {
                ASSERT_EQ(f.FLevel, level);
                f.Play.LevelTimeLeft = -1;
                a.g.Run(30);
                if (f.FScreen == gsAdvert) {
                    advertised.push_back(level);
                    f.EndAdvertEarly();  // ignored while waiting
                    // A failed download result makes the waiting screen give up within the next
                    // frames.
                    f.Ads.DownloadResult = -1;
                    a.g.Run(30);  // gives up: on to the next level
                }
                ASSERT_EQ(f.FScreen, gsGame);
            }
            // Both rounds must give the same list, which shows that a new game restarts the
            // credit.
            EXPECT_EQ(advertised, c.advertised);
            f.SetScreen(gsMainMenu);
            advertised.clear();
        }
    }
}


// ---- The advertisement screen.

TEST(AdScreen, WaitsWithTheLogoShowsThePictureAndEndsByTimeWhereItWasHeaded) {
    struct Case {
        TAdKind kind;
        const char* impression;
    };
    // Each kind is run with the impression name its settings line gives.
    for (const Case c : {Case{TAdKind::akStart, "imp_start"}, Case{TAdKind::akExit, "imp_exit"},
                         Case{TAdKind::akLevel, "imp_level"}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        AdGame a;
        TMainForm& f = a.form;
        if (c.kind == TAdKind::akStart) {
            a.ShowSplash();  // the picture arrives during the splash screen
            a.RunUntilAdvert();
            a.g.Run(30);
            EXPECT_TRUE(f.Ads.AdPictureReady) << "shown from the first frame";
        } else {
            // Held, so the screen is first seen waiting with the logo before the picture arrives.
            Vomark::HoldDeliveries(true);
            if (c.kind == TAdKind::akExit) a.ClickYesToQuit(); else a.ShowLevelAdvert();
            a.Frame();
            EXPECT_EQ(a.Pixel(0, 0), 0);
            // The logo's top-left corner is at 396,296; one column further left is still black.
            EXPECT_EQ(a.Pixel(396, 296), 0x1234) << "the logo, centred";
            EXPECT_EQ(a.Pixel(395, 296), 0);
            f.EndAdvertEarly();
            a.Frame();
            EXPECT_EQ(f.FScreen, gsAdvert) << "a click on the logo does nothing";
            Vomark::HoldDeliveries(false);
            a.Frame();
        }
        // After release the download has succeeded, the arrow cursor is up and the picture file
        // exists.
        ASSERT_EQ(f.Ads.DownloadResult, 1);
        EXPECT_TRUE(a.g.host.arrowCursor);
        EXPECT_TRUE(fs::exists("ad.jpg")) << "the picture was written where the settings say";
        // 400x300 fitted into the 300x400 area: a scale of 0.75 gives 300x225.
        EXPECT_EQ(f.FAdPicture.width, 300);
        EXPECT_EQ(f.FAdPicture.height, 225);

        // Short of the three seconds set for each kind, so the screen is still up.
        a.g.Run(2900);
        EXPECT_EQ(f.FScreen, gsAdvert);
        // At two reports a second, about 2.9 seconds give at least five.
        EXPECT_GE(Vomark::ImpressionCount(c.impression), 5) << "two reports a second";
        // Left is 400-300/2 = 250 and top 300-225/2 = 187.5, rounded to 188; the report holds
        // their product.
        EXPECT_EQ(Vomark::LastImpression().leftTimesTop, 250 * 188);
        // Width and height, 800 and 600, packed as width*10000+height.
        EXPECT_EQ(Vomark::LastImpression().width * 10000 + Vomark::LastImpression().height, 8000600);
        EXPECT_EQ(Vomark::LastImpression().scale, 1.0f);
        // Passing three seconds ends the screen, takes the cursor down and stops the report timer.
        a.g.Run(200);
        EXPECT_FALSE(a.g.host.arrowCursor);
        EXPECT_FALSE(f.ReklamaTimer.Enabled());
        switch (c.kind) {
            case TAdKind::akStart: EXPECT_EQ(f.FScreen, gsMainMenu); break;
            case TAdKind::akExit:
                EXPECT_TRUE(f.Shell.Closing) << "on to the promo screen, which has nothing and closes";
                break;
            case TAdKind::akLevel:
                EXPECT_EQ(f.FScreen, gsGame);
                EXPECT_EQ(f.FLevel, 2);
                EXPECT_TRUE(f.Play.LevelIntro);
                break;
        }
    }
}

TEST(AdScreen, NoPictureSkipsTheAdvertisement) {
    struct Case {
        const char* what;
        const char* waitSeconds;
        void (*spoil)();
        bool givesUpAtOnce;
    };
    // Broken inputs give up at once; held deliveries with a two-second wait give up only when the
    // wait runs out.
    const Case cases[] = {
        {"no file for the zone", "5", [] { fs::remove("ads/level.jpg"); }, true},
        {"the picture is not a JPEG", "5", [] { test::WriteFileText("ads/level.jpg", "GIF89a not a jpeg"); }, true},
        {"a damaged JPEG", "5", [] { test::WriteFileText("ads/level.jpg", "\xFF\xD8\xFF\xE0 broken"); }, true},
        {"no background", "5", [] { fs::remove("back.jpg"); }, true},
        {"nothing arrives in time", "2", [] { Vomark::HoldDeliveries(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> ini = DefaultIni();
        ini[0] = c.waitSeconds;
        AdGame a(ini);
        // Spoiled after the game is constructed, so construction still writes the normal files.
        c.spoil();
        a.ShowLevelAdvert();
        a.Frame();
        if (!c.givesUpAtOnce) {
            EXPECT_EQ(a.form.FScreen, gsAdvert);
            a.g.Run(2000);
        }
        EXPECT_EQ(a.form.FScreen, gsGame);
        EXPECT_EQ(a.form.FLevel, 2);
        // Giving up also stops the wait timer and hides the cursor.
        EXPECT_FALSE(a.form.WaitGraphicsTimer.Enabled());
        EXPECT_FALSE(a.g.host.arrowCursor);
    }

    std::vector<std::string> ini = DefaultIni();
    // The same held delivery, now with a wait of -1.
    ini[0] = "-1";
    AdGame a(ini);
    Vomark::HoldDeliveries(true);
    a.ShowLevelAdvert();
    a.g.Run(60000);
    EXPECT_EQ(a.form.FScreen, gsAdvert) << "a negative wait never runs out";
}

// A failed start advertisement leads to the main menu and a failed exit advertisement leads to
// closing, as if no advertisement had been set.
TEST(AdScreen, TheFailedStartAndExitAdvertisementsGoOnToTheirScreens) {
    AdGame start;
    fs::remove("ads/start.jpg");
    start.ShowSplash();
    start.g.Run(10100);
    EXPECT_EQ(start.form.FScreen, gsMainMenu);

    AdGame quit;
    fs::remove("ads/exit.jpg");
    quit.ClickYesToQuit();
    quit.Frame();
    EXPECT_TRUE(quit.form.Shell.Closing);
}

// A worker slower than the splash screen: the advertisement screen waits with
// the logo for the library's answer, then goes on as the answer says.
TEST(AdScreen, AStartAnswerStillOnItsWayWhenTheSplashEndsIsWaitedFor) {
    // With the start picture removed, the late answer is a failure and the game moves on to the
    // main menu; otherwise the picture is shown.
    for (const bool pictureComes : {false, true}) {
        SCOPED_TRACE(pictureComes);
        AdGame a;
        if (!pictureComes) fs::remove("ads/start.jpg");
        Vomark::HoldDeliveries(true);
        a.ShowSplash();
        // Runs past the splash screen while the answer is held, so the advertisement screen has to
        // wait with the logo.
        a.g.Run(10100);
        ASSERT_EQ(a.form.FScreen, gsAdvert);
        EXPECT_EQ(a.Pixel(396, 296), 0x1234) << "the logo";
        Vomark::HoldDeliveries(false);
        a.Frame();
        a.g.Run(30);
        EXPECT_EQ(a.form.FScreen, pictureComes ? gsAdvert : gsMainMenu);
        EXPECT_EQ(a.form.Ads.AdPictureReady, pictureComes);
    }
}

TEST(AdScreen, ThePictureIsFittedIntoTheAreaNeverEnlarged) {
    struct Case {
        int W, H, areaW, areaH, w, h;
    };
    // Scaled by the smaller of areaW/W and areaH/H, capped at 1. So 100x400 in 300x200 takes 0.5
    // and becomes 50x200, while 200x100 stays as it is.
    const Case cases[] = {
        {400, 300, 300, 400, 300, 225},
        {400, 300, 300, 300, 300, 225},
        {200, 100, 300, 400, 200, 100},
        {300, 200, 300, 400, 300, 200},
        {100, 400, 300, 200, 50, 200},
    };
    AdGame a;
    for (const Case& c : cases) {
        const std::vector<uint8_t> jpeg = Jpeg(c.W, c.H, 10, 20, 30);
        // Feeds the picture straight to the download callback, without the library.
        ASSERT_TRUE(TMainForm::OnDownloadComplete("level", "level.jpg", jpeg.data(), static_cast<int32_t>(jpeg.size())));
        a.form.FAdParams.AreaWidth = c.areaW;
        a.form.FAdParams.AreaHeight = c.areaH;
        ASSERT_TRUE(a.form.PrepareAdPicture());
        EXPECT_EQ(a.form.FAdPicture.width, c.w) << c.W << "x" << c.H << " in " << c.areaW << "x" << c.areaH;
        EXPECT_EQ(a.form.FAdPicture.height, c.h) << c.W << "x" << c.H << " in " << c.areaW << "x" << c.areaH;
        // The 80x60 background is stretched to 800x600 every time.
        EXPECT_EQ(a.form.FAdBackground.width * 1000 + a.form.FAdBackground.height, 800600);
    }
}

TEST(AdScreen, TheFrameSurroundsThePictureOnTheBackground) {
    AdGame a;
    a.ShowLevelAdvert();
    a.Frame();
    const TMainForm& f = a.form;
    ASSERT_TRUE(f.Ads.AdPictureReady);
    // Left is 400-300/2; top is 300-225/2.
    EXPECT_EQ(f.FAdLeft, 250);
    EXPECT_EQ(f.FAdTop, 188) << "187.5 rounds to even";
    const uint16_t red = Rgb565(255, 0, 0), picture = f.FAdPicture.at(0, 0);
    // Red pixels: corners of the five-pixel frame, which starts at 245,183 (the picture's 250,188
    // less 5), and points along its edges.
    for (const auto& [x, y] : {std::pair{245, 183}, {554, 183}, {245, 416}, {554, 416}, {249, 300}, {552, 414}})
        EXPECT_EQ(a.Pixel(x, y), red) << x << "," << y;
    for (const auto& [x, y] : {std::pair{250, 188}, {549, 412}, {400, 300}})
        EXPECT_EQ(a.Pixel(x, y), picture) << x << "," << y;
    // Pixels just outside the frame, and the screen corners, show the background.
    for (const auto& [x, y] : {std::pair{244, 183}, {245, 182}, {555, 416}, {554, 417}, {0, 0}, {799, 599}})
        EXPECT_EQ(a.Pixel(x, y), f.FAdBackground.at(x, y)) << x << "," << y;
    EXPECT_NE(red, f.FAdBackground.at(0, 0));
    EXPECT_NE(red, picture);
}

TEST(AdScreen, AClickOrKeyEndsAShownAdvertisementAtOnce) {
    struct Case {
        TAdKind kind;
        bool key;
    };
    for (const Case c : {Case{TAdKind::akStart, false}, Case{TAdKind::akExit, true}, Case{TAdKind::akLevel, false},
                         Case{TAdKind::akLevel, true}}) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.key);
        std::vector<std::string> ini = DefaultIni();
        ini[1] = ini[2] = ini[4] = "-1";  // until dismissed
        AdGame a(ini);
        TMainForm& f = a.form;
        if (c.kind == TAdKind::akStart) {
            a.ShowSplash();
            a.RunUntilAdvert();
        } else if (c.kind == TAdKind::akExit) {
            a.ClickYesToQuit();
        } else {
            a.ShowLevelAdvert();
        }
        a.Frame();
        // Thirty thousand run steps leave it up with AdShowTicks still at zero.
        a.g.Run(30000);
        ASSERT_EQ(f.FScreen, gsAdvert) << "-1 keeps it up";
        EXPECT_EQ(f.Ads.AdShowTicks, 0);
        HostEvent e;
        e.type = c.key ? HostEvent::Type::kKeyDown : HostEvent::Type::kMouseDown;
        // The right button and the key code are set on every event; only the type differs between
        // cases.
        e.button = TMouseButton::kRight;
        e.key = 65;
        a.g.Send(e);
        a.g.Run(30);
        switch (c.kind) {
            case TAdKind::akStart: EXPECT_EQ(f.FScreen, gsMainMenu); break;
            case TAdKind::akExit: EXPECT_TRUE(f.Shell.Closing); break;
            case TAdKind::akLevel: EXPECT_EQ(f.FLevel, 2); EXPECT_EQ(f.FScreen, gsGame); break;
        }
        EXPECT_FALSE(a.g.host.arrowCursor);
    }
}

TEST(AdScreen, TheDownloadCallbacksRecordTheirResults) {
    AdGame a;
    TMainForm& f = a.form;
    // Null and empty zones are refused and recorded as -1.
    EXPECT_FALSE(TMainForm::OnPreDownload(nullptr));
    EXPECT_EQ(f.Ads.PreDownloadResult, -1);
    EXPECT_FALSE(TMainForm::OnPreDownload(""));
    EXPECT_TRUE(TMainForm::OnPreDownload("level"));
    EXPECT_EQ(f.Ads.PreDownloadResult, 1);

    const char data[] = "new";
    struct Case {
        const char *zone, *name;
        const void* data;
        int32_t size;
    };
    // A null zone, an empty name, null data and a zero size are each refused and recorded as -1.
    for (const Case c : {Case{nullptr, "n", data, 3}, Case{"z", "", data, 3}, Case{"z", "n", nullptr, 3},
                         Case{"z", "n", data, 0}}) {
        f.Ads.DownloadResult = 0;
        EXPECT_FALSE(TMainForm::OnDownloadComplete(c.zone, c.name, c.data, c.size));
        EXPECT_EQ(f.Ads.DownloadResult, -1);
    }
    // An older, longer file at the picture path must be fully replaced, with no trailing bytes and
    // no leftover temporary file.
    test::WriteFileText("ad.jpg", "an older and longer picture");
    EXPECT_TRUE(TMainForm::OnDownloadComplete("z", "n", data, 3));
    EXPECT_EQ(test::ReadFileText("ad.jpg"), "new") << "replaced, not overwritten in place";
    EXPECT_FALSE(fs::exists("ad.jpg.tmp"));

    f.FAdParams.PictureFile = "no-such-folder/ad.jpg";
    f.Ads.DownloadResult = 0;
    EXPECT_TRUE(TMainForm::OnDownloadComplete("z", "n", data, 3)) << "a file that cannot be written still counts";
    EXPECT_EQ(f.Ads.DownloadResult, 1);
}

}  // namespace
}  // namespace grostan
