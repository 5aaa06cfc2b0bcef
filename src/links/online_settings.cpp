#include "links/online_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>

#include "codec/submission_rules.h"
#include "platform/formats/settings_line.h"
#include "platform/system/desktop.h"
#include "platform/text/text.h"

namespace grostan {

namespace {

std::string_view Trimmed(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Only a host name or address and a port: nothing that could add a user, a
// path, a query or another scheme to the URL built from it.
bool IsHost(std::string_view s) {
    if (s.empty() || s.size() > 260) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == ':' || c == '[' || c == ']';
    });
}

}  // namespace

OnlineSettings ReadOnlineSettings(const std::string& fileName) {
    std::ifstream in(Utf8Path(fileName), std::ios::binary);
    return ReadOnlineSettings(in);
}

OnlineSettings ReadOnlineSettings(std::istream& in) {
    OnlineSettings settings;
    // A game in a web page sends to and opens the host it was loaded from.
    if (const std::string page = PageHost(); IsHost(page)) settings.server = settings.site = page;
    std::string line;
    LineRead read = LineRead::kOk;
    // A line too long to be a setting is skipped like any other unknown line.
    for (int lines = 0; lines < 100 && (read = ReadSettingsLine(in, line)) != LineRead::kEnd; ++lines) {
        const std::string_view text = Trimmed(line);
        const size_t eq = text.find('=');
        if (text.empty() || text[0] == '#' || eq == std::string_view::npos) continue;
        const std::string_view name = Trimmed(text.substr(0, eq));
        const std::string_view value = Trimmed(text.substr(eq + 1));
        if (name == "server" && IsHost(value)) {
            settings.server = value;
        } else if (name == "site" && IsHost(value)) {
            settings.site = value;
        } else if (name == "key" && value.size() == 1 && IsSubmissionKey(value[0])) {
            settings.key = value[0];
        } else if (name == "timeout") {
            long ms = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), ms);
            if (ec == std::errc() && end == value.data() + value.size() && ms >= 100 && ms <= 60000)
                settings.timeoutMs = ms;
        }
    }
    return settings;
}

bool IsPlaceholderHost(std::string_view host) {
    constexpr std::string_view kInvalid = ".invalid";
    const size_t colon = host.rfind(':');
    if (colon != std::string_view::npos && host.find(']') == std::string_view::npos) host = host.substr(0, colon);
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    if (host.size() < kInvalid.size()) return host == kInvalid.substr(1);
    std::string tail(host.substr(host.size() - kInvalid.size()));
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == kInvalid;
}

std::string HttpUrl(std::string_view host, std::string_view path) {
    std::string url = "http://";
    url.append(host);
    url.append(path);
    return url;
}

// The fifth "|"-separated field of the server's greeting, taken only when a
// "|" follows it; a round that finds no "|" leaves the token empty.
std::string GreetingToken(std::string reply) {
    std::string token;
    for (int round = 0; round < 5; ++round) {
        const size_t bar = reply.find('|');
        if (bar == std::string::npos) {
            token.clear();
            continue;
        }
        token = reply.substr(0, bar);
        reply.erase(0, bar + 1);
    }
    return token;
}

std::string OnlineScoreTableUrl() {
    const std::string site = ReadOnlineSettings().site;
    if (IsPlaceholderHost(site)) return {};
    return HttpUrl(site, std::string("/cgi/version.pl?prg=") + kProductCode + "&show&type=0");
}

}  // namespace grostan
