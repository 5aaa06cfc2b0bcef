/*
 * Builds the names under which pictures and sounds are looked up. Small helpers compose enemy,
 * letter and music names from fixed prefixes. RequiredPictureNames gathers every picture by
 * walking the layout tables and adding literal name lists, and it reuses the same helpers, so the
 * game's own lookups and the list cannot diverge. RequiredSoundNames is a literal list. Nothing is
 * cached: each call builds a fresh vector.
 */
#include "assets/asset_names.h"

#include "assets/layout.h"

namespace grostan::assets {

// The kind is written in decimal between prefix and suffix, so EnemyPicture(2, "_dead") gives
// "terror2_dead".
std::string EnemyPicture(int kind, const char* suffix) { return "terror" + std::to_string(kind) + suffix; }

// The letter is appended as one raw byte, so 'a' gives "Bukva_a".
std::string LetterPicture(unsigned char letter) { return std::string("Bukva_") + static_cast<char>(letter); }

// '3' gives "Bukva_33".
std::string DoubledDigitPicture(char digit) { return std::string("Bukva_") + digit + digit; }

std::vector<const char*> EnemySuffixes(int kind) {
    // Any kind up to 4, zero and negatives included, gets four suffixes ending in "_dead".
    if (kind <= 4) return {"_move", "_move_back", "_fight", "_dead"};
    // Kind 7 has "_fight_back" where kinds up to 4 have "_dead".
    if (kind == 7) return {"_move", "_move_back", "_fight", "_fight_back"};
    // Every other kind gets six suffixes, adding the two "_razvorot" ones.
    return {"_move", "_move_back", "_fight", "_fight_back", "_razvorot", "_razvorot_back"};
}

// "2" gives "Music/2.xm".
std::string MusicFile(const std::string& track) { return "Music/" + track + ".xm"; }

std::vector<std::string> RequiredPictureNames() {
    std::vector<std::string> n;
    for (const auto& scene : layout::kScenes) {
        n.emplace_back(scene.background);
        // Only the first sceneryCount entries of a scene are filled; the rest are default
        // Placements with empty names, so the loop stops at the count.
        for (int i = 0; i < scene.sceneryCount; ++i) n.emplace_back(scene.scenery[i].picture);
    }
    n.insert(n.end(), {"Word_Level_begin", "Fight"});
    // Kinds 1 to 8 yield 4 × 4 + 6 + 6 + 4 + 6 = 38 enemy names.
    for (int kind = 1; kind <= 8; ++kind)
        for (const char* suffix : EnemySuffixes(kind)) n.push_back(EnemyPicture(kind, suffix));
    // HUD.
    for (char d = '0'; d <= '9'; ++d) {
        n.push_back(std::string("cifra") + d);
        n.push_back(std::string("Health_") + d);
    }
    n.insert(n.end(), {"cifra_prefix", "level", "Lifes_1", "Lifes_2", "Lifes_3", "Health_percent"});
    // Letters: every Windows-1251 letter from А (192) to я (255), doubled digits, the cursor.
    for (int c = 192; c <= 255; ++c) n.push_back(LetterPicture(static_cast<unsigned char>(c)));
    // Latin a..z: names typed with the English interface.
    for (char c = 'a'; c <= 'z'; ++c) n.push_back(LetterPicture(static_cast<unsigned char>(c)));
    for (char d = '0'; d <= '9'; ++d) n.push_back(DoubledDigitPicture(d));
    n.emplace_back(kCursorPicture);
    // Effects, gun, crosshairs, fire mode.
    n.insert(n.end(), {"popal", "gotov", "Bonus_dead", "ak47", "pricel", "pricel_anim", "odinoch", "ochered"});
    for (const auto& flash : layout::kFlash) n.emplace_back(flash.picture);
    // Bonuses, air strike.
    n.insert(n.end(), {"bomb", "med", "Life", "dollar", "Cherep", "artobstrel", "ocher", "plane", "plane_", "roket",
                       "roket_"});
    // Screens.
    n.insert(n.end(), {"Splash Screen", "menu", "fon_all", "SceneExit", "bgGameOver"});
    n.emplace_back(layout::kFonHelp.picture);
    n.emplace_back(layout::kFonOptions.picture);
    n.emplace_back(layout::kFonHighScores.picture);
    for (const auto& small : layout::kHelpSmall) n.emplace_back(small.picture);
    for (const auto page : layout::kHelpPage) n.emplace_back(page);
    // Only entry 1 is added, because the other touch pages have the same names as kHelpPage
    // entries already listed.
    n.emplace_back(layout::kHelpPageTouch[1]);
    // Highlights, panels, marks.
    for (const auto& p :
         {layout::kHlStartGame, layout::kHlHelp, layout::kHlOptions, layout::kHlHighScore, layout::kHlVisitWebSite,
          layout::kHlExit, layout::kHlHelpUp, layout::kHlHelpBack, layout::kHlHelpDown, layout::kHlOptionsBack,
          layout::kHlHighScoreClear, layout::kHlHighScoreBack, layout::kHlHighScoreView, layout::kHlExitGameYes,
          layout::kHlExitGameNo, layout::kHlMainExitYes, layout::kHlMainExitNo, layout::kHlClearYes,
          layout::kHlClearNo, layout::kPanelMainExit, layout::kPanelClearHighScore, layout::kMarkEnterNameSend,
          layout::kOptWindowMode, layout::kOptFullScreen, layout::kOptMusicOn, layout::kOptMusicOff,
          layout::kOptSoundOn, layout::kOptSoundOff})
        n.emplace_back(p.picture);
    n.emplace_back(layout::kPauseSign);
    // The touch pause sign is listed beside the keyboard one, since the game may draw either.
    n.emplace_back(layout::kPauseSignTouch);
    n.emplace_back("Enter_Name");
    // Advertisement screen logos.
    n.insert(n.end(), {"logo_loading", "logo_wait"});
    return n;
}

std::vector<std::string> RequiredSoundNames() {
    return {"button_up", "button_down", "pause", "after_pause", "Level", "one", "two", "three", "four", "five",
            "six", "seven", "eight", "nine", "ten", "Fight", "player_dead", "tank_move", "truc_move", "vert_move",
            "1", "3", "5", "6", "7", "14", "2", "popal_in_plot", "popal_in_gel", "terror1_dead", "terror2_dead",
            "terror3_dead", "terror4_dead", "8", "15", "bomb", "med", "life", "dollar", "cherep", "artobstrel",
            "ocher", "shar_dead", "plane"};
}

}  // namespace grostan::assets
