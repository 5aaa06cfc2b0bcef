// What the game tells its host about typing and the display: where the text
// field being typed into is (for an on-screen keyboard or an input method)
// and when typing ends, and a full screen the display left by itself.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "assets/layout.h"
#include "codec/codec.h"
#include "game/highlights.h"
#include "test_support.h"

namespace grostan {
namespace {

// Builds an event of the given kind at (x, y). Every other field is left as HostEvent's default
// construction leaves it, so callers set key, ch or shift afterwards.
HostEvent Event(HostEvent::Type type, int x = 0, int y = 0) {
    HostEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

// Treats the HotRect's X2 and Y2 as the last pixels inside and gives a TRect that ends one past
// them. For example, X1 100 and X2 199 become Left 100 and Right 200.
TRect Field(const layout::HotRect& hot) { return {hot.X1, hot.Y1, hot.X2 + 1, hot.Y2 + 1}; }

// Turns an optional rectangle into text, so that expected and reported fields compare as strings
// and print readably when they differ. An empty optional becomes "no field".
std::string Describe(const std::optional<TRect>& r) {
    if (!r) return "no field";
    return std::to_string(r->Left) + "," + std::to_string(r->Top) + " - " + std::to_string(r->Right) + "," +
           std::to_string(r->Bottom);
}

class TextEntry : public ::testing::Test {
protected:
    // Moves the pointer first so that the press lands where the pointer is. Each Send steps the
    // application until the host has nothing more due.
    void Click(int x, int y) {
        game.Send(Event(HostEvent::Type::kMouseMove, x, y));
        game.Send(Event(HostEvent::Type::kMouseDown, x, y));
        game.Send(Event(HostEvent::Type::kMouseUp, x, y));
    }
    // Alt is set only for the Alt+Enter full-screen switch.
    void Key(uint16_t key, bool alt = false) {
        HostEvent e = Event(HostEvent::Type::kKeyDown);
        e.key = key;
        e.shift.Alt = alt;
        game.Send(e);
    }
    // A key press that carries one byte of the game's 8-bit text, as opposed to Key's key code.
    void Type(unsigned char c) {
        HostEvent e = Event(HostEvent::Type::kKeyPress);
        e.ch = c;
        game.Send(e);
    }
    // Counts the live sprites of type T. Killed sprites can still sit in the engine, so IsDead is
    // checked.
    template <class T>
    int Alive() {
        int n = 0;
        for (int i = 0; i < form.SpriteEngine.ChildCount(); ++i)
            if (auto* s = dynamic_cast<T*>(form.SpriteEngine.Child(i)); s && !s->IsDead) ++n;
        return n;
    }
    // A score of 2600 is enough to enter the high scores: the first test finds it stored at
    // HighScores[1] once the name is confirmed.
    void QualifyingGameOver() {
        form.SetScreen(gsGameOver);
        form.FScore = 2600;
        game.Run(5050);  // the name panel comes after the game-over delay
    }

    test::HeadlessGame game;
    TMainForm& form = game.form;
};

// Each step, then a few frames: the host has been told of every change, once.
TEST_F(TextEntry, TheHostLearnsWhereTypingGoesAndWhenItEnds) {
    const TRect options = Field(layout::kOptionsTextField), name = Field(layout::kNameField);
    // One scripted action and the field the host should then know of; std::nullopt means no text
    // field is being typed into.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::optional<TRect> field;
    };
    const Step steps[] = {
        {"splash screen", [] {}, std::nullopt},
        {"options with an empty field", [&] { form.SetScreen(gsOptions); }, options},
        {"a letter typed", [&] { Type(0xE0); }, options},
        {"a click elsewhere, the field not empty", [&] { Click(100, 100); }, std::nullopt},
        {"a click on the field", [&] { Click(500, 420); }, options},
        {"Backspace", [&] { Key(kKeyBackspace); }, options},
        {"a click elsewhere, the field empty again", [&] { Click(100, 100); }, options},
        {"Esc leaves the options", [&] { Key(kKeyEsc); }, std::nullopt},
        {"game over, the delay not over", [&] { form.SetScreen(gsGameOver); form.FScore = 2600; game.Run(1000); },
         std::nullopt},
        {"name entry after a qualifying game", [&] { game.Run(4100); }, name},
        {"a name typed", [&] { Type(0xC8); Type(0xE2); }, name},
        {"Enter confirms the name", [&] { Key(kKeyEnter); }, std::nullopt},
        {"name entry again, the name kept", [&] { QualifyingGameOver(); }, std::nullopt},
        {"a click on the kept name", [&] { Click(400, 350); }, name},
        {"a click on the send mark", [&] { Click(180, 400); }, std::nullopt},
        {"a click on the name again", [&] { Click(400, 350); }, name},
        {"Alt+Enter, the full-screen switch", [&] { Key(kKeyEnter, true); }, std::nullopt},
        {"a click on the name", [&] { Click(400, 350); }, name},
        {"the game-over screen left", [&] { form.SetScreen(gsMainMenu); }, std::nullopt},
    };
    // told is the field the host was last told of, and calls is how many notifications the host
    // should have received so far.
    std::optional<TRect> told;
    size_t calls = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        game.Run(100);
        // A notification is expected only when the field changes. For example, "a letter typed"
        // leaves the options field as it was, so the count stays at 1.
        if (Describe(step.field) != Describe(told)) ++calls;
        told = step.field;
        // ASSERT ends the loop at the first wrong count, since every later count would be off as
        // well.
        ASSERT_EQ(game.host.textFields.size(), calls) << "only changes are told";
        if (calls > 0) {
            // The newest notification must name the field expected after this step.
            EXPECT_EQ(Describe(game.host.textFields.back()), Describe(step.field));
        }
    }
    EXPECT_EQ(form.HighScores[1].Score, 2600) << "the name was confirmed";
}

// The player leaves full screen through the display's own means (a browser's
// Esc): the game's switch goes to the window, shown and saved so.
TEST_F(TextEntry, FullScreenLeftByTheDisplayTurnsTheSwitchOff) {
    // The switch is the first line of Config.cfg, up to its CRLF. If the file has no CRLF, find
    // gives npos and substr takes the whole text.
    const auto storedFullScreen = [&] {
        const std::string file = test::ReadFileText(game.folder.Path() / "Config.cfg");
        return DecodeText(file.substr(0, file.find("\r\n")));
    };
    // Runs once from full screen and once from a window, because the event must leave both states
    // switched off.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "full screen" : "window");
        form.SetScreen(gsOptions);
        // The click flips the switch, so it is clicked only when the switch differs from the
        // wanted state.
        if (form.GameFullScreen.Checked != on) form.GameFullScreenClick();
        game.Run(100);
        ASSERT_EQ(Alive<Options_full_screen>(), on ? 1 : 0);
        // Leaving full screen should set up the display once more only when it was full screen;
        // this snapshot is what that count is measured against.
        const int inits = game.host.displayInits;

        game.Send(Event(HostEvent::Type::kFullScreenLeft));
        game.Run(100);
        EXPECT_FALSE(form.GameFullScreen.Checked);
        EXPECT_FALSE(game.host.fullScreen);
        EXPECT_EQ(game.host.displayInits, inits + (on ? 1 : 0)) << "a window already is left alone";
        EXPECT_EQ(Alive<Options_full_screen>(), 0);
        EXPECT_EQ(Alive<Options_window_mode>(), 1) << "the window choice is lit";
        form.SetScreen(gsMainMenu);  // leaving the options writes the settings
        EXPECT_EQ(storedFullScreen(), "false");
    }
}

}  // namespace
}  // namespace grostan
