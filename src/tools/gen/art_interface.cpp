#include "gen.h"

namespace grostan::gen {

void AddInterfaceArt(std::vector<GraphicItem>& items) { (void)items; }

}  // namespace grostan::gen
