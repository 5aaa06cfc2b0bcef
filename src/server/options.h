#pragma once
// The server's command line.

#include <cstdint>
#include <string>
#include <vector>

namespace grostan::server {

struct ServerOptions {
    std::string bind = "127.0.0.1";
    int port = 8080;               // 0: any free port, printed at start
    std::string db = "scores.sqlite";  // a file name, or a postgresql:// URL
    char key;                      // the game's own default unless given
    int rate = 10;                 // submissions a minute from one address; 0: no limit
    int workers = 8;
    int64_t maxScore = 10'000'000;
    int maxConnections = 4000;     // open at once, all addresses together
    int maxPerAddress = 64;        // open at once from one address (trusted proxies excepted)
    int requestTimeout = 10;       // seconds a connection has to send a whole request
    int idleTimeout = 5;           // seconds without progress either way that close a connection
    int dbTimeout = 5;             // seconds a request may wait for the database
    int stopTimeout = 20;          // seconds a stop waits for answers under way (below systemd's 30)
    int minRate = 8;               // kB/s below which an answer is cut; 0: none
    std::vector<std::string> trustedProxies;  // balancers whose X-Forwarded-For is believed
    std::string web;               // folder of the game for web pages; empty: none
    bool help = false;
    ServerOptions();
};

// Throws std::invalid_argument with a message naming the bad argument.
ServerOptions ParseOptions(const std::vector<std::string>& args);

std::string UsageText();

// True for a postgresql:// (or postgres://) connection URL.
bool IsPostgresUrl(const std::string& db);

}  // namespace grostan::server
