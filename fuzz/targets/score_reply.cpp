// The score server's greeting, from which the submission takes its token.
#include "fuzz_support.h"
#include "links/online_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply = grostan::fuzz::Text(data, size);
    if (reply.compare(0, 2, "OK") == 0) grostan::GreetingToken(reply);
    grostan::GreetingToken(reply);
    return 0;
}
