#include "gen.h"

namespace grostan::gen {

void WriteMusic(const std::string& musicDir) { (void)musicDir; }

}  // namespace grostan::gen
