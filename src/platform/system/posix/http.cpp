/*
 * Makes blocking HTTP GET requests through one libcurl easy handle per client. The constructor
 * sets the handle up once. Each Get then points it at a new URL and a fresh Reply, which Collect
 * fills up to the byte limit. A transfer ends early when the reply grows too long or the cancel
 * flag is raised. Any failure or non-2xx status becomes an HttpError.
 */
#include "platform/system/http.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/system/system_rules.h"

namespace grostan {

namespace {

void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Reply {
    std::string body;
    size_t limit = 0;
    bool tooLong = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* reply = static_cast<Reply*>(user);
    const size_t bytes = size * count;
    // With a limit of 1000, a body of 900 and a chunk of 200, 1100 passes the limit, so the
    // transfer stops and Get reports the length, not curl's write error.
    if (reply->body.size() + bytes > reply->limit) {
        reply->tooLong = true;
        return 0;  // makes the transfer fail
    }
    reply->body.append(data, bytes);
    return bytes;
}

int CheckCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero answer makes curl abort the transfer.
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}


}  // namespace

struct THttpClient::Handle {
    CURL* curl = nullptr;
    curl_slist* headers = nullptr;
    ~Handle() {
        curl_slist_free_all(headers);
        if (curl) curl_easy_cleanup(curl);
    }
};

THttpClient::THttpClient(HttpOptions options) : handle_(std::make_unique<Handle>()), options_(options) {
    GlobalInitOnce();
    handle_->curl = curl_easy_init();
    if (!handle_->curl) return;  // every Get then fails
    CURL* curl = handle_->curl;
    // The header list lives in Handle because curl keeps only a pointer to it.
    for (const char* header : kHttpRequestHeaders) handle_->headers = curl_slist_append(handle_->headers, header);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, handle_->headers);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kHttpUserAgent);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");  // no proxy, whatever the environment says
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");  // cookies kept in memory for this client
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    // The flag is stored as a pointer, so it must outlive every request this client makes.
    if (options_.cancel) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancelled);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, options_.cancel);
    }
}

THttpClient::~THttpClient() = default;

std::string THttpClient::Get(const std::string& url) {
    CURL* curl = handle_->curl;
    if (!curl) throw HttpError("HTTP client unavailable");
    Reply reply;
    reply.limit = options_.maxReplyBytes;
    const std::string encoded = EncodeUrlParams(url);
    curl_easy_setopt(curl, CURLOPT_URL, encoded.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    const CURLcode rc = curl_easy_perform(curl);
    // reply is local to this call, so the handle must not keep its address.
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    if (reply.tooLong) throw HttpError("reply too long");
    if (rc != CURLE_OK) throw HttpError(curl_easy_strerror(rc));
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Redirects are not followed, so a 3xx answer also ends here.
    if (status < 200 || status > 299) throw HttpError("HTTP status " + std::to_string(status));
    return std::move(reply.body);
}

}  // namespace grostan
