// Input from the window: each handler looks at the current screen, then at
// that screen's hot rectangles (the menus are pictures, so the rectangles
// are the only definition of where a button is).

#include <span>

#include "game/highlights.h"
#include "assets/layout.h"
#include "codec/submission_rules.h"
#include "game/main_form.h"
#include "game/touch_targets.h"
#include "links/online_settings.h"

namespace grostan {

namespace {

using namespace layout;


// A hover rectangle and the highlight it lights.
struct Hover {
    HotRect rect;
    void (*light)(TSprite* root);
};

template <class T>
void Light(TSprite* root) {
    NewSprite<T>(root);
}

constexpr Hover kMainMenuHovers[]{{kMenuStart, Light<Start_Game>},       {kMenuHelp, Light<Help>},
                                  {kMenuOptions, Light<Options>},        {kMenuHighScores, Light<High_Score>},
                                  {kMenuMoreGames, Light<Visit_Web_Site>}, {kMenuExit, Light<Exit_>}};
constexpr Hover kMainExitHovers[]{{kMainExitYes, Light<TMainExit_Yes>}, {kMainExitNo, Light<TMainExit_No>}};
constexpr Hover kHelpHovers[]{{kHelpUpHover, Light<HelpGame_Up>},
                              {kHelpBack, Light<HelpGame_Back>},
                              {kHelpDownHover, Light<HelpGame_Down>}};
constexpr Hover kOptionsHovers[]{{kOptionsBack, Light<Options_Back>}};
constexpr Hover kHighScoreHovers[]{{kHighScoreClear, Light<HighScore_Clear>},
                                   {kHighScoreBack, Light<HighScore_Back>},
                                   {kHighScoreView, Light<HighScore_View>}};
constexpr Hover kClearQuestionHovers[]{{kClearYes, Light<TClearHighScore_Yes>}, {kClearNo, Light<TClearHighScore_No>}};
constexpr Hover kExitConfirmHovers[]{{kExitYes, Light<ExitGame_Yes>}, {kExitNo, Light<ExitGame_No>}};

// What a finger can press on each screen: the click rectangles (on help,
// those of the page buttons' clicks, which a tap must reach).
constexpr HotRect kMainMenuButtons[]{kMenuStart, kMenuHelp, kMenuOptions, kMenuHighScores, kMenuMoreGames, kMenuExit};
constexpr HotRect kMainExitButtons[]{kMainExitYes, kMainExitNo};
constexpr HotRect kHelpButtons[]{kHelpUpClick, kHelpBack, kHelpDownClick};
constexpr HotRect kOptionsButtons[]{kOptionsWindowMode, kOptionsFullScreen, kOptionsMusicOn, kOptionsMusicOff,
                                    kOptionsSoundOn,    kOptionsSoundOff,   kOptionsTextField, kOptionsBack};
constexpr HotRect kHighScoreButtons[]{kHighScoreClear, kHighScoreBack, kHighScoreView};
constexpr HotRect kClearQuestionButtons[]{kClearYes, kClearNo};
constexpr HotRect kExitConfirmButtons[]{kExitYes, kExitNo};
constexpr HotRect kNamePanelButtons[]{kNameField, kSendMark};

constexpr size_t kFieldLength = 10;

}  // namespace

void TMainForm::HandleInput(const HostEvent& e) {
    // A mouse after a finger brings the desktop's texts back; a key of the
    // keyboard changes nothing, one of the page's touch controls means touch.
    if (e.IsPointer())
        Input.Touch = e.shift.Touch;
    else if (e.type == HostEvent::Type::kKeyDown && e.shift.Touch)
        Input.Touch = true;
    switch (e.type) {
        case HostEvent::Type::kMouseMove: DXDrawMouseMove(e.shift, e.x, e.y); break;
        case HostEvent::Type::kMouseDown: DXDrawMouseDown(e.button, e.shift, e.x, e.y); break;
        case HostEvent::Type::kMouseUp: DXDrawMouseUp(e.button, e.shift, e.x, e.y); break;
        case HostEvent::Type::kKeyDown: FormKeyDown(e.key, e.shift); break;
        case HostEvent::Type::kKeyPress: FormKeyPress(e.ch); break;
        case HostEvent::Type::kCloseRequest:
        case HostEvent::Type::kQuit: Close(); break;  // the application pairs a close click's two requests
        case HostEvent::Type::kTerminate: ShutdownOnSignal(); break;
        case HostEvent::Type::kFullScreenLeft:
            // As if the player had chosen the window: the switch is saved so.
            if (GameFullScreen.Checked) GameFullScreenClick();
            break;
        case HostEvent::Type::kResize: FormResize(); break;
        case HostEvent::Type::kActivate:
        case HostEvent::Type::kDeactivate: break;  // the frame timer raises these
    }
}

std::span<const HotRect> TMainForm::TouchButtons() const {
    switch (FScreen) {
        case gsMainMenu: return kMainMenuButtons;
        case gsHelp: return kHelpButtons;
        case gsOptions: return kOptionsButtons;
        case gsHighScores: return GameClearHighScore.Checked ? std::span<const HotRect>(kClearQuestionButtons)
                                                             : std::span<const HotRect>(kHighScoreButtons);
        case gsExitConfirm: return kExitConfirmButtons;
        case gsGame: return GameMainExit.Checked ? std::span<const HotRect>(kMainExitButtons) : std::span<const HotRect>();
        case gsGameOver: return GameEnterName.Checked ? std::span<const HotRect>(kNamePanelButtons) : std::span<const HotRect>();
        default: return {};
    }
}

void TMainForm::DXDrawMouseMove(TShiftState shift, int x, int y) {
    // While paused the highlights (the pause sign among them) stay and the position freezes.
    if (!GamePause.Checked) {
        KillAllOf<TMenuGame>(SpriteEngine);
        Shell.MouseX = x;
        Shell.MouseY = y;
        // A finger lands on the button it nearly covers; a shot in play goes where it is aimed.
        if (shift.Touch)
            if (const auto target = TouchTarget(TouchButtons(), x, y)) {
                Shell.MouseX = target->x;
                Shell.MouseY = target->y;
            }
    }
    std::span<const Hover> hovers;
    switch (FScreen) {
        case gsMainMenu: hovers = kMainMenuHovers; break;
        case gsHelp: hovers = kHelpHovers; break;
        case gsOptions: hovers = kOptionsHovers; break;
        case gsHighScores:
            if (GameClearHighScore.Checked)
                hovers = kClearQuestionHovers;
            else
                hovers = kHighScoreHovers;
            break;
        case gsExitConfirm: hovers = kExitConfirmHovers; break;
        case gsGame:
            if (GameMainExit.Checked) {
                hovers = kMainExitHovers;
            } else {
                // Burst fire: one shot per move while the left button is held. Not
                // while paused: a paused game takes no shots.
                if (Shell.FireHeld && !Play.SingleShotMode && !GamePause.Checked) Shoot(x, y);
                return;
            }
            break;
        default: return;  // splash, promo, game over, advertisement
    }
    for (const Hover& hover : hovers) {
        if (!hover.rect.Contains(Shell.MouseX, Shell.MouseY)) continue;
        hover.light(&SpriteEngine);
        // Entering a button from outside every button restarts its sound.
        if (Shell.PointerOutside) {
            StopSound("button_up", 0);
            PlaySound("button_up");
        }
        Shell.PointerOutside = false;
        return;
    }
    Shell.PointerOutside = true;
}

void TMainForm::DXDrawMouseDown(TMouseButton button, TShiftState, int x, int y) {
    const bool left = button == TMouseButton::kLeft;
    switch (FScreen) {
        case gsMainMenu:
            if (left) MainMenuClick();
            break;
        case gsGame:
            if (!GamePause.Checked && !GameMainExit.Checked && !Play.LevelIntro) {
                if (left) Shell.FireHeld = true;  // only the left button starts burst fire
                Shoot(x, y);
            }
            if (GameMainExit.Checked) MainExitClick();
            break;
        case gsHelp:
            if (left) HelpClick();
            break;
        case gsOptions:
            if (left) OptionsClick();
            break;
        case gsHighScores:
            if (left) HighScoresClick();
            break;
        case gsExitConfirm:
            if (left) ExitConfirmClick();
            break;
        case gsExitPromo:
            if (left) FShareScreen->ClickHovered(*this);
            break;
        case gsGameOver:
            if ((left && FScore > HighScores[9].Score) || FScore >= DefaultHighScores[9].Score) {
                GameOverClick();
            } else if (!Timer1.Enabled()) {
                HostWindow.Delay(200);
                SetScreen(gsMainMenu);
            }
            break;
        case gsAdvert: EndAdvertEarly(); break;
        case gsSplash:
        case gsNone: break;
    }
}

void TMainForm::DXDrawMouseUp(TMouseButton, TShiftState, int, int) { Shell.FireHeld = false; }

void TMainForm::MainMenuClick() {
    const int x = Shell.MouseX, y = Shell.MouseY;
    if (kMenuStart.Contains(x, y))
        SetScreen(gsGame);
    else if (kMenuHelp.Contains(x, y))
        SetScreen(gsHelp);
    else if (kMenuOptions.Contains(x, y))
        SetScreen(gsOptions);
    else if (kMenuHighScores.Contains(x, y))
        SetScreen(gsHighScores);
    else if (kMenuMoreGames.Contains(x, y))
        OpenFile("moregames.url");
    else if (kMenuExit.Contains(x, y))
        SetScreen(gsExitConfirm);
    else
        return;
    PlaySound("button_down");
}

void TMainForm::MainExitClick() {
    if (kMainExitYes.Contains(Shell.MouseX, Shell.MouseY)) {
        GameMainExitClick();
        SetScreen(gsMainMenu);
    } else if (kMainExitNo.Contains(Shell.MouseX, Shell.MouseY)) {
        GameMainExitClick();
    } else {
        return;
    }
    PlaySound("button_down");
}

void TMainForm::HelpClick() {
    if (kHelpUpClick.Contains(Shell.MouseX, Shell.MouseY)) {
        if (Menus.HelpPage <= 1) return;  // paging stops at the first page, silently
        --Menus.HelpPage;
        SetScreen(gsHelp);
    } else if (kHelpBack.Contains(Shell.MouseX, Shell.MouseY)) {
        SetScreen(gsMainMenu);
    } else if (kHelpDownClick.Contains(Shell.MouseX, Shell.MouseY)) {
        if (Menus.HelpPage >= 4) return;
        ++Menus.HelpPage;
        SetScreen(gsHelp);
    } else {
        return;
    }
    PlaySound("button_down");
}

void TMainForm::OptionsClick() {
    if (!Edit1.Text.empty()) GamegoEdit.Checked = false;
    const int x = Shell.MouseX, y = Shell.MouseY;
    // Each choice acts only when it changes the state.
    if (kOptionsWindowMode.Contains(x, y) && GameFullScreen.Checked) {
        GameFullScreenClick();
        PlaySound("button_down");
    }
    if (kOptionsFullScreen.Contains(x, y) && !GameFullScreen.Checked) {
        GameFullScreenClick();
        PlaySound("button_down");
    }
    if (kOptionsMusicOn.Contains(x, y) && !GameMusic.Checked) {
        GameMusicClick();
        PlaySound("button_down");
        PlayMusic("1");
    }
    if (kOptionsMusicOff.Contains(x, y) && GameMusic.Checked) {
        GameMusicClick();
        PlaySound("button_down");
        StopMusic();
    }
    // The click sound obeys the new state: heard when sound comes on, not when it goes off.
    if (kOptionsSoundOn.Contains(x, y) && !GameSound.Checked) {
        GameSoundClick();
        PlaySound("button_down");
    }
    if (kOptionsSoundOff.Contains(x, y) && GameSound.Checked) {
        GameSoundClick();
        PlaySound("button_down");
    }
    if (kOptionsTextField.Contains(x, y)) {
        GamegoEditClick();
        PlaySound("button_down");
    }
    if (kOptionsBack.Contains(x, y)) {
        SetScreen(gsMainMenu);
        PlaySound("button_down");
    }
}

void TMainForm::HighScoresClick() {
    const int x = Shell.MouseX, y = Shell.MouseY;
    if (!GameClearHighScore.Checked) {
        if (kHighScoreClear.Contains(x, y)) {
            GameClearHighScoreClick();
        } else if (kHighScoreBack.Contains(x, y)) {
            SetScreen(gsMainMenu);
        } else if (kHighScoreView.Contains(x, y)) {
            GoWeb(OnlineScoreTableUrl());
        } else {
            return;
        }
    } else if (kClearYes.Contains(x, y)) {
        // The question closes before the table is rebuilt: rebuilding leaves
        // and re-enters the screen, which must find no question open.
        GameClearHighScoreClick();
        ResetHighScores();
    } else if (kClearNo.Contains(x, y)) {
        GameClearHighScoreClick();
    } else {
        return;
    }
    PlaySound("button_down");
}

void TMainForm::ExitConfirmClick() {
    const bool yes = kExitYes.Contains(Shell.MouseX, Shell.MouseY), no = kExitNo.Contains(Shell.MouseX, Shell.MouseY);
    if (!yes && !no) return;
    PlaySound("button_down");  // before the action here: the answer may end the program
    if (no) {
        SetScreen(gsMainMenu);
    } else if (ExitAdvertConfigured()) {
        ShowAdvert(TAdKind::akExit);
    } else if (FShareScreen->FEnabled) {
        SetScreen(gsExitPromo);
    } else {
        FShareScreen->FCountdown = 0;
        Close();
    }
}

void TMainForm::GameOverClick() {
    // The name field and the send mark answer only once the name panel is up.
    if (!GameEnterName.Checked) return;
    // The mark lies just under the field, where a finger typing on a phone
    // lands easily: that touch keeps the typing (and the phone's keyboard)
    // and the mark as they are. Once typing is done, a touch sets the mark.
    if (Input.Touch && GamegoEdit.Checked && kSendMark.Contains(Shell.MouseX, Shell.MouseY)) return;
    if (!Edit2.Text.empty()) GamegoEdit.Checked = false;
    if (kNameField.Contains(Shell.MouseX, Shell.MouseY)) {
        GamegoEditClick();
        PlaySound("button_down");
    } else if (kSendMark.Contains(Shell.MouseX, Shell.MouseY)) {
        GameSendResultClick();
        PlaySound("button_down");
    }
}

void TMainForm::FormKeyDown(uint16_t key, TShiftState shift) {
    // The rows of a screen are tested in order, each against the state the earlier ones left.
    switch (FScreen) {
        case gsMainMenu:
            if (key == kKeyEsc) SetScreen(gsExitConfirm);
            break;
        case gsGame:
            if (key == kKeyP && !GameMainExit.Checked && !Play.LevelIntro) GamePauseClick();
            if (key == kKeyEsc && !GamePause.Checked && !Play.LevelIntro) GameMainExitClick();
            break;
        case gsHelp:
        case gsExitConfirm:
            if (key == kKeyEsc) SetScreen(gsMainMenu);
            break;
        case gsOptions:
            if (key == kKeyEsc) SetScreen(gsMainMenu);
            if (key == kKeyBackspace && GamegoEdit.Checked && !Edit1.Text.empty()) Edit1.Text.pop_back();
            break;
        case gsHighScores:
            if (key == kKeyEsc && !GameClearHighScore.Checked) SetScreen(gsMainMenu);
            break;
        case gsGameOver: {
            const bool qualifies = FScore > HighScores[9].Score;
            if ((key == kKeyEsc || key == kKeyEnter) && !qualifies && !Timer1.Enabled()) {
                HostWindow.Delay(200);
                SetScreen(gsMainMenu);
            }
            if (key == kKeyBackspace && GamegoEdit.Checked && !Edit2.Text.empty()) Edit2.Text.pop_back();
            if (key == kKeyEnter && !shift.Alt && !FPlayerName.empty() && qualifies) {
                InsertHighScore();
                if (GameSendResult.Checked) SubmitScore();
                SetScreen(gsHighScores);
            }
            break;
        }
        case gsAdvert: EndAdvertEarly(); break;
        default: break;
    }
    if (key == kKeyEnter && shift.Alt) GameFullScreenClick();
}

void TMainForm::FormKeyPress(unsigned char key) {
    if (!GamegoEdit.Checked) return;
    TEdit* field = FScreen == gsOptions ? &Edit1 : FScreen == gsGameOver ? &Edit2 : nullptr;
    if (!field || field->Text.size() >= kFieldLength) return;
    if (const unsigned char c = NameFieldCharacter(key, NameLetters())) field->Text += static_cast<char>(c);
}

}  // namespace grostan
