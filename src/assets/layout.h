#pragma once
// Screen layout shared by the game and the art generator: hot rectangles,
// highlight and panel positions, scenery placements. The menus are pictures,
// so these numbers are the only link between what is drawn and what is hit;
// keep them in this one place so art and input never drift apart.

#include <array>
#include <string_view>

#include "platform/pixels/surface.h"

namespace grostan::layout {

inline constexpr int kScreenWidth = kSurfaceWidth;
inline constexpr int kScreenHeight = kSurfaceHeight;

// Inclusive hot rectangle: X1 <= x <= X2 and Y1 <= y <= Y2.
struct HotRect {
    int X1, X2, Y1, Y2;
    constexpr bool Contains(int x, int y) const { return X1 <= x && x <= X2 && Y1 <= y && y <= Y2; }
};

// A picture placed at a fixed top-left corner.
struct Placement {
    std::string_view picture;
    int X, Y;
};

// ---- Main menu: hover and click rectangles are the same.
inline constexpr HotRect kMenuStart{226, 567, 31, 84};
inline constexpr HotRect kMenuHelp{287, 506, 121, 174};
inline constexpr HotRect kMenuOptions{313, 479, 213, 266};
inline constexpr HotRect kMenuHighScores{274, 522, 300, 352};
inline constexpr HotRect kMenuMoreGames{189, 623, 390, 442};
inline constexpr HotRect kMenuExit{317, 484, 474, 526};

// ---- Leave-game question over the game.
inline constexpr HotRect kMainExitYes{270, 336, 340, 378};
inline constexpr HotRect kMainExitNo{434, 533, 337, 378};

// ---- Help: hover and click rectangles differ by a few pixels on purpose.
inline constexpr HotRect kHelpUpHover{243, 297, 451, 520};
inline constexpr HotRect kHelpUpClick{246, 297, 453, 521};
inline constexpr HotRect kHelpBack{311, 465, 466, 504};
inline constexpr HotRect kHelpDownHover{480, 531, 453, 522};
inline constexpr HotRect kHelpDownClick{480, 531, 451, 520};

// ---- Options.
inline constexpr HotRect kOptionsBack{311, 465, 466, 504};
inline constexpr HotRect kOptionsWindowMode{258, 396, 140, 170};
inline constexpr HotRect kOptionsFullScreen{422, 731, 140, 170};
inline constexpr HotRect kOptionsMusicOn{313, 391, 226, 258};
inline constexpr HotRect kOptionsMusicOff{415, 527, 226, 258};
inline constexpr HotRect kOptionsSoundOn{315, 395, 318, 350};
inline constexpr HotRect kOptionsSoundOff{417, 530, 318, 350};
inline constexpr HotRect kOptionsTextField{340, 720, 400, 450};

// ---- High scores.
inline constexpr HotRect kHighScoreClear{106, 246, 466, 522};
inline constexpr HotRect kHighScoreBack{311, 465, 466, 504};
inline constexpr HotRect kHighScoreView{535, 665, 468, 523};
inline constexpr HotRect kClearYes{281, 341, 332, 370};
inline constexpr HotRect kClearNo{432, 524, 332, 370};

// ---- Quit question.
inline constexpr HotRect kExitYes{265, 336, 357, 401};
inline constexpr HotRect kExitNo{431, 532, 357, 401};

// ---- Game over, name panel.
inline constexpr HotRect kNameField{180, 620, 330, 370};
inline constexpr HotRect kSendMark{152, 210, 386, 412};

// ---- Highlights (lit buttons) and panels: picture and top-left corner.
inline constexpr Placement kHlStartGame{"Start Game", 226, 33};
inline constexpr Placement kHlHelp{"Help", 285, 122};
inline constexpr Placement kHlOptions{"Options", 310, 214};
inline constexpr Placement kHlHighScore{"High Score", 271, 297};
inline constexpr Placement kHlVisitWebSite{"Visit Web Site", 186, 390};
inline constexpr Placement kHlExit{"Exit", 313, 475};
inline constexpr Placement kHlHelpUp{"Help_Up", 246, 451};
inline constexpr Placement kHlHelpBack{"Help_Back", 306, 464};
inline constexpr Placement kHlHelpDown{"Help_Down", 480, 453};
inline constexpr Placement kHlOptionsBack{"Options_back", 306, 464};
inline constexpr Placement kHlHighScoreClear{"HighScore_Clear", 103, 466};
inline constexpr Placement kHlHighScoreBack{"High Score_Back", 306, 464};
inline constexpr Placement kHlHighScoreView{"HighScore_View", 532, 465};
inline constexpr Placement kHlExitGameYes{"ExitGame_Yes", 266, 357};
inline constexpr Placement kHlExitGameNo{"ExitGame_No", 430, 357};
inline constexpr Placement kHlMainExitYes{"Exit_Main_Yes", 267, 336};
inline constexpr Placement kHlMainExitNo{"Exit_Main_No", 433, 336};
inline constexpr Placement kHlClearYes{"ClearHighScore_Yes", 278, 329};
inline constexpr Placement kHlClearNo{"ClearHighScore_No", 430, 332};

inline constexpr Placement kPanelMainExit{"Exit_Main", 168, 148};
inline constexpr Placement kPanelClearHighScore{"ClearHighScore", 189, 157};
inline constexpr Placement kMarkEnterNameSend{"Enter_Name_Send", 151, 378};
inline constexpr Placement kOptWindowMode{"Options_window_mode", 256, 137};
inline constexpr Placement kOptFullScreen{"Options_full_screen", 418, 137};
inline constexpr Placement kOptMusicOn{"Options_music_on", 310, 223};
inline constexpr Placement kOptMusicOff{"Options_music_off", 414, 223};
inline constexpr Placement kOptSoundOn{"Options_sound_on", 313, 313};
inline constexpr Placement kOptSoundOff{"Options_sound_off", 416, 313};
// "pause" and "Enter_Name" are centred on the 800 x 600 surface.

// ---- Menu screen pictures.
inline constexpr Placement kFonHelp{"fon_help", 42, 21};
inline constexpr Placement kFonOptions{"fon_options", 42, 21};
inline constexpr Placement kFonHighScores{"fon_high_scores", 42, 21};
inline constexpr int kHelpPageX = 91, kHelpPageY = 119;
inline constexpr std::array<Placement, 4> kHelpSmall{{{"help1", 391, 279}, {"help2", 402, 279}, {"help3", 391, 279}, {"help4", 391, 279}}};
inline constexpr std::array<std::string_view, 4> kHelpPage{"Help1", "Help2", "Help3", "Help4"};
// Played by touch, the controls page and the pause sign name the page's
// touch controls ("Пауза", "Выход") where the others name keys.
inline constexpr std::array<std::string_view, 4> kHelpPageTouch{"Help1", "Help2_touch", "Help3", "Help4"};
inline constexpr std::string_view kPauseSign = "pause", kPauseSignTouch = "pause_touch";
inline constexpr std::array<int, 10> kHighScoreRowY{150, 185, 220, 253, 285, 315, 345, 375, 405, 433};
inline constexpr int kHighScoreScoreX = 545, kHighScoreNameX = 225;
inline constexpr double kHighScoreScale = 1.5;
inline constexpr int kOptionsTextX = 390, kOptionsTextY = 410;
inline constexpr int kPlayerNameX = 180, kPlayerNameY = 330;
inline constexpr int kEnterNameScoreCenterX = 400, kEnterNameScoreY = 197;

// ---- Scenes: background and scenery in build order.
struct Scene {
    std::string_view background;
    std::array<Placement, 9> scenery;
    int sceneryCount;
};
inline constexpr std::array<Scene, 4> kScenes{{
    {"Scene1",
     {{{"Scene1_stone", 230, 421}, {"Scene1_bochka", 602, 394}, {"Scene1_kolodez", 490, 437},
       {"Scene1_tank", 357, 318}, {"Scene1_house1", 0, 297}, {"Scene1_house2", 689, 302},
       {"Scene1_palma", 29, 175}}},
     7},
    {"Scene2",
     {{{"Scene2_palma", 505, 103}, {"Scene2_plane", 1, 267}, {"Scene2_kolodez", 410, 457},
       {"Scene2_vert", 323, 286}, {"Scene2_house1", 638, 313}, {"Scene2_house2", 0, 155}}},
     6},
    {"Scene3",
     {{{"Scene3_palma", 356, 176}, {"Scene3_gruzovic", 0, 298}, {"Scene3_kolodez", 0, 437},
       {"Scene3_bochka", 493, 418}, {"Scene3_bochki", 594, 409}, {"Scene3_trava", 275, 412},
       {"Scene3_house1", 569, 142}}},
     7},
    {"Scene4",
     {{{"Scene4_palma1", 568, 113}, {"Scene4_tarelka", 0, 259}, {"Scene4_bochka1", 81, 401},
       {"Scene4_bochka2", 331, 383}, {"Scene4_bochka3", 471, 370}, {"Scene4_pushka1", 627, 398},
       {"Scene4_pushka2", 590, 304}, {"Scene4_trava1", 0, 357}, {"Scene4_trava2", 583, 390}}},
     9},
}};

// Ground bands where enemies stand: soldiers' feet, vehicles' bottoms.
inline constexpr int kSoldierFeetMin = 410, kSoldierFeetMax = 519;
inline constexpr int kVehicleBottomMin = 310, kVehicleBottomMax = 369;
inline constexpr int kFlyerTopMin = 65, kFlyerTopMax = 164;

// ---- Game screen HUD.
inline constexpr int kClockMinutesRight = 90, kClockSecondsLeft = 110, kClockY = 8;
inline constexpr int kClockSeparatorCenterX = 100, kClockSeparatorY = 3;
inline constexpr int kScoreCenterX = 399, kScoreY = 12;
inline constexpr int kLevelCenterX = 700, kLevelCaptionY = 12, kLevelDigitsY = 6, kLevelGap = 10;
inline constexpr int kLivesCenterX = 43, kLivesY = 538;
inline constexpr int kHealthX = 90, kHealthY = 550;
inline constexpr int kFireModeX = 735, kFireModeY = 543;
inline constexpr int kLevelBannerY = 200;
inline constexpr int kLevelNumberX = 480, kLevelNumberY = 210;

// ---- Gun and muzzle flashes by aiming zone (zone i covers MouseX up to kZoneMaxX[i]).
inline constexpr std::array<int, 5> kZoneMaxX{133, 266, 399, 533, 666};
inline constexpr std::array<Placement, 6> kFlash{{{"Splash_1", 222, 500}, {"Splash_2", 322, 492},
                                                  {"Splash_3", 405, 485}, {"Splash_4", 485, 486},
                                                  {"Splash_5", 558, 488}, {"Splash_6", 625, 493}}};

}  // namespace grostan::layout
