// Sending a finished game's result to the score server, and opening web pages.

#include <algorithm>
#include <memory>
#include <optional>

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
    // One client for both requests, so the greeting's cookies go with the result.
    // The second request starts from the first one's answer: at once on a
    // desktop, from the event loop in a browser.
    const auto http = std::make_shared<THttpClient>(options);
    const std::string payloadStart = "type=0|name=" + Edit2.Text + "|score=" + std::to_string(FScore) +
                                     "|key=" + online.key + "|p=";
    const std::string payloadEnd = "|add=" + Edit1.Text + "|z=";
    const std::string server = online.server;
    http->GetThen(HttpUrl(server, std::string("/cgi/version.pl?version&prg=") + kProductCode),
                  [this, http, server, payloadStart, payloadEnd](std::optional<std::string> reply) {
                      if (!reply || reply->compare(0, 2, "OK") != 0) {
                          Application.ShowMessage("Can't connect to server!");
                          return;
                      }
                      std::string payload = payloadStart + GreetingToken(*reply) + payloadEnd;
                      // Whole groups of five bytes make whole groups of eight symbols.
                      while (payload.size() % 5 != 0) payload += '0';
                      // Sent once; nothing is shown whatever the server answers.
                      http->GetThen(HttpUrl(server, std::string("/cgi/version.pl?hs&prg=") + kProductCode +
                                                        "&inf=" + EncodeText(payload)),
                                    [](std::optional<std::string>) {});
                  });
}

void TMainForm::GoWeb(const std::string& URL) {
    if (!ThisRun.Offline) OpenUrl(URL);
}

void TMainForm::OpenFile(const std::string& name) {
    if (!ThisRun.Offline) OpenFileIfExists(name);
}

}  // namespace grostan
