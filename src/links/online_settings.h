#pragma once
// Where the game's online services live, read from the optional file
// "Online.cfg" in the working folder: one "name=value" per line, '#' starts
// a comment line, unknown names are ignored.
//
//   server=<host[:port]>  score server       default scores.grostan.invalid
//   site=<host[:port]>    web site           default www.grostan.invalid
//   key=<one character>   submission key     default Q
//   timeout=<ms>          per request, 100..60000, default 15000
//
// The defaults name no real host: until this file names one, nothing is
// sent and no page is opened. In a web page both default to the page's own
// host, which serves the game beside its table. A value that is not acceptable
// (a host holding anything but letters, digits, '.', '-', ':', '[', ']';
// a key that is not one printable character other than space and '|')
// keeps its default.

#include <istream>
#include <string>
#include <string_view>

namespace grostan {

inline constexpr const char* kOnlineSettingsFile = "Online.cfg";
inline constexpr const char* kProductCode = "Brimlak";

struct OnlineSettings {
    std::string server = "scores.grostan.invalid";
    std::string site = "www.grostan.invalid";
    char key = 'Q';
    long timeoutMs = 15000;
};

// The defaults when the file is missing or unreadable.
OnlineSettings ReadOnlineSettings(const std::string& fileName = kOnlineSettingsFile);
OnlineSettings ReadOnlineSettings(std::istream& in);

// True for the ".invalid" placeholders: they never resolve, so the game
// does not even ask the network (or the browser) about them.
bool IsPlaceholderHost(std::string_view host);

// "http://" + host + path.
std::string HttpUrl(std::string_view host, std::string_view path);

// The fifth "|"-separated field of the score server's greeting, taken only
// when a "|" follows it; a round that finds no "|" leaves the token empty.
std::string GreetingToken(std::string reply);

// The web site's page with the online score table; empty while the site is
// a placeholder.
std::string OnlineScoreTableUrl();

}  // namespace grostan
