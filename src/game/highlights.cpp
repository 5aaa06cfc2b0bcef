// Lit buttons, panels, option marks, the name panel and the menu crosshair.

#include "game/highlights.h"

#include "assets/layout.h"
#include "game/main_form.h"
#include "game/sprites.h"

namespace grostan {

namespace {

using namespace layout;

// One step over the leave-game panel, wherever the panel stands (an intro lifts it).
int OverMainExitPanel(const TSprite* parent) {
    // Searches only the direct children of parent. When parent is null or holds no TMainExit, it
    // returns 801, one above the panel's 800.
    for (int i = 0; parent && i < parent->ChildCount(); ++i)
        if (const auto* panel = dynamic_cast<const TMainExit*>(parent->Child(i))) return panel->Z() + 1;
    return 801;
}

void Put(TImageSprite& sprite, const Placement& place, int z) {
    SetPicture(sprite, std::string(place.picture));
    sprite.X = place.X;
    sprite.Y = place.Y;
    sprite.SetZ(z);
}

// The depth of lit menu buttons and option marks, well below the question panels at 800 and up.
constexpr int kButtonZ = 1;

}  // namespace

Start_Game::Start_Game(TSprite* parent) : TMenuGame(parent) { Put(*this, kHlStartGame, kButtonZ); }
Help::Help(TSprite* parent) : TMenuGame(parent) { Put(*this, kHlHelp, kButtonZ); }
Options::Options(TSprite* parent) : TMenuGame(parent) { Put(*this, kHlOptions, kButtonZ); }
High_Score::High_Score(TSprite* parent) : TMenuGame(parent) { Put(*this, kHlHighScore, kButtonZ); }
Visit_Web_Site::Visit_Web_Site(TSprite* parent) : TMenuGame(parent) { Put(*this, kHlVisitWebSite, kButtonZ); }
Exit_::Exit_(TSprite* parent) : TMenuGame(parent) { Put(*this, kHlExit, kButtonZ); }

HelpGame_Up::HelpGame_Up(TSprite* parent) : TMenuGame(parent) { Put(*this, kHlHelpUp, kButtonZ); }
HelpGame_Back::HelpGame_Back(TSprite* parent) : TMenuGame(parent) { Put(*this, kHlHelpBack, kButtonZ); }
HelpGame_Down::HelpGame_Down(TSprite* parent) : TMenuGame(parent) { Put(*this, kHlHelpDown, kButtonZ); }
Options_Back::Options_Back(TSprite* parent) : TMenuGame(parent) { Put(*this, kHlOptionsBack, kButtonZ); }
HighScore_Clear::HighScore_Clear(TSprite* parent) : TMenuGame(parent) { Put(*this, kHlHighScoreClear, kButtonZ); }
HighScore_Back::HighScore_Back(TSprite* parent) : TMenuGame(parent) { Put(*this, kHlHighScoreBack, kButtonZ); }
HighScore_View::HighScore_View(TSprite* parent) : TMenuGame(parent) { Put(*this, kHlHighScoreView, kButtonZ); }

ExitGame_Yes::ExitGame_Yes(TSprite* parent) : TMenuGame(parent) { Put(*this, kHlExitGameYes, kButtonZ); }
ExitGame_No::ExitGame_No(TSprite* parent) : TMenuGame(parent) { Put(*this, kHlExitGameNo, kButtonZ); }
// The question panels lie at 800 and 801; their buttons light up just above them.
TMainExit_Yes::TMainExit_Yes(TSprite* parent) : TMenuGame(parent) {
    Put(*this, kHlMainExitYes, OverMainExitPanel(parent));
}
TMainExit_No::TMainExit_No(TSprite* parent) : TMenuGame(parent) {
    Put(*this, kHlMainExitNo, OverMainExitPanel(parent));
}
// Depth 802 puts these buttons over their question panel, which TClearHighScore places at 801.
TClearHighScore_Yes::TClearHighScore_Yes(TSprite* parent) : TMenuGame(parent) { Put(*this, kHlClearYes, 802); }
TClearHighScore_No::TClearHighScore_No(TSprite* parent) : TMenuGame(parent) { Put(*this, kHlClearNo, 802); }

TClearHighScore::TClearHighScore(TSprite* parent) : TMenu(parent) { Put(*this, kPanelClearHighScore, 801); }
TEnter_Name_Send::TEnter_Name_Send(TSprite* parent) : TMenu(parent) { Put(*this, kMarkEnterNameSend, kButtonZ); }
Options_window_mode::Options_window_mode(TSprite* parent) : TMenu(parent) { Put(*this, kOptWindowMode, kButtonZ); }
Options_full_screen::Options_full_screen(TSprite* parent) : TMenu(parent) { Put(*this, kOptFullScreen, kButtonZ); }
Options_music_on::Options_music_on(TSprite* parent) : TMenu(parent) { Put(*this, kOptMusicOn, kButtonZ); }
Options_music_off::Options_music_off(TSprite* parent) : TMenu(parent) { Put(*this, kOptMusicOff, kButtonZ); }
Options_sound_on::Options_sound_on(TSprite* parent) : TMenu(parent) { Put(*this, kOptSoundOn, kButtonZ); }
Options_sound_off::Options_sound_off(TSprite* parent) : TMenu(parent) { Put(*this, kOptSoundOff, kButtonZ); }

// Width and Height are read after SetPicture, so they are the picture's: a 300-wide picture on an
// 800-wide screen gets X = 250. The click at the end toggles GameEnterName, so entry turns on only
// if it was off.
TEnter_Name::TEnter_Name(TSprite* parent) : TImageSprite(parent) {
    SetPicture(*this, "Enter_Name");
    X = (kScreenWidth - Width) / 2.0;
    Y = (kScreenHeight - Height) / 2.0;
    SetZ(0);
    MainForm->GameEnterNameClick();
}

// Plays every pattern of the picture in a loop. Depth 804 keeps it over the question panels and
// their buttons at 800 to 802.
Pricel::Pricel(TSprite* parent) : TImageSprite(parent) {
    SetPicture(*this, "pricel_anim");
    AnimFrames = Image->PatternCount();
    AnimLoop = true;
    AnimRate = 0.01;
    SetZ(804);
}

// Runs the base step first so the animation advances, then centres on the pointer with half-even
// rounding: a 31-wide picture at MouseX 100 gives 84.5, which rounds to 84.
void Pricel::MoveStep(int moveCount) {
    TImageSprite::MoveStep(moveCount);
    const int w = Image->PatternWidth(), h = Image->PatternHeight();
    X = RoundHalfEven(MainForm->Shell.MouseX - w / 2.0);
    Y = RoundHalfEven(MainForm->Shell.MouseY - h / 2.0);
    // Keeps the whole picture on screen, but the left and top stop at 1, not 0: a 32-wide picture
    // at MouseX 5 gives -11, which becomes 1.
    if (X >= kScreenWidth - w) X = kScreenWidth - w;
    if (Y >= kScreenHeight - h) Y = kScreenHeight - h;
    if (Y <= 0) Y = 1;
    if (X <= 0) X = 1;
}

}  // namespace grostan
