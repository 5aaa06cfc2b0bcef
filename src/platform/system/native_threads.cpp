// What every system with threads and blocking calls answers the same way;
// a browser page has neither and answers in web/.

#include "platform/system/http.h"
#include "platform/system/threads.h"

namespace grostan {

bool ThreadsAvailable() { return true; }

std::launch BackgroundLaunch() { return std::launch::async; }

void THttpClient::GetThen(const std::string& url, ReplyHandler done) {
    std::optional<std::string> body;
    try {
        body = Get(url);
    } catch (const std::exception&) {
        // Every failure is the same empty answer to the caller.
    }
    done(std::move(body));
}

}  // namespace grostan
