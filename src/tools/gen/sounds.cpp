#include "gen.h"

namespace grostan::gen {

void AddSounds(std::vector<WaveItem>& items) { (void)items; }

}  // namespace grostan::gen
