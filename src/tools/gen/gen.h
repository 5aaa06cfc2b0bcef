#pragma once
// The data generator's parts. Each part adds its items; main() writes the files.

#include <string>
#include <vector>

#include "platform/formats/graphic_file.h"
#include "platform/formats/wave_file.h"

namespace grostan::gen {

// Pictures of the battlefield: scenes, scenery, enemies, effects, gun, bonuses, plane.
void AddGameplayArt(std::vector<GraphicItem>& items);
// Pictures of the interface: screens, menus, highlights, panels, HUD digits, letters, logos.
void AddInterfaceArt(std::vector<GraphicItem>& items);
// Every sound effect and the announcer's voice.
void AddSounds(std::vector<WaveItem>& items);
// The three music tracks "1.xm", "2.xm", "3.xm" written into musicDir.
void WriteMusic(const std::string& musicDir);
// The desktop icons: hicolor/<n>x<n>/apps/grostan.png under iconDir.
void WriteIcons(const std::string& iconDir);
// The same design as one Windows .ico file, every size in it.
void WriteWindowsIcon(const std::string& file);
// The web page's icons: grostan-icon-{32,192,512}.png and a maskable
// grostan-icon-maskable-512.png for phones' home screens.
void WriteWebIcons(const std::string& dir);

}  // namespace grostan::gen
