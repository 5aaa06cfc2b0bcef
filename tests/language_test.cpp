// The interface in another language: which language the system asks for,
// the compiled translation, the pictures laid over the Russian ones, and the
// form in English (caption, message title, letters typed and written).

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "codec/submission_rules.h"
#include "game/sprites.h"
#include "platform/dx/image_list.h"
#include "platform/formats/data_file.h"
#include "platform/formats/message_catalogue.h"
#include "platform/system/language.h"
#include "platform/text/text.h"
#include "test_support.h"

namespace grostan {
namespace {

using test::HeadlessGame;

// Short names for the two languages every case compares against.
constexpr auto kRu = Language::kRussian;
constexpr auto kEn = Language::kEnglish;

// ---- Which language.

TEST(LanguageChoice, OneLocaleSettingNamesALanguageWeHaveOrNone) {
    // A setting may list entries separated by colons; the first that names English or Russian
    // decides, and empty entries are skipped. The code matches without regard to case and must be
    // exactly two letters, ended by the string's end, an underscore or an at sign, which is why
    // eng and english fail. C, POSIX and C.UTF-8 count as Russian; an empty setting, or one naming
    // only other languages, gives none.
    const struct {
        const char* setting;
        std::optional<Language> expected;
    } cases[] = {
        {"en_US.UTF-8", kEn}, {"en_GB", kEn},        {"en", kEn},          {"EN_au.utf8", kEn},
        {"en@boldquot", kEn}, {"ru_RU.UTF-8", kRu},  {"ru", kRu},          {"C", kRu},
        {"POSIX", kRu},       {"C.UTF-8", kRu},      {"fr_FR.UTF-8", {}},  {"", {}},
        {"eng", {}},          {"fr:en_GB:ru", kEn},  {"de:ru:en", kRu},    {"fr:de", {}},
        {":en", kEn},         {"english", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageFromLocale(c.setting), c.expected) << "'" << c.setting << "'";
}

// LANGUAGE is tried before the rest, and LC_ALL and LC_MESSAGES each before LANG; a variable that
// is unset, empty or names only languages we lack passes to the next, and when none decides the
// result is Russian.
TEST(LanguageChoice, TheFirstVariableThatNamesALanguageWeHaveDecides) {
    using Env = std::map<std::string, std::string>;
    const struct {
        Env env;
        Language expected;
        const char* why;
    } cases[] = {
        {{}, kRu, "nothing set: the game's own language"},
        {{{"LANG", "en_US.UTF-8"}}, kEn, "LANG alone"},
        {{{"LANG", "ru_RU.UTF-8"}}, kRu, "Russian asked for"},
        {{{"LANG", "C"}}, kRu, "the C locale is the untranslated game"},
        {{{"LANG", "fr_FR.UTF-8"}}, kRu, "a language we lack"},
        {{{"LANGUAGE", "en_GB:en"}, {"LANG", "ru_RU.UTF-8"}}, kEn, "LANGUAGE comes first"},
        {{{"LANGUAGE", ""}, {"LC_ALL", "en_US.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, kEn, "an empty LANGUAGE is skipped"},
        {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, kRu, "LC_ALL=C overrides LANG"},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, kEn, "messages before LANG"},
        {{{"LANGUAGE", "fr"}, {"LANG", "en_US.UTF-8"}}, kEn, "a language we lack passes to the next"},
    };
    for (const auto& c : cases) {
        // The lookup is passed in, so these cases never read or change the process environment; an
        // unset name reads as an empty view.
        const Language got = LanguageFromEnvironment([&](const char* name) {
            const auto it = c.env.find(name);
            return it == c.env.end() ? std::string_view() : std::string_view(it->second);
        });
        EXPECT_EQ(got, c.expected) << c.why;
    }
}

// Codes match without regard to case; tags are read by their leading language subtag; both English
// Windows ids give English, and any other id, German included, falls back to Russian.
TEST(LanguageChoice, CodesTagsAndWindowsLanguages) {
    EXPECT_EQ(LanguageFromCode("en"), kEn);
    EXPECT_EQ(LanguageFromCode("RU"), kRu);
    EXPECT_EQ(LanguageFromCode("de"), std::nullopt);
    EXPECT_EQ(LanguageFromCode(""), std::nullopt);
    EXPECT_EQ(LanguageCode(kEn), "en");
    EXPECT_EQ(LanguageCode(kRu), "ru");
    EXPECT_EQ(LanguageFromTag("en-GB"), kEn);
    EXPECT_EQ(LanguageFromTag("ru-RU"), kRu);
    EXPECT_EQ(LanguageFromTag("*"), std::nullopt);
    EXPECT_EQ(LanguageFromTag("uk"), std::nullopt);
    EXPECT_EQ(LanguageFromWindowsId(0x0409), kEn);  // English (United States)
    EXPECT_EQ(LanguageFromWindowsId(0x0809), kEn);  // English (United Kingdom)
    EXPECT_EQ(LanguageFromWindowsId(0x0419), kRu);
    EXPECT_EQ(LanguageFromWindowsId(0x0407), kRu) << "German: the game's own language";
}

// ---- The letters of a name.

TEST(NameLetters, LatinGoesInOnlyWithTheEnglishInterfaceAndEveryLetterInLowerCase) {
    // Each row gives what the field stores for a typed byte under each alphabet, 0 meaning it is
    // refused. Latin is taken only with kRussianAndLatin and is always folded to lower case;
    // digits pass under both; several bytes above 127 are refused under both.
    const struct {
        unsigned char typed;
        unsigned char russian, english;  // what the field takes, 0 for nothing
    } cases[] = {
        {'a', 0, 'a'},         {'z', 0, 'z'},         {'Q', 0, 'q'},         {'A', 0, 'a'},
        {'7', '7', '7'},       {0xC0, 0xE0, 0xE0},    {0xDF, 0xFF, 0xFF},    {0xE5, 0xE5, 0xE5},
        {0xDE, 0, 0},          {0xFE, 0, 0},          {0xA8, 0, 0},          {0xB8, 0, 0},
        {' ', 0, 0},           {'@', 0, 0},           {'[', 0, 0},           {'{', 0, 0},
        {'`', 0, 0},           {'|', 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameFieldCharacter(c.typed, NameAlphabet::kRussian), c.russian) << int(c.typed);
        EXPECT_EQ(NameFieldCharacter(c.typed, NameAlphabet::kRussianAndLatin), c.english) << int(c.typed);
    }
}

// IsNameCharacter is checked for all 256 bytes: digits, lower-case Latin, 224 to 253 and 255 pass,
// while 254, upper case and every other byte fail.
TEST(NameLetters, TheSharedRuleTakesBothAlphabetsInLowerCaseOnly) {
    for (int c = 0; c < 256; ++c) {
        const bool expected = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 224 && c <= 253) || c == 255;
        EXPECT_EQ(IsNameCharacter(static_cast<unsigned char>(c)), expected) << c;
    }
}

// ---- The compiled translation.

TEST(MessageCatalogueFile, ReadsBothByteOrdersAndLeavesTheHeaderOut) {
    // test::CompiledTranslation builds a compiled gettext catalogue in the given byte order; the
    // entry with the empty original is the catalogue's header and must not appear among the parsed
    // texts.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"}, {"ДА", "YES"}, {"НЕТ", "NO"}};
    for (const bool big : {false, true}) {
        const MessageCatalogue c = ParseMessageCatalogue("t.mo", test::CompiledTranslation(texts, big));
        EXPECT_EQ(c, (MessageCatalogue{{"ДА", "YES"}, {"НЕТ", "NO"}})) << (big ? "big-endian" : "little-endian");
    }
}

TEST(MessageCatalogueFile, DamagedFilesAreRefusedWithTheirName) {
    const std::vector<uint8_t> good = test::CompiledTranslation({{"ДА", "YES"}});
    // Each damaged copy changes one spot of a valid catalogue: the magic number at byte 0, the
    // first text offset at byte 32, the originals table offset at byte 12, a count byte at byte
    // 11, or the tail. Acceptance is reported as a failure, and every refusal must be a
    // DataFileError whose message names the file.
    std::vector<uint8_t> badMagic = good;
    badMagic[0] ^= 1;
    std::vector<uint8_t> textOutside = good;
    textOutside[28 + 4] = 0xF0;  // the original's offset, far past the end
    std::vector<uint8_t> tableOutside = good;
    tableOutside[12] = 0xF0;  // the originals' table
    std::vector<uint8_t> hugeCount = good;
    hugeCount[11] = 0x7F;
    const std::vector<uint8_t> truncated(good.begin(), good.end() - 3);  // the last text's end mark and more
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {{"empty", {}},           {"short header", {0xde, 0x12, 0x04, 0x95}},
                 {"bad magic", badMagic}, {"text outside", textOutside},
                 {"table outside", tableOutside}, {"huge count", hugeCount},
                 {"truncated", truncated}};
    for (const auto& c : cases) {
        try {
            ParseMessageCatalogue("broken.mo", c.bytes);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const DataFileError& e) {
            EXPECT_NE(std::strstr(e.what(), "broken.mo"), nullptr) << c.what << ": " << e.what();
        }
    }
}

// ---- The built English data.

const std::filesystem::path kEnglishData = std::filesystem::path(GAME_DIR) / "Data" / "en";

TEST(EnglishData, TheTranslationHoldsTheGamesOwnTexts) {
    // Reads the catalogue built under GAME_DIR/Data/en; beyond three known texts, every
    // translation must be non-empty and, converted to the single-byte Windows code page, contain
    // none of the listed bytes.
    const MessageCatalogue c = ReadMessageCatalogue((kEnglishData / "texts.mo").string());
    EXPECT_EQ(c.at("Гростан"), "Grostan");
    EXPECT_EQ(c.at("Гростан [ПАУЗА]"), "Grostan [PAUSED]");
    EXPECT_EQ(c.at("НОВАЯ ИГРА"), "NEW GAME");
    for (const auto& [russian, english] : c) {
        EXPECT_FALSE(english.empty()) << russian;
        EXPECT_EQ(Utf8ToCp1251(english).find_first_of("\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE5\xEE"), std::string::npos)
            << "Cyrillic left in the English of " << russian;
    }
}

TEST(EnglishData, OnlyPicturesWithWordsDifferAndEachKeepsItsNameAndSize) {
    // Every picture in the English file must exist under the same name in the Russian file with
    // the same size and pattern size but different pixels. The name lists then fix which pictures
    // must and must not be translated; names compare exactly, so help1 and Help1 are different
    // pictures.
    std::map<std::string, GraphicItem> russian;
    for (GraphicItem& item : ReadGraphicFile(std::string(GAME_DIR) + "/Data/Graphic.dxg"))
        russian.emplace(item.name, std::move(item));
    std::set<std::string> names;
    for (const GraphicItem& item : ReadGraphicFile((kEnglishData / "Graphic.dxg").string())) {
        names.insert(item.name);
        const auto found = russian.find(item.name);
        ASSERT_NE(found, russian.end()) << item.name;
        EXPECT_EQ(item.picture.width, found->second.picture.width) << item.name;
        EXPECT_EQ(item.picture.height, found->second.picture.height) << item.name;
        EXPECT_EQ(item.patternWidth, found->second.patternWidth) << item.name;
        EXPECT_EQ(item.patternHeight, found->second.patternHeight) << item.name;
        EXPECT_NE(item.picture.pixels, found->second.picture.pixels) << item.name << " is the same in both";
    }
    for (const char* words : {"menu", "Splash Screen", "SceneExit", "bgGameOver", "fon_help", "fon_options",
                              "fon_high_scores", "Help1", "Help2", "Help3", "Help4", "help2", "help4", "Exit_Main",
                              "ClearHighScore", "Enter_Name", "pause", "Word_Level_begin", "level", "Fight",
                              "Start Game", "High Score_Back", "ExitGame_Yes", "Options_full_screen"})
        EXPECT_EQ(names.count(words), 1u) << words << " carries words but has no English picture";
    for (const char* noWords : {"fon_all", "pricel", "cifra0", "Health_5", "Lifes_3", "help1", "help3",
                                "Bukva_a", "Bukva_\xE0", "terror1", "Scene1"})
        EXPECT_EQ(names.count(noWords), 0u) << noWords << " has no words to translate";
}

// ---- The collection laid over another.

TEST(PictureOverride, ReplacesByExactNameAddsNewNamesAndKeepsTheRest) {
    test::TempFolder dir("grostan-override");
    const std::string base = (dir / "base.dxg").string(), over = (dir / "over.dxg").string();
    // The base holds menu, help1 and Help1; the overlay replaces Help1 and adds extra, so four
    // pictures remain, and a lookup of EXTRA still finds the added extra.
    WriteGraphicFile(base, {test::SolidPicture("menu", 4, 4, 0x1111), test::SolidPicture("help1", 2, 2, 0x2222),
                            test::SolidPicture("Help1", 3, 3, 0x3333)});
    WriteGraphicFile(over, {test::SolidPicture("Help1", 3, 3, 0x4444), test::SolidPicture("extra", 1, 1, 0x5555)});
    TDXImageList list;
    list.LoadFromFile(base);
    list.OverrideFromFile(over);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.FindPicture("menu").Picture().at(0, 0), 0x1111);
    EXPECT_EQ(list.FindPicture("help1").Picture().at(0, 0), 0x2222) << "letter case tells the two apart";
    EXPECT_EQ(list.FindPicture("Help1").Picture().at(0, 0), 0x4444);
    EXPECT_EQ(list.FindPicture("EXTRA").Picture().at(0, 0), 0x5555);

    // A missing overlay file throws DataFileError and leaves the list as it was.
    EXPECT_THROW(list.OverrideFromFile((dir / "missing.dxg").string()), DataFileError);
    EXPECT_EQ(list.FindPicture("Help1").Picture().at(0, 0), 0x4444) << "a failed override keeps what was there";
}

// ---- The form in English.

TEST(EnglishForm, CaptionAndMessageTitleInEnglishAndTheEnglishPictures) {
    HeadlessGame g(kEn);
    // The menu's first pixel matching test::kTranslatedMenuColor shows the English picture was
    // laid over the Russian one; the paused caption comes from the translation too, and unpausing
    // restores the plain caption.
    EXPECT_EQ(g.host.caption, "Grostan");
    EXPECT_EQ(g.app.Messages().Title, "Grostan");
    EXPECT_EQ(g.form.ImageList.FindPicture("menu").Picture().at(0, 0), test::kTranslatedMenuColor);
    g.form.SetScreen(gsGame);
    g.form.Play.LevelIntro = false;
    g.form.GamePauseClick();
    EXPECT_EQ(g.host.caption, "Grostan [PAUSED]");
    g.form.GamePauseClick();
    EXPECT_EQ(g.host.caption, "Grostan");
}

// The form started in a game folder with the English data laid out or not.
struct FormIn {
    // Builds the form by hand, unlike HeadlessGame, so the folder can get or lack its English data
    // and the language is set before Create runs. Members are declared in dependency order: app
    // takes host, and form takes both.
    explicit FormIn(Language language, bool englishData) {
        if (englishData) folder.AddTranslation(kEn);
        form.ThisRun.InterfaceLanguage = language;
        form.Create();
    }
    test::GameFolder folder;
    HeadlessHost host;
    TApplication app{host};
    TMainForm form{app, host};
};

TEST(EnglishForm, RussianStaysAsItIsEvenWithTheEnglishDataPresent) {
    // Asking for Russian keeps the Russian caption, title and menu picture even with the English
    // data present.
    FormIn g(kRu, true);
    EXPECT_EQ(g.host.caption, kCaption);
    EXPECT_EQ(g.app.Messages().Title, kGameTitle);
    EXPECT_NE(g.form.ImageList.FindPicture("menu").Picture().at(0, 0), test::kTranslatedMenuColor);
}

TEST(EnglishForm, WithoutTheLanguagesDataTheGameRunsInRussian) {
    // Asking for English without the English data falls back to the Russian caption and pictures.
    FormIn g(kEn, false);
    EXPECT_EQ(g.host.caption, kCaption);
    EXPECT_NE(g.form.ImageList.FindPicture("menu").Picture().at(0, 0), test::kTranslatedMenuColor);
}

std::string Typed(Language language, const std::string& keys) {
    // Unlike the input tests, each key travels through the host's event queue and the
    // application's step loop; stepping until no event is due lets each key be handled before the
    // next is posted. Edit mode is forced on and the field cleared first.
    HeadlessGame g(language);
    g.form.SetScreen(gsOptions);
    g.form.Edit1.Text.clear();
    g.form.GamegoEdit.Checked = true;
    for (const char c : keys) {
        HostEvent e;
        e.type = HostEvent::Type::kKeyPress;
        e.ch = static_cast<unsigned char>(c);
        g.host.Post(e);
        while (g.host.EventDue()) g.app.Step();
    }
    return g.form.Edit1.Text;
}

TEST(EnglishForm, TheFieldsTakeLatinInLowerCaseOnlyInEnglish) {
    // In English the Latin letters stay, folded to lower case, while spaces and the last byte are
    // dropped; in Russian only the digit and the first high byte, folded, remain.
    EXPECT_EQ(Typed(kEn, "Tom Lee 7\xC0\xFE"), "tomlee7\xE0");
    EXPECT_EQ(Typed(kRu, "Tom Lee 7\xC0\xFE"), "7\xE0");
}

TEST(EnglishForm, LatinLettersAreWrittenInEnglishAndSkippedInRussian) {
    for (const Language language : {kEn, kRu}) {
        HeadlessGame g(language);
        // The engine is cleared first so only the Bukva sprites WriteText makes are counted; each
        // carries a picture named Bukva_ plus its character, and in Russian the Latin letters get
        // none.
        g.form.SpriteEngine.Clear();
        g.form.WriteText("ab\xE0", 1, 0, 0);
        std::vector<std::string> written;
        for (int i = 0; i < g.form.SpriteEngine.ChildCount(); ++i)
            if (auto* b = dynamic_cast<Bukva*>(g.form.SpriteEngine.Child(i))) written.push_back(b->Image->Name());
        const std::vector<std::string> expected =
            language == kEn ? std::vector<std::string>{"Bukva_a", "Bukva_b", "Bukva_\xE0"}
                            : std::vector<std::string>{"Bukva_\xE0"};
        EXPECT_EQ(written, expected) << LanguageCode(language);
    }
}

}  // namespace
}  // namespace grostan
