#pragma once
// The interface art, part by part. Each adds its pictures to the list.

#include <vector>

#include "platform/formats/graphic_file.h"

namespace grostan::gen::iface {

// Counters of the game screen, letters and digits of the bitmap text.
void AddGlyphs(std::vector<GraphicItem>& items);
// Full-screen pictures: splash, main menu, quit question, game over, logos.
void AddScreens(std::vector<GraphicItem>& items);
// Help, options and high-score panels with their buttons and help pages.
void AddMenuPanels(std::vector<GraphicItem>& items);
// Questions, the name panel and the pause sign shown over other screens.
void AddDialogs(std::vector<GraphicItem>& items);

}  // namespace grostan::gen::iface
