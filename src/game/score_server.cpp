// Sending a finished game's result to the score server, and opening web pages.

#include <algorithm>

#include "codec/codec.h"
#include "game/main_form.h"
#include "links/GoToLink.h"
#include "platform/system/http.h"
#include "links/online_settings.h"

namespace grostan {


void TMainForm::SubmitScore() {
    // Without a configured server (no Online.cfg, the default) nothing is sent
    // and nothing is said; recorded, replayed and bot games never send.
    if (ThisRun.Offline) return;
    const OnlineSettings online = ReadOnlineSettings();
    if (IsPlaceholderHost(online.server)) return;
    HttpOptions options;
    options.totalTimeoutMs = online.timeoutMs;
    options.connectTimeoutMs = std::min(options.connectTimeoutMs, online.timeoutMs);
    THttpClient http(options);
    // Both requests swallow every error; the reply is then empty.
    const auto get = [&](const std::string& query) -> std::string {
        try {
            return http.Get(HttpUrl(online.server, "/cgi/version.pl?" + query));
        } catch (const std::exception&) {
            return {};
        }
    };

    const std::string reply = get(std::string("version&prg=") + kProductCode);
    if (reply.compare(0, 2, "OK") != 0) {
        Application.ShowMessage("Can't connect to server!");
        return;
    }

    std::string payload = "type=0|name=" + Edit2.Text + "|score=" + std::to_string(FScore) + "|key=" +
                          online.key + "|p=" + GreetingToken(reply) + "|add=" + Edit1.Text + "|z=";
    // Whole groups of five bytes make whole groups of eight symbols.
    while (payload.size() % 5 != 0) payload += '0';

    // Sent once; nothing is shown whatever the server answers.
    get(std::string("hs&prg=") + kProductCode + "&inf=" + EncodeText(payload));
}

void TMainForm::GoWeb(const std::string& URL) {
    if (!ThisRun.Offline) OpenUrl(URL);
}

void TMainForm::OpenFile(const std::string& name) {
    if (!ThisRun.Offline) OpenFileIfExists(name);
}

}  // namespace grostan
