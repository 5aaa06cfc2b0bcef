// grostan-data: lists, unpacks, packs and draws contact sheets of the game's
// picture and sound collections, so a player can replace any art or sound.

#include <iostream>
#include <string>
#include <vector>

#include "tool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return grostan::data::RunDataTool(args, std::cout, std::cerr);
}
