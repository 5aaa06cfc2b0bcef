// The table of the ten best results: insertion (the rows below move down),
// confirming a name on the game-over screen and clearing the table.

#include <gtest/gtest.h>

#include <functional>

#include "game/highlights.h"
#include "test_support.h"

namespace grostan {
namespace {

// Key sends a key-down with no modifier state. Count counts only the live sprites of a class and
// its subclasses.
class HighScores : public ::testing::Test {
protected:
    void Key(uint16_t key) { form.FormKeyDown(key, {}); }
    template <class T>
    int Count() {
        int n = 0;
        for (int i = 0; i < form.SpriteEngine.ChildCount(); ++i)
            if (auto* s = dynamic_cast<T*>(form.SpriteEngine.Child(i)); s && !s->IsDead) ++n;
        return n;
    }

    test::HeadlessGame game;
    TMainForm& form = game.form;
};

TEST_F(HighScores, ANewScorePushesTheRowsItPassesDownAndTheLastRowFallsOff) {
    struct Case {
        int score;
        size_t row;  // 1-based
    };
    // The defaults start at 3000, so 3000 lands in row 1, above the default row it ties. 101 and
    // 150 both take row 10, below the 200 of row 9.
    for (const Case c : {Case{2600, 2}, Case{2000, 3}, Case{150, 10}, Case{5000, 1}, Case{3000, 1}, Case{101, 10}}) {
        form.HighScores = DefaultHighScores;
        form.FScore = c.score;
        // Any name will do here; only its place in the table is checked.
        form.FPlayerName = "\xFF";
        form.InsertHighScore();
        for (size_t row = 1; row <= 10; ++row) {
            // Rows above the new one are unchanged, and rows below it are the defaults shifted
            // down by one, so the old tenth row is gone from every case.
            const TLocal_HighScores& expected = row < c.row    ? DefaultHighScores[row - 1]
                                                : row == c.row ? TLocal_HighScores{"\xFF", c.score}
                                                               : DefaultHighScores[row - 2];
            EXPECT_EQ(form.HighScores[row - 1].Score, expected.Score) << c.score << " row " << row;
            EXPECT_EQ(form.HighScores[row - 1].Name, expected.Name) << c.score << " row " << row;
        }
    }
}

TEST_F(HighScores, EnterConfirmsANonEmptyNameForAQualifyingScore) {
    form.SetScreen(gsGameOver);
    form.FScore = 2600;
    // Runs long enough for the game-over delay to end, after which the name editor is checked.
    game.Run(5050);
    ASSERT_TRUE(form.GamegoEdit.Checked);
    // With the name still empty, Enter keeps the screen.
    Key(kKeyEnter);
    EXPECT_EQ(form.FScreen, gsGameOver) << "an empty name is not confirmed";
    for (const int c : {0xC8, 0xE2, 0xE0, 0xED}) form.FormKeyPress(static_cast<unsigned char>(c));  // "Иван"
    game.Run(30);
    Key(kKeyEsc);
    EXPECT_EQ(form.FScreen, gsGameOver) << "Esc does nothing with a qualifying score";
    Key(kKeyEnter);
    EXPECT_EQ(form.FScreen, gsHighScores);
    EXPECT_EQ(form.HighScores[1].Name, "\xE8\xE2\xE0\xED");
    EXPECT_EQ(form.HighScores[1].Score, 2600);
    // 2600 beats the default 2500 of row 2, which moves to row 3.
    EXPECT_EQ(form.HighScores[2].Score, 2500) << "the beaten row moved down";
    EXPECT_EQ(form.HighScores[9].Score, 200) << "the last row fell off";
    // Confirming leaves all three game-over choices unchecked.
    for (const TMenuItem* item : {&form.GameEnterName, &form.GamegoEdit, &form.GameSendResult})
        EXPECT_FALSE(item->Checked) << item->Caption;
}

// A score equal to the last row does not qualify: Enter during the delay is ignored, no name entry
// is offered afterwards, and the second Enter returns to the main menu with the table as it was.
TEST_F(HighScores, AScoreEqualToTheLastRowDoesNotQualify) {
    form.SetScreen(gsGameOver);
    form.FScore = 100;
    form.FPlayerName = "\xE0";
    Key(kKeyEnter);
    EXPECT_EQ(form.FScreen, gsGameOver) << "the delay still runs";
    game.Run(5050);
    EXPECT_FALSE(form.GameEnterName.Checked);
    Key(kKeyEnter);
    EXPECT_EQ(form.FScreen, gsMainMenu);
    EXPECT_EQ(form.HighScores[9].Score, 100);
    EXPECT_EQ(form.HighScores[9].Name, kDefaultName);
}

// With a name already kept and a qualifying score, Enter during the delay skips the editor. 5000
// beats row 1's 3000, so the kept name goes first.
TEST_F(HighScores, EnterDuringTheDelayUsesTheKeptName) {
    form.FPlayerName = "\xE0";  // from the settings file or the last game
    form.SetScreen(gsGameOver);
    form.FScore = 5000;
    Key(kKeyEnter);
    EXPECT_EQ(form.FScreen, gsHighScores);
    EXPECT_EQ(form.HighScores[0].Name, "\xE0");
}

TEST_F(HighScores, ClearQuestionRestoresTheDefaultsOnYesOnly) {
    form.HighScores[0] = {"\xE0", 9999};
    form.SetScreen(gsHighScores);
    // The down event carries 0, 0, so the click lands wherever the pointer last moved; the moves
    // choose the target.
    const auto click = [&](int x, int y) {
        form.DXDrawMouseMove({}, x, y);
        form.DXDrawMouseDown(TMouseButton::mbLeft, {}, 0, 0);
    };
    // The table screen's targets are clear at (150, 480), back at (400, 480), no at (450, 350) and
    // yes at (300, 350).
    click(150, 480);  // clear
    ASSERT_TRUE(form.GameClearHighScore.Checked);
    EXPECT_EQ(Count<TClearHighScore>(), 1);
    click(400, 480);  // back does nothing while the question is open
    EXPECT_EQ(form.FScreen, gsHighScores);
    click(450, 350);  // no
    EXPECT_FALSE(form.GameClearHighScore.Checked);
    EXPECT_EQ(Count<TMenu>(), 0);
    EXPECT_EQ(form.HighScores[0].Score, 9999);
    click(150, 480);
    form.DXDrawMouseMove({}, 300, 350);
    // Hovering over yes shows its highlight sprite before the click.
    EXPECT_EQ(Count<TClearHighScore_Yes>(), 1);
    form.DXDrawMouseDown(TMouseButton::mbLeft, {}, 0, 0);  // yes
    EXPECT_FALSE(form.GameClearHighScore.Checked);
    // Yes restores the defaults, whose first row is 3000.
    EXPECT_EQ(form.HighScores[0].Score, 3000);
    EXPECT_EQ(form.FScreen, gsHighScores);
    EXPECT_EQ(Count<TClearHighScore>(), 0);
}

// The question opened, the window's close button (to the quit question),
// no, and back to the table: a fresh screen whose Esc and back button work
// and where no unseen "yes" can wipe the table.
TEST_F(HighScores, TheClearQuestionEndsWhenTheScreenIsLeft) {
    form.HighScores[0] = {"\xE0", 9999};
    // Events go through game.Send and the whole host input path, not the form's handlers. A click
    // is a move and a down at the same point.
    const auto send = [&](HostEvent::Type type, int x = 0, int y = 0, uint16_t key = 0) {
        HostEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.key = key;
        game.Send(e);
    };
    const auto click = [&](int x, int y) {
        send(HostEvent::Type::MouseMove, x, y);
        send(HostEvent::Type::MouseDown, x, y);
    };
    struct Way {
        const char* name;
        std::function<void()> back;  // from the table with the question open to the main menu and in again
    };
    // Each way leaves the table through the quit question with the clear question still open, and
    // must arrive at the main menu.
    const Way ways[] = {
        {"close button, no", [&] {
             game.CloseClick();
             ASSERT_EQ(form.FScreen, gsExitConfirm);
             click(480, 380);  // no
         }},
        {"close button, Esc", [&] {
             game.CloseClick();
             send(HostEvent::Type::KeyDown, 0, 0, kKeyEsc);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        form.SetScreen(gsHighScores);
        click(150, 480);  // clear
        ASSERT_TRUE(form.GameClearHighScore.Checked);
        way.back();
        ASSERT_EQ(form.FScreen, gsMainMenu);
        EXPECT_FALSE(form.GameClearHighScore.Checked);
        // (400, 320) is the main menu's high-scores item.
        click(400, 320);  // high scores
        ASSERT_EQ(form.FScreen, gsHighScores);
        // The click hits the spot of the yes button from the earlier question; the table must not
        // be cleared.
        click(300, 350);  // where the unseen yes would be
        EXPECT_EQ(form.HighScores[0].Score, 9999);
        send(HostEvent::Type::KeyDown, 0, 0, kKeyEsc);
        EXPECT_EQ(form.FScreen, gsMainMenu) << "Esc leaves the table";
        click(400, 320);
        click(400, 480);  // back
        EXPECT_EQ(form.FScreen, gsMainMenu) << "the back button leaves the table";
    }
}

TEST_F(HighScores, SendResultChoiceShowsItsMarkWhileChecked) {
    form.SetScreen(gsGameOver);
    // Each call toggles the choice, and its mark sprite appears and disappears with it.
    form.GameSendResultClick();
    EXPECT_EQ(Count<TEnter_Name_Send>(), 1);
    form.GameSendResultClick();
    EXPECT_EQ(Count<TEnter_Name_Send>(), 0);
    EXPECT_FALSE(form.GameSendResult.Checked);
}

}  // namespace
}  // namespace grostan
