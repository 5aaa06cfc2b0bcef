// The settings and high-score file: what start-up reads from it, what leaving
// a screen writes, and files that are short, garbled or cannot be written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "codec/codec.h"
#include "test_support.h"

namespace grostan {
namespace {

namespace fs = std::filesystem;

const std::string kTavik = "\xD2\xE0\xE2\xE8\xEA";  // the default name

// Creates no parent folders, so the folder must already exist.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each plain value encoded on its own CR LF line, as the game writes them.
std::string EncodedFile(const std::vector<std::string>& values) {
    // Each value is encoded and then ended with CR LF, the layout SplitCrLf expects.
    std::string file;
    for (const std::string& v : values) file += EncodeText(v) + "\r\n";
    return file;
}

// Splits only at CR LF. Bytes after the last CR LF are not returned, and the check after the loop
// then fails the test. For "a\r\nb\r\n" it returns a and b, with at ending at 6, the size of the
// input.
std::vector<std::string> SplitCrLf(const std::string& file) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(file.substr(at, end - at));
    EXPECT_EQ(at, file.size()) << "every line ends with CR LF";
    return lines;
}

// The real game started in a folder that already holds "Config.cfg" (or a
// folder of that name, or nothing when `config` is null).
struct GameWithConfig {
    // Members are built in declaration order, so host exists before app and both exist before
    // form, which is given them.
    test::GameFolder folder;
    HeadlessHost host;
    TApplication app{host};
    TMainForm form{app, host};

    // The file or folder is put in place and the run's display mode is set before Create, because
    // start-up reads Config.cfg and settles the mode at that point.
    explicit GameWithConfig(const std::string* config, bool configIsFolder = false,
                            std::optional<bool> fullScreenThisRun = std::nullopt) {
        if (config) WriteFile(folder.Path() / "Config.cfg", *config);
        if (configIsFolder) fs::create_directory(folder.Path() / "Config.cfg");
        form.ThisRun.FullScreen = fullScreenThisRun;
        form.Create();
    }
    std::string Stored() const { return test::ReadFileText(folder.Path() / "Config.cfg"); }
};

// The written file must hold 25 lines: three switches, two texts, then a name and a score for each
// of the ten rows, all in SymbolAlphabet. The second start must show every value written, while
// row 6, never changed, keeps the default name and 500.
TEST(Settings, WhatIsWrittenIsReadBackAtTheNextStart) {
    std::string stored;
    {
        GameWithConfig g(nullptr);
        // The default is window mode, so one click stores full screen.
        g.form.GameFullScreenClick();
        g.form.GameMusic.Checked = false;
        g.form.Edit1.Text = "\xEF\xF0\xE8\xE2\xE5\xF2 1";  // "привет 1"
        g.form.Edit2.Text = "Player";
        g.form.HighScores[0] = {"Hero5", 99999};          // 5 bytes: no padding
        g.form.HighScores[1] = {"TenLetters", -42};       // 10 bytes: no padding
        g.form.HighScores[9] = {"\xC0\xE7", 2147483647};  // "Аз"
        g.form.WriteConfig();
        // After WriteConfig, FAddText and FPlayerName match the two edit boxes.
        EXPECT_EQ(g.form.FAddText, g.form.Edit1.Text);
        EXPECT_EQ(g.form.FPlayerName, "Player");
        stored = g.Stored();
    }
    const std::vector<std::string> lines = SplitCrLf(stored);
    ASSERT_EQ(lines.size(), 25u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find_first_not_of(SymbolAlphabet), std::string::npos) << line;

    GameWithConfig g(&stored);
    EXPECT_TRUE(g.form.GameFullScreen.Checked);
    EXPECT_TRUE(g.host.fullScreen);
    EXPECT_FALSE(g.form.GameMusic.Checked);
    EXPECT_TRUE(g.form.GameSound.Checked);
    EXPECT_EQ(g.form.Edit1.Text, "\xEF\xF0\xE8\xE2\xE5\xF2 1");
    EXPECT_EQ(g.form.FAddText, g.form.Edit1.Text);
    EXPECT_EQ(g.form.Edit2.Text, "Player");
    EXPECT_EQ(g.form.FPlayerName, "Player");
    EXPECT_EQ(g.form.HighScores[0].Name, "Hero5");
    EXPECT_EQ(g.form.HighScores[0].Score, 99999);
    EXPECT_EQ(g.form.HighScores[1].Name, "TenLetters");
    EXPECT_EQ(g.form.HighScores[1].Score, -42);
    EXPECT_EQ(g.form.HighScores[5].Name, kTavik);
    EXPECT_EQ(g.form.HighScores[5].Score, 500);
    EXPECT_EQ(g.form.HighScores[9].Name, "\xC0\xE7");
    EXPECT_EQ(g.form.HighScores[9].Score, 2147483647);
    // Every start rewrites the file with what it has just read.
    EXPECT_EQ(g.Stored(), stored);
}

// A hand-edited file may hold any score: the table opens with it (a
// negative score shows as 0) and the file keeps it as stored.
TEST(Settings, StoredScoresOfAnySignAndSizeOpenTheTable) {
    for (const std::string score : {"-1", "-2147483648", "2147483647", "1000000000", "-500"}) {
        SCOPED_TRACE(score);
        std::vector<std::string> values = {"false", "true", "true", "", ""};
        for (int row = 0; row < 10; ++row) {
            values.push_back("Hero5");
            std::string text = row == 4 ? score : "100";
            while (text.size() % 5 != 0) text += '%';  // stored texts are padded to five bytes
            values.push_back(text);
        }
        const std::string stored = EncodedFile(values);
        GameWithConfig g(&stored);
        ASSERT_EQ(g.form.HighScores[4].Score, std::stoi(score));
        g.form.SetScreen(gsHighScores);
        g.app.RunUntil(g.host.NowMs() + 100);
        EXPECT_EQ(g.form.FScreen, gsHighScores);
        g.form.SetScreen(gsMainMenu);
        std::string back = DecodeText(SplitCrLf(g.Stored())[14]);
        while (!back.empty() && back.back() == '%') back.pop_back();
        EXPECT_EQ(back, score);
    }
}

// A settings file written by the game on 14 December 2026, kept as it was.
// Any change to the codec's table or the file's layout would make every
// player's stored file unreadable; this file would then read wrong.
TEST(Settings, AFileStoredByAnEarlierVersionReadsAndWritesTheSame) {
    // FIXTURE_DIR names the folder that holds the kept file.
    const std::string stored = test::ReadFileText(fs::path(FIXTURE_DIR) / "Config.cfg");
    ASSERT_EQ(SplitCrLf(stored).size(), 25u);
    GameWithConfig g(&stored);
    EXPECT_FALSE(g.form.GameFullScreen.Checked);
    EXPECT_FALSE(g.form.GameMusic.Checked);
    EXPECT_TRUE(g.form.GameSound.Checked);
    EXPECT_EQ(g.form.Edit1.Text, "\xEF\xF0\xE8\xE2\xE5\xF2 12");  // "привет 12"
    EXPECT_EQ(g.form.Edit2.Text, "\xE8\xE2\xE0\xED");              // "иван"
    // The rows as the kept file stores them: names of up to ten bytes, and scores from 2147483647
    // down to -42.
    const std::vector<TLocal_HighScores> rows = {
        {"\xE8\xE2\xE0\xED", 2147483647},       {"\xEC\xE0\xF8\xE0 \xFF 1234", 98765},
        {kTavik, 3000},                         {"\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9", 2500},
        {"0123456789", 2000},                   {kTavik, 1500},
        {"\xFE\xB8", 1000},                     {kTavik, 500},
        {"z", 0},                               {kTavik, -42},
    };
    for (size_t row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(g.form.HighScores[row].Name, rows[row].Name) << "row " << row + 1;
        EXPECT_EQ(g.form.HighScores[row].Score, rows[row].Score) << "row " << row + 1;
    }
    EXPECT_EQ(g.Stored(), stored) << "the start's rewrite gives the same bytes";
}

TEST(Settings, SwitchesGoUnpaddedAndFreeTextsArePaddedToFiveBytes) {
    GameWithConfig g(nullptr);
    g.form.Edit1.Text = "";
    g.form.Edit2.Text = "abc";
    g.form.HighScores[0].Name = "abcdef";
    g.form.HighScores[0].Score = 7;
    g.form.HighScores[1].Name = "";
    g.form.WriteConfig();
    const std::vector<std::string> lines = SplitCrLf(g.Stored());
    ASSERT_EQ(lines.size(), 25u);

    struct Case {
        size_t line;  // 1-based
        std::string decoded;
        size_t symbols;
    };
    const Case cases[] = {
        {1, "false", 8},  // window mode
        {2, std::string("\0true", 5), 7},
        {3, std::string("\0true", 5), 7},
        {4, "", 0},  // an empty text stays an empty line
        {5, "abc%%", 8},
        {6, "abcdef%%%%", 16},
        {7, "7%%%%", 8},
        {8, "", 0},
        {9, "2500%", 8},
        {10, kTavik, 8},
        {25, "100%%", 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lines[c.line - 1].size(), c.symbols) << "line " << c.line;
        EXPECT_EQ(DecodeText(lines[c.line - 1]), c.decoded) << "line " << c.line;
    }
}

// A switch is off only when its line decodes to exactly "false", so an empty file or an empty
// first line shows full screen, and a missing music or sound line leaves it on. Lines may end in
// LF alone, characters outside the alphabet are dropped, and trailing % are stripped from texts. A
// name or score that is empty, not a number or outside int32 keeps that field's default, while the
// rest of the row is still read.
TEST(Settings, MissingShortAndGarbledFilesKeepTheDefaultsOfWhatTheyLack) {
    const std::string e;  // an empty line
    struct Case {
        const char* what;
        std::string file;
        bool fullScreen, music, sound;
        std::string edit1, edit2;
        std::vector<std::pair<std::string, int32_t>> rows;  // rows 1, 2, ... as read
    };
    const std::vector<std::string> allFalse = {"false", "false", "false"};
    // Builds a file whose three switches are off and whose two texts are empty, followed by the
    // given row lines.
    const auto withRows = [&](std::vector<std::string> values) {
        std::vector<std::string> v = allFalse;
        v.insert(v.end(), {"", ""});
        v.insert(v.end(), values.begin(), values.end());
        return EncodedFile(v);
    };
    // -2147483647 - 1 spells the int32 minimum without the literal 2147483648, which does not fit
    // an int.
    const Case cases[] = {
        {"empty file", "", true, true, true, "", "", {{kTavik, 3000}, {kTavik, 2500}}},
        {"line 1 true", EncodedFile({"true"}), true, true, true, "", "", {{kTavik, 3000}}},
        {"line 1 empty", "\r\n" + EncodedFile({"false", "false"}), true, false, false, "", "", {}},
        {"two lines", EncodedFile({"false", "false"}), false, false, true, "", "", {{kTavik, 3000}}},
        {"three lines, LF only", EncodeText("false") + "\n" + EncodeText("true") + "\n" + EncodeText("false"),
         false, true, false, "", "", {}},
        {"texts lose every trailing %", EncodedFile({"false", "false", "false", "50%%%", "ab%%%"}), false, false,
         false, "50", "ab", {}},
        {"name of only % reads as empty", withRows({"%%%%%", "123%%"}), false, false, false, "", "", {{"", 123}}},
        {"empty name line keeps the name, not the score", withRows({"", "77777", "Bob%%"}), false, false, false,
         "", "", {{kTavik, 77777}, {"Bob", 2500}}},
        {"score that is no number keeps the score", withRows({"Ann%%", "12a%%", "Bob%%", "-5%%%"}), false, false,
         false, "", "", {{"Ann", 3000}, {"Bob", -5}}},
        {"score out of range keeps the score", withRows({"Ann%%", "2147483648", "Bob%%", "-2147483648%%%%"}), false,
         false, false, "", "", {{"Ann", 3000}, {"Bob", -2147483647 - 1}}},
        {"foreign characters are dropped", " " + EncodeText("false") + "x\r\n" + EncodeText("false") + "\r\n",
         false, false, true, "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWithConfig g(&c.file);
        EXPECT_EQ(g.form.GameFullScreen.Checked, c.fullScreen);
        EXPECT_EQ(g.host.fullScreen, c.fullScreen);
        EXPECT_EQ(g.form.GameMusic.Checked, c.music);
        EXPECT_EQ(g.form.GameSound.Checked, c.sound);
        EXPECT_EQ(g.form.Edit1.Text, c.edit1);
        EXPECT_EQ(g.form.FAddText, c.edit1);
        EXPECT_EQ(g.form.Edit2.Text, c.edit2);
        EXPECT_EQ(g.form.FPlayerName, c.edit2);
        for (size_t row = 0; row < c.rows.size(); ++row) {
            EXPECT_EQ(g.form.HighScores[row].Name, c.rows[row].first) << "row " << row + 1;
            EXPECT_EQ(g.form.HighScores[row].Score, c.rows[row].second) << "row " << row + 1;
        }
        // Rows the file does not reach are checked only for their default scores.
        for (size_t row = c.rows.size(); row < 10; ++row)
            EXPECT_EQ(g.form.HighScores[row].Score, DefaultHighScores[row].Score) << "row " << row + 1;
    }
}

// With no file, start-up writes all 25 default lines, window mode first. The save goes through
// Config.cfg.tmp, as the failed-write tests show, and no such file may remain.
TEST(Settings, FirstStartCreatesTheFileWithTheDefaults) {
    GameWithConfig g(nullptr);
    EXPECT_FALSE(g.form.GameFullScreen.Checked);
    const std::vector<std::string> lines = SplitCrLf(g.Stored());
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(DecodeText(lines[0]), "false");
    EXPECT_EQ(DecodeText(lines[4]), "");
    EXPECT_EQ(DecodeText(lines[23]), kTavik);
    EXPECT_EQ(DecodeText(lines[24]), "100%%");
    EXPECT_FALSE(fs::exists(g.folder.Path() / "Config.cfg.tmp"));
}

TEST(Settings, AFileThatCannotBeReadKeepsTheDefaults) {
    // A folder at Config.cfg is treated as an unreadable file: every switch and all ten rows keep
    // their defaults, and the player is shown no message.
    GameWithConfig g(nullptr, /*configIsFolder=*/true);
    EXPECT_FALSE(g.form.GameFullScreen.Checked);
    EXPECT_TRUE(g.form.GameMusic.Checked);
    for (size_t row = 0; row < 10; ++row) {
        EXPECT_EQ(g.form.HighScores[row].Name, DefaultHighScores[row].Name);
        EXPECT_EQ(g.form.HighScores[row].Score, DefaultHighScores[row].Score);
    }
    // Nor can it be written over; the attempt leaves nothing behind.
    EXPECT_TRUE(fs::is_directory(g.folder.Path() / "Config.cfg"));
    EXPECT_FALSE(fs::exists(g.folder.Path() / "Config.cfg.tmp"));
    EXPECT_TRUE(g.app.Messages().Shown().empty());
}

TEST(Settings, AFailedWriteKeepsTheStoredFile) {
    GameWithConfig g(nullptr);
    const std::string before = g.Stored();
    fs::create_directory(g.folder.Path() / "Config.cfg.tmp");  // the write cannot even start
    g.form.Edit2.Text = "Changed";
    g.form.WriteConfig();
    // The stored bytes are still those of the first start's write, without Changed.
    EXPECT_EQ(g.Stored(), before);

    fs::remove(g.folder.Path() / "Config.cfg.tmp");
    g.form.WriteConfig();
    EXPECT_EQ(DecodeText(SplitCrLf(g.Stored())[4]), "Changed%%%");
    EXPECT_FALSE(fs::exists(g.folder.Path() / "Config.cfg.tmp"));
}

// The player hears of a save that failed; the stored file stays as it was.
TEST(Settings, AFailedSaveIsReported) {
    GameWithConfig g(nullptr);
    std::vector<std::string> told;
    // Records each problem the game reports while saving.
    g.form.ThisRun.SaveProblem = [&told](const std::string& problem) { told.push_back(problem); };
    fs::create_directory(g.folder.Path() / "Config.cfg.tmp");
    g.form.WriteConfig();
    // One failed save gives exactly one report, and it names Config.cfg.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("Config.cfg"), std::string::npos) << told[0];

    fs::remove(g.folder.Path() / "Config.cfg.tmp");
    g.form.WriteConfig();
    EXPECT_EQ(told.size(), 1u) << "a save that worked is not reported";
}

// --fullscreen and --window choose the mode of one run: the stored mode stays
// in the file until the player switches the mode in the game.
TEST(Settings, TheRunsOwnDisplayModeIsShownButNotSaved) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
        std::optional<bool> thisRun;
        bool shown;
        const char* stored;
    };
    const Case cases[] = {
        {"no file, no option", std::nullopt, std::nullopt, false, "false"},
        {"no file, --fullscreen", std::nullopt, true, true, "false"},
        {"no file, --window", std::nullopt, false, false, "false"},
        {"window saved, --fullscreen", EncodedFile({"false"}), true, true, "false"},
        {"full screen saved, --window", EncodedFile({"true"}), false, false, "true"},
        {"full screen saved, --fullscreen", EncodedFile({"true"}), true, true, "true"},
        {"full screen saved, no option", EncodedFile({"true"}), std::nullopt, true, "true"},
    };
    const auto storedMode = [](const GameWithConfig& g) {
        const std::string line = DecodeText(SplitCrLf(g.Stored()).at(0));
        return line == "false" ? "false" : "true";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWithConfig g(c.file ? &*c.file : nullptr, false, c.thisRun);
        EXPECT_EQ(g.form.GameFullScreen.Checked, c.shown);
        EXPECT_EQ(g.host.fullScreen, c.shown);
        EXPECT_STREQ(storedMode(g), c.stored);  // written when start-up left the high-score screen

        // The player's own switch is saved from then on, whichever way it goes.
        g.form.GameFullScreenClick();
        g.form.WriteConfig();
        // Each click flips the mode from what was shown, and WriteConfig stores it, so the file
        // follows the player's own switch even when the run started from its option.
        EXPECT_STREQ(storedMode(g), c.shown ? "false" : "true");
        g.form.GameFullScreenClick();
        g.form.WriteConfig();
        EXPECT_STREQ(storedMode(g), c.shown ? "true" : "false");
    }
}

}  // namespace
}  // namespace grostan
