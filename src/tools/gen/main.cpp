// grostan-gen GAME_DIR [LANGUAGE=CATALOGUE.mo ...]: writes Data/Graphic.dxg,
// Data/Music.dxw and Music/*.xm; for each translation, Data/LANGUAGE/ with
// the pictures whose words differ and the translation for the game to read.
// grostan-gen --icons DIR: writes the desktop icons only.
// grostan-gen --windows-icon FILE: writes the Windows program icon (.ico).
// grostan-gen --web-icons DIR: writes the web page's icons.

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "gen.h"
#include "translations.h"

int main(int argc, char** argv) {
    const bool icons = argc == 3 && std::string_view(argv[1]) == "--icons";
    const bool windowsIcon = argc == 3 && std::string_view(argv[1]) == "--windows-icon";
    const bool webIcons = argc == 3 && std::string_view(argv[1]) == "--web-icons";
    if (icons || windowsIcon || webIcons) {
        try {
            if (icons)
                grostan::gen::WriteIcons(argv[2]);
            else if (webIcons)
                grostan::gen::WriteWebIcons(argv[2]);
            else
                grostan::gen::WriteWindowsIcon(argv[2]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "grostan-gen: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    // An option it does not know is never taken for a folder to fill.
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: grostan-gen GAME_DIR [LANGUAGE=CATALOGUE.mo ...] | --icons DIR |"
                             " --windows-icon FILE | --web-icons DIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path dir = argv[1];
    try {
        const std::vector<grostan::gen::Translation> translations =
            grostan::gen::ParseTranslations(std::span<char*>(argv + 2, static_cast<size_t>(argc - 2)));
        const auto start = std::chrono::steady_clock::now();
        fs::create_directories(dir / "Data");
        fs::create_directories(dir / "Music");

        std::vector<grostan::GraphicItem> pictures;
        grostan::gen::AddGameplayArt(pictures);
        grostan::gen::AddInterfaceArt(pictures);
        grostan::WriteGraphicFile((dir / "Data" / "Graphic.dxg").string(), pictures);
        for (const grostan::gen::Translation& t : translations) grostan::gen::WriteTranslatedData(dir, t, pictures);

        std::vector<grostan::WaveItem> sounds;
        grostan::gen::AddSounds(sounds);
        grostan::WriteWaveFile((dir / "Data" / "Music.dxw").string(), sounds);

        grostan::gen::WriteMusic((dir / "Music").string());

        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        std::printf("grostan-gen: %zu pictures, %zu sounds, 3 tracks in %lld ms\n", pictures.size(), sounds.size(),
                    static_cast<long long>(ms.count()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "grostan-gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
