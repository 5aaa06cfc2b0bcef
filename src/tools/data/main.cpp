// grostan-data: lists, unpacks, packs and draws contact sheets of the game's
// picture and sound collections, so a player can replace any art or sound.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tool.h"

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  grostan-data list FILE          one line per picture or sound\n"
    "  grostan-data unpack FILE DIR    every item as PNG or WAV, plus DIR/manifest.txt\n"
    "  grostan-data pack DIR FILE      the reverse of unpack\n"
    "  grostan-data sheet FILE OUT.png all pictures with their names on one sheet\n"
    "FILE is a picture collection (Data/Graphic.dxg) or a sound collection (Data/Music.dxw).\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace grostan::data;
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    try {
        if (command == "list") return List(args);
        if (command == "unpack") return Unpack(args);
        if (command == "pack") return Pack(args);
        if (command == "sheet") return Sheet(args);
        if (command == "help" || command == "--help" || command == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        std::fprintf(stderr, "grostan-data: unknown command '%s'\n", command.c_str());
        std::fputs(kUsage, stderr);
        return 2;
    } catch (const UsageError&) {
        std::fprintf(stderr, "grostan-data: wrong arguments for '%s'\n", command.c_str());
        std::fputs(kUsage, stderr);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "grostan-data: %s\n", e.what());
        return 1;
    }
}
