// Name entry, the send-result choice, the clear-table question and the
// local table of the ten best results.

#include "game/highlights.h"
#include "assets/layout.h"
#include "game/main_form.h"

namespace grostan {

void TMainForm::ResetHighScores() {
    HighScores = DefaultHighScores;
    SetScreen(gsHighScores);
}

// The new result goes above the first row it reaches; that row and the ones
// below move down one place and the last row falls off, so no other
// player's result is lost.
void TMainForm::InsertHighScore() {
    size_t pos = 9;
    for (size_t row = 9; row-- > 0;)
        if (HighScores[row].Score <= FScore) --pos;
    for (size_t row = 9; row > pos; --row) HighScores[row] = HighScores[row - 1];
    HighScores[pos] = {FPlayerName, FScore};
}

void TMainForm::GamegoEditClick() { GamegoEdit.Checked = !GamegoEdit.Checked; }

void TMainForm::GameEnterNameClick() {
    GameEnterName.Checked = !GameEnterName.Checked;
    if (!GameEnterName.Checked) return;
    ShowScore(layout::kEnterNameScoreCenterX, layout::kEnterNameScoreY, "Health_");
    GameSendResultClick();
    if (Edit2.Text.empty()) GamegoEditClick();
}

void TMainForm::GameSendResultClick() {
    GameSendResult.Checked = !GameSendResult.Checked;
    KillAllOf<TMenu>(SpriteEngine);
    if (GameSendResult.Checked) NewSprite<TEnter_Name_Send>(&SpriteEngine);
}

void TMainForm::GameClearHighScoreClick() {
    GameClearHighScore.Checked = !GameClearHighScore.Checked;
    if (GameClearHighScore.Checked) {
        NewSprite<TClearHighScore>(&SpriteEngine);
    } else {
        KillAllOf<TMenu>(SpriteEngine);
        KillAllOf<TMenuGame>(SpriteEngine);
    }
}

void TMainForm::CreateNamePanel() {
    NewSprite<Pricel>(&SpriteEngine);
    NewSprite<TEnter_Name>(&SpriteEngine);
}

}  // namespace grostan
