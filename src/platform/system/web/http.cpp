/*
 * Makes HTTP requests for a web page, which cannot block: Get always throws. GetThen starts a
 * browser fetch that carries a heap-allocated Pending holding the handler and the byte limit.
 * Finish, reached from either callback, builds a body only for a 2xx status within the limit. It
 * then closes the fetch and calls the handler with the body or with nothing.
 */
#include "platform/system/http.h"

#include <emscripten/fetch.h>

#include <cstring>

#include "platform/system/web/page_address.h"

namespace grostan {

namespace {

// A request in flight owns its answer's handler; the browser calls back from
// its event loop, never in the middle of a frame.
struct Pending {
    THttpClient::ReplyHandler done;
    size_t maxReplyBytes = 0;
};

void Finish(emscripten_fetch_t* fetch, bool success) {
    auto* pending = static_cast<Pending*>(fetch->userData);
    std::optional<std::string> body;
    if (success && fetch->status >= 200 && fetch->status <= 299 &&
        static_cast<size_t>(fetch->numBytes) <= pending->maxReplyBytes)
        body.emplace(fetch->data, static_cast<size_t>(fetch->numBytes));
    // The body was already copied into a string, so the fetch's data can be released before the
    // handler runs.
    emscripten_fetch_close(fetch);
    pending->done(std::move(body));
    delete pending;
}

void OnSuccess(emscripten_fetch_t* fetch) { Finish(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { Finish(fetch, false); }

}  // namespace

struct THttpClient::Handle {};

THttpClient::THttpClient(HttpOptions options) : handle_(std::make_unique<Handle>()), options_(options) {}

THttpClient::~THttpClient() = default;

std::string THttpClient::Get(const std::string&) {
    throw HttpError("a web page cannot wait for a reply; the request needs GetThen");
}

void THttpClient::GetThen(const std::string& url, ReplyHandler done) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(options_.totalTimeoutMs);
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.userData = new Pending{std::move(done), options_.maxReplyBytes};
    // The URL is encoded first, then made relative when it points at the page's own host.
    const std::string target = PageRelative(EncodeUrlParams(url));
    emscripten_fetch(&attr, target.c_str());
}

}  // namespace grostan
