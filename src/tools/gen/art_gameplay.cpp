#include "gen.h"

namespace grostan::gen {

void AddGameplayArt(std::vector<GraphicItem>& items) { (void)items; }

}  // namespace grostan::gen
