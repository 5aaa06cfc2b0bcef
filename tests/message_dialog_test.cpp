// The information dialog drawn in the game's window: it waits for OK while
// frames and timers go on, takes every input meanwhile, and shows on the
// presented picture without touching what the game drew.

#include <gtest/gtest.h>

#include <functional>

#include "test_support.h"

namespace grostan {
namespace {

using test::HeadlessGame;

HostEvent Event(HostEvent::Type type, int x = 0, int y = 0, uint16_t key = 0) {
    HostEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.key = key;
    return e;
}

void ClickOk(HeadlessGame& g) {
    const TRect ok = g.app.Messages().OkButton();
    const int x = (ok.Left + ok.Right) / 2, y = (ok.Top + ok.Bottom) / 2;
    g.Send(Event(HostEvent::Type::kMouseMove, x, y));
    g.Send(Event(HostEvent::Type::kMouseDown, x, y));
    g.Send(Event(HostEvent::Type::kMouseUp, x, y));
}

TEST(MessageDialog, FramesAndTimersGoOnWhileItWaitsForOk) {
    HeadlessGame g;
    g.app.ShowMessage("Can't connect to server!");
    const int presented = g.host.presented;
    g.Run(10100);
    EXPECT_EQ(g.form.FScreen, gsMainMenu) << "the splash timer ran while the dialog was open";
    EXPECT_GE(g.host.presented, presented + 300) << "frames went on";
    ASSERT_TRUE(g.app.Messages().IsOpen());

    // Drawn over the presented picture only; the game's own surface is as drawn.
    const TRect panel = g.app.Messages().Panel();
    const Surface& surface = g.form.DXDraw.GetSurface();
    ASSERT_NE(g.host.lastPresented, nullptr);
    EXPECT_NE(g.host.lastPresented, &surface);
    const int x = panel.Left + 20, y = panel.Bottom - 20;
    EXPECT_NE(g.host.lastPresented->PixelAt(x, y), surface.PixelAt(x, y));
    bool textDrawn = false;
    for (const auto& t : g.host.texts) textDrawn = textDrawn || t.text == "Can't connect to server!";
    EXPECT_TRUE(textDrawn);

    // Modal: keys, clicks and the close button do not reach the menu.
    g.Send(Event(HostEvent::Type::kKeyDown, 0, 0, 'P'));
    g.Send(Event(HostEvent::Type::kMouseMove, 400, 500));
    g.Send(Event(HostEvent::Type::kMouseDown, 400, 500));  // the menu's exit button
    g.Run(60);
    EXPECT_EQ(g.form.FScreen, gsMainMenu);
    EXPECT_TRUE(g.app.Messages().IsOpen());

    ClickOk(g);
    EXPECT_FALSE(g.app.Messages().IsOpen());
    g.Run(60);
    EXPECT_EQ(g.host.lastPresented, &surface) << "the dialog is gone from the picture";
    g.Send(Event(HostEvent::Type::kKeyDown, 0, 0, 27));
    EXPECT_EQ(g.form.FScreen, gsExitConfirm) << "input reaches the game again";
}

TEST(MessageDialog, EachWayOfAnsweringClosesOneMessage) {
    struct Way {
        const char* name;
        std::function<void(HeadlessGame&)> answer;
    };
    const Way ways[] = {
        {"OK clicked", ClickOk},
        {"Enter", [](HeadlessGame& g) { g.Send(Event(HostEvent::Type::kKeyDown, 0, 0, 13)); }},
        {"Esc", [](HeadlessGame& g) { g.Send(Event(HostEvent::Type::kKeyDown, 0, 0, 27)); }},
        {"Space", [](HeadlessGame& g) { g.Send(Event(HostEvent::Type::kKeyDown, 0, 0, 32)); }},
        {"the window's close button", [](HeadlessGame& g) { g.CloseClick(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        HeadlessGame g;
        g.Run(10100);
        g.app.ShowMessage("first");
        g.app.ShowMessage("second");
        way.answer(g);
        ASSERT_TRUE(g.app.Messages().IsOpen());
        EXPECT_EQ(g.app.Messages().Text(), "second");
        way.answer(g);
        EXPECT_FALSE(g.app.Messages().IsOpen());
        EXPECT_EQ(g.form.FScreen, gsMainMenu) << "the answers never reached the game";
    }
}

// A click elsewhere in the window, or with another button, leaves the dialog up.
TEST(MessageDialog, OnlyALeftClickOnOkCloses) {
    HeadlessGame g;
    g.app.ShowMessage("m");
    const TRect ok = g.app.Messages().OkButton();
    struct Click {
        int x, y;
        TMouseButton button;
    };
    for (const Click c : {Click{ok.Left - 1, ok.Top + 5, TMouseButton::kLeft},
                          Click{ok.Left + 5, ok.Bottom, TMouseButton::kLeft},
                          Click{ok.Left + 5, ok.Top + 5, TMouseButton::kRight}}) {
        HostEvent e = Event(HostEvent::Type::kMouseDown, c.x, c.y);
        e.button = c.button;
        g.Send(e);
        EXPECT_TRUE(g.app.Messages().IsOpen()) << c.x << "," << c.y;
    }
    HostEvent e = Event(HostEvent::Type::kMouseDown, ok.Left, ok.Top);
    g.Send(e);
    EXPECT_FALSE(g.app.Messages().IsOpen());
}

}  // namespace
}  // namespace grostan
