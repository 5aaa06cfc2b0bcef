#include "art_gameplay.h"

namespace grostan::gen::art {

void AddWeapon(std::vector<GraphicItem>& items) { (void)items; }

}  // namespace grostan::gen::art
