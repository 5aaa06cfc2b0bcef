#include "platform/system/http.h"

#include "platform/system/system_rules.h"
#include "platform/system/windows/wide.h"

#include <winhttp.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// WinHTTP, the system's own client: nothing to ship beside the game.

namespace grostan {

namespace {

class InternetHandle {
public:
    explicit InternetHandle(HINTERNET h = nullptr) : h_(h) {}
    ~InternetHandle() {
        if (h_) WinHttpCloseHandle(h_);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET Get() const { return h_; }

private:
    HINTERNET h_;
};

// Ends a request when the whole transfer's time is up or the caller
// cancels: closing a request handle makes its blocked call return at once.
// WinHTTP has time limits per step only, not for the whole transfer.
// Whoever closes the handle is settled only once the watch has stopped: the
// watchdog closes it when it fires, the request's owner otherwise.
class Watchdog {
public:
    struct Outcome {
        bool fired = false;      // the watchdog closed the request's handle
        bool cancelled = false;  // because the caller cancelled
    };

    Watchdog(HINTERNET request, long totalMs, const std::atomic<bool>* cancel)
        : request_(request), thread_([this, totalMs, cancel] { Watch(totalMs, cancel); }) {}
    ~Watchdog() { Stop(); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Stops the watch and waits for it: from then on the outcome is final.
    Outcome Stop() {
        if (thread_.joinable()) {
            {
                const std::lock_guard lock(mutex_);
                done_ = true;
            }
            wake_.notify_one();
            thread_.join();
        }
        return {fired_.load(), cancelled_.load()};
    }
    // Whether it has fired yet: once it has, the handle is closed and must not be used.
    bool Fired() const { return fired_.load(); }

private:
    void Watch(long totalMs, const std::atomic<bool>* cancel) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(totalMs);
        std::unique_lock lock(mutex_);
        while (!done_) {
            if (cancel && cancel->load()) cancelled_ = true;
            if (cancelled_ || std::chrono::steady_clock::now() >= deadline) {
                fired_ = true;
                // The request's handle stays owned by Get; only its transfer ends.
                WinHttpCloseHandle(request_);
                return;
            }
            wake_.wait_for(lock, std::chrono::milliseconds(cancel ? 20 : 200));
        }
    }

    HINTERNET request_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<bool> fired_{false};
    std::atomic<bool> cancelled_{false};
    std::thread thread_;
};

// The request's own header lines, each ended as HTTP ends them.
std::wstring RequestHeaders() {
    std::wstring lines;
    for (const char* header : kHttpRequestHeaders) lines += windows::Widen(header) + L"\r\n";
    return lines;
}

[[noreturn]] void Fail(const char* what) {
    throw HttpError(std::string(what) + ": " + windows::ErrorText(GetLastError()));
}

}  // namespace

struct THttpClient::Handle {
    // One session for the client: WinHTTP keeps its cookies for the next request.
    InternetHandle session{WinHttpOpen(windows::Widen(kHttpUserAgent).c_str(), WINHTTP_ACCESS_TYPE_NO_PROXY,
                                       WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0)};
};

THttpClient::THttpClient(HttpOptions options) : handle_(std::make_unique<Handle>()), options_(options) {
    if (!handle_->session.Get()) return;  // every Get then fails
    const int connect = static_cast<int>(options_.connectTimeoutMs);
    const int total = static_cast<int>(options_.totalTimeoutMs);
    WinHttpSetTimeouts(handle_->session.Get(), connect, connect, total, total);
}

THttpClient::~THttpClient() = default;

std::string THttpClient::Get(const std::string& url) {
    if (!handle_->session.Get()) throw HttpError("HTTP client unavailable");
    const std::wstring wide = windows::Widen(EncodeUrlParams(url));
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    wchar_t host[256];
    parts.lpszHostName = host;
    parts.dwHostNameLength = 256;
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts)) throw HttpError("bad URL");
    if (parts.nScheme != INTERNET_SCHEME_HTTP) throw HttpError("only plain HTTP addresses are fetched");
    std::wstring object(parts.lpszUrlPath, parts.dwUrlPathLength);
    object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (object.empty()) object = L"/";

    const InternetHandle connection(WinHttpConnect(handle_->session.Get(), host, parts.nPort, 0));
    if (!connection.Get()) Fail("cannot connect");
    // Closed by the watchdog when it fires, by us otherwise.
    HINTERNET request = WinHttpOpenRequest(connection.Get(), L"GET", object.c_str(), nullptr, WINHTTP_NO_REFERER,
                                           WINHTTP_DEFAULT_ACCEPT_TYPES, 0);
    if (!request) Fail("cannot connect");
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(request, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);

    std::string body;
    std::string problem;
    DWORD status = 0;
    bool fired = false;
    bool cancelled = false;
    {
        Watchdog watchdog(request, options_.totalTimeoutMs, options_.cancel);
        const std::wstring headers = RequestHeaders();
        if (!WinHttpSendRequest(request, headers.c_str(), static_cast<DWORD>(-1L), WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
            !WinHttpReceiveResponse(request, nullptr)) {
            problem = "no answer: " + windows::ErrorText(GetLastError());
        } else {
            DWORD size = sizeof status;
            WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
            char buffer[8192];
            while (!watchdog.Fired()) {
                DWORD read = 0;
                if (!WinHttpReadData(request, buffer, sizeof buffer, &read)) {
                    problem = "transfer failed: " + windows::ErrorText(GetLastError());
                    break;
                }
                if (read == 0) break;
                if (body.size() + read > options_.maxReplyBytes) {
                    problem = "reply too long";
                    break;
                }
                body.append(buffer, read);
            }
        }
        const Watchdog::Outcome outcome = watchdog.Stop();
        fired = outcome.fired;
        cancelled = outcome.cancelled;
    }
    if (!fired) WinHttpCloseHandle(request);  // the watchdog closed it otherwise
    if (cancelled) throw HttpError("cancelled");
    if (fired) throw HttpError("timed out");
    if (!problem.empty()) throw HttpError(problem);
    if (status < 200 || status > 299) throw HttpError("HTTP status " + std::to_string(status));
    return body;
}

}  // namespace grostan
