#include "art_gameplay.h"

namespace grostan::gen::art {

void AddScenes(std::vector<GraphicItem>& items) { (void)items; }

}  // namespace grostan::gen::art
