// Name entry and the high-score table.

#include "game/main_form.h"

namespace grostan {

void TMainForm::ResetHighScores() {
    HighScores = DefaultHighScores;
    SetScreen(gsHighScores);
}

void TMainForm::GamegoEditClick() { GamegoEdit.Checked = !GamegoEdit.Checked; }
void TMainForm::GameEnterNameClick() { GameEnterName.Checked = !GameEnterName.Checked; }
void TMainForm::GameSendResultClick() { GameSendResult.Checked = !GameSendResult.Checked; }
void TMainForm::GameClearHighScoreClick() { GameClearHighScore.Checked = !GameClearHighScore.Checked; }

// The name panel lands with the name entry.
void TMainForm::CreateNamePanel() {}

}  // namespace grostan
