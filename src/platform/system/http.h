#pragma once
// A small blocking HTTP GET client (the score server, the advertising
// library's downloads). Plain HTTP only, no redirects, no proxy, bounded in
// time and in reply size, so a dead or misbehaving server can never hang the
// game; a transfer can also be cancelled from another thread.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace grostan {

class HttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HttpOptions {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    size_t maxReplyBytes = 64 * 1024;
    const std::atomic<bool>* cancel = nullptr;  // set to true: the transfer stops and Get throws
};

class THttpClient {
public:
    explicit THttpClient(HttpOptions options = {});
    ~THttpClient();
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // The reply body of a 2xx answer. Throws HttpError on any failure: no
    // connection, time-out, a non-2xx status (redirects included), a reply
    // over the size limit. Cookies set by one request go with the next.
    std::string Get(const std::string& url);

    // The same request for callers that must not wait: `done` gets the reply
    // body, or nothing on any failure. Where the system can wait (a desktop),
    // `done` runs before GetThen returns; in a browser it runs later, from the
    // event loop between two frames, so the page never freezes. A browser's
    // client may go before `done` runs.
    using ReplyHandler = std::function<void(std::optional<std::string>)>;
    void GetThen(const std::string& url, ReplyHandler done);

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    HttpOptions options_;
};

// Percent-encodes the bytes of the URL's query that may not stand there as
// they are (spaces, controls, bytes above 127, '%', '#', quotes...), leaving
// the separators '&' and '=' and the characters that are safe.
std::string EncodeUrlParams(std::string_view url);

}  // namespace grostan
