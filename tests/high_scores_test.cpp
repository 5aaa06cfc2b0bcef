// The table of the ten best results: insertion (a replacement, never a push
// down), confirming a name on the game-over screen and clearing the table.

#include <gtest/gtest.h>

#include "game/highlights.h"
#include "test_support.h"

namespace grostan {
namespace {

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

TEST_F(HighScores, ANewScoreReplacesTheHighestRowItReachesAndNothingMoves) {
    struct Case {
        int score;
        size_t row;  // 1-based
    };
    for (const Case c : {Case{2600, 2}, Case{2000, 3}, Case{150, 10}, Case{5000, 1}, Case{3000, 1}}) {
        form.HighScores = DefaultHighScores;
        form.FScore = c.score;
        form.FPlayerName = "\xFF";
        form.InsertHighScore();
        for (size_t row = 1; row <= 10; ++row) {
            const auto& expected = row == c.row ? TLocal_HighScores{"\xFF", c.score} : DefaultHighScores[row - 1];
            EXPECT_EQ(form.HighScores[row - 1].Score, expected.Score) << c.score << " row " << row;
            EXPECT_EQ(form.HighScores[row - 1].Name, expected.Name) << c.score << " row " << row;
        }
    }
}

TEST_F(HighScores, EnterConfirmsANonEmptyNameForAQualifyingScore) {
    form.SetScreen(gsGameOver);
    form.FScore = 2600;
    game.Run(5050);
    ASSERT_TRUE(form.GamegoEdit.Checked);
    Key(13);
    EXPECT_EQ(form.FScreen, gsGameOver) << "an empty name is not confirmed";
    for (const int c : {0xC8, 0xE2, 0xE0, 0xED}) form.FormKeyPress(static_cast<unsigned char>(c));  // "Иван"
    game.Run(30);
    Key(27);
    EXPECT_EQ(form.FScreen, gsGameOver) << "Esc does nothing with a qualifying score";
    Key(13);
    EXPECT_EQ(form.FScreen, gsHighScores);
    EXPECT_EQ(form.HighScores[1].Name, "\xE8\xE2\xE0\xED");
    EXPECT_EQ(form.HighScores[1].Score, 2600);
    EXPECT_EQ(form.HighScores[2].Score, 2000);
    for (const TMenuItem* item : {&form.GameEnterName, &form.GamegoEdit, &form.GameSendResult})
        EXPECT_FALSE(item->Checked) << item->Caption;
}

TEST_F(HighScores, AScoreEqualToTheLastRowDoesNotQualify) {
    form.SetScreen(gsGameOver);
    form.FScore = 100;
    form.FPlayerName = "\xE0";
    Key(13);
    EXPECT_EQ(form.FScreen, gsGameOver) << "the delay still runs";
    game.Run(5050);
    EXPECT_FALSE(form.GameEnterName.Checked);
    Key(13);
    EXPECT_EQ(form.FScreen, gsMainMenu);
    EXPECT_EQ(form.HighScores[9].Score, 100);
    EXPECT_EQ(form.HighScores[9].Name, kDefaultName);
}

TEST_F(HighScores, EnterDuringTheDelayUsesTheKeptName) {
    form.FPlayerName = "\xE0";  // from the settings file or the last game
    form.SetScreen(gsGameOver);
    form.FScore = 5000;
    Key(13);
    EXPECT_EQ(form.FScreen, gsHighScores);
    EXPECT_EQ(form.HighScores[0].Name, "\xE0");
}

TEST_F(HighScores, ClearQuestionRestoresTheDefaultsOnYesOnly) {
    form.HighScores[0] = {"\xE0", 9999};
    form.SetScreen(gsHighScores);
    const auto click = [&](int x, int y) {
        form.DXDrawMouseMove({}, x, y);
        form.DXDrawMouseDown(TMouseButton::mbLeft, {}, 0, 0);
    };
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
    EXPECT_EQ(Count<TClearHighScore_Yes>(), 1);
    form.DXDrawMouseDown(TMouseButton::mbLeft, {}, 0, 0);  // yes
    EXPECT_FALSE(form.GameClearHighScore.Checked);
    EXPECT_EQ(form.HighScores[0].Score, 3000);
    EXPECT_EQ(form.FScreen, gsHighScores);
    EXPECT_EQ(Count<TClearHighScore>(), 0);
}

TEST_F(HighScores, SendResultChoiceShowsItsMarkWhileChecked) {
    form.SetScreen(gsGameOver);
    form.GameSendResultClick();
    EXPECT_EQ(Count<TEnter_Name_Send>(), 1);
    form.GameSendResultClick();
    EXPECT_EQ(Count<TEnter_Name_Send>(), 0);
    EXPECT_FALSE(form.GameSendResult.Checked);
}

}  // namespace
}  // namespace grostan
