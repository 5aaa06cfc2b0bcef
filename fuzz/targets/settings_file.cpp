// The settings and high-score file (Config.cfg).
#include <sstream>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(grostan::fuzz::Text(data, size));
    grostan::fuzz::SharedForm().ReadConfigFrom(in);
    return 0;
}
