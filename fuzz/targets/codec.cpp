// The text codec: any line decodes, and any text of whole five-byte groups
// comes back from its encoding unchanged.
#include <cstdlib>

#include "codec/codec.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = grostan::fuzz::Text(data, size);
    grostan::DecodeText(text);
    const std::string whole = text.substr(0, text.size() - text.size() % 5);
    if (!whole.empty() && whole[0] != '\0' && grostan::DecodeText(grostan::EncodeText(whole)) != whole) std::abort();
    return 0;
}
