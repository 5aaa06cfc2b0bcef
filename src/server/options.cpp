/*
 * Turns the command line into ServerOptions and supplies the usage text. Each option except --help
 * takes the following argument as its value. Numbers are checked against an inclusive range, and
 * any bad or unknown argument throws std::invalid_argument with a message naming it. Later
 * occurrences of an option replace earlier ones, except --trusted-proxy, whose addresses
 * accumulate in the form NormalAddress returns.
 */
#include "server/options.h"

#include <charconv>
#include <stdexcept>

#include "codec/submission_rules.h"
#include "links/online_settings.h"
#include "server/client_address.h"

namespace grostan::server {

namespace {

// from_chars takes no leading spaces or plus sign, and the end check rejects trailing text, so "
// 80", "+80" and "80x" all throw. Both bounds are allowed: "--port 65535" passes, while "--port
// 70000" throws "--port wants a number from 0 to 65535, not "70000"".
int64_t Number(const std::string& option, const std::string& text, int64_t low, int64_t high) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw std::invalid_argument(option + " wants a number from " + std::to_string(low) + " to " +
                                    std::to_string(high) + ", not \"" + text + "\"");
    return value;
}

// The same rule as the game's, which reads it from Online.cfg.
char Key(const std::string& text) {
    // Exactly one byte, so a character that takes several bytes in UTF-8 is refused;
    // IsSubmissionKey decides the rest.
    if (text.size() != 1 || !IsSubmissionKey(text[0]))
        throw std::invalid_argument("--key wants one printable character other than space and '|'");
    return text[0];
}

}  // namespace

// Without --key, the key is the default from the game's online settings, so a stock game and a
// stock server agree.
ServerOptions::ServerOptions() : key(OnlineSettings{}.key) {}

ServerOptions ParseOptions(const std::vector<std::string>& args) {
    ServerOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // --help does not end parsing: a bad argument after it still throws instead of printing
        // the help.
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        // This check comes before the option name is looked at, so an unknown option in the last
        // place gets this combined message rather than "unknown option".
        if (i + 1 >= args.size()) throw std::invalid_argument("unknown option or missing value: " + option);
        // The value is taken even when it looks like an option: "--port --bind" makes Number
        // complain about "--bind".
        const std::string& value = args[++i];
        if (option == "--port") {
            options.port = static_cast<int>(Number(option, value, 0, 65535));
        } else if (option == "--bind") {
            if (value.empty()) throw std::invalid_argument("--bind wants an address");
            options.bind = value;
        } else if (option == "--db") {
            if (value.empty()) throw std::invalid_argument("--db wants a file name or a postgresql:// URL");
            options.db = value;
        } else if (option == "--key") {
            options.key = Key(value);
        } else if (option == "--rate") {
            options.rate = static_cast<int>(Number(option, value, 0, 1'000'000));
        } else if (option == "--workers") {
            options.workers = static_cast<int>(Number(option, value, 1, 256));
        } else if (option == "--max-score") {
            // Kept as a 64-bit number; its range tops out at the largest 32-bit signed value.
            options.maxScore = Number(option, value, 0, 2'147'483'647);
        } else if (option == "--max-connections") {
            options.maxConnections = static_cast<int>(Number(option, value, 1, 1'000'000));
        } else if (option == "--max-per-address") {
            options.maxPerAddress = static_cast<int>(Number(option, value, 1, 1'000'000));
        } else if (option == "--request-timeout") {
            options.requestTimeout = static_cast<int>(Number(option, value, 1, 3600));
        } else if (option == "--idle-timeout") {
            options.idleTimeout = static_cast<int>(Number(option, value, 1, 3600));
        } else if (option == "--db-timeout") {
            options.dbTimeout = static_cast<int>(Number(option, value, 1, 3600));
        } else if (option == "--stop-timeout") {
            options.stopTimeout = static_cast<int>(Number(option, value, 1, 3600));
        } else if (option == "--min-rate") {
            // 0 is allowed and, per the usage text, means no minimum.
            options.minRate = static_cast<int>(Number(option, value, 0, 1'000'000));
        } else if (option == "--web") {
            if (value.empty()) throw std::invalid_argument("--web wants the folder of the game built for web pages");
            options.web = value;
        } else if (option == "--trusted-proxy") {
            // An empty result means the text is no IP address.
            const std::string address = NormalAddress(value);
            if (address.empty()) throw std::invalid_argument("--trusted-proxy wants an IP address, not \"" + value + "\"");
            options.trustedProxies.push_back(address);
        } else {
            throw std::invalid_argument("unknown option: " + option);
        }
    }
    return options;
}

bool IsPostgresUrl(const std::string& db) {
    // rfind at position 0 only tests the prefix, so a URL with either scheme name counts and
    // nothing later in the text is searched.
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::string UsageText() {
    // The defaults and exit statuses here are plain text: nothing reads them from ServerOptions or
    // from main, so each must be kept in step by hand.
    return "Usage: grostan-server [options]\n"
           "The online score table of Grostan: hands out submission tokens, stores the\n"
           "results the game sends and shows the best 100 as a web page.\n"
           "\n"
           "  --port N        port to listen on (default 8080; 0 picks a free one)\n"
           "  --bind ADDR     address to listen on (default 127.0.0.1)\n"
           "  --db FILE|URL   SQLite file, created on first start (default scores.sqlite),\n"
           "                  or postgresql://user@host/dbname to share one table\n"
           "                  between several servers\n"
           "  --key C         the key character the game sends (default: the game's)\n"
           "  --rate N        submissions a minute allowed from one address (default 10;\n"
           "                  0: no limit)\n"
           "  --workers N     requests at the database at once (default 8); any number\n"
           "                  of connections wait for them without holding one\n"
           "  --max-score N   highest score taken as plausible (default 10000000)\n"
           "  --max-connections N  connections open at once (default 4000)\n"
           "  --max-per-address N  connections open at once from one address (default 64);\n"
           "                  here and for --rate an IPv6 /64 counts as one address\n"
           "  --request-timeout S  seconds a connection has to send a whole request,\n"
           "                  from its opening or its previous answer (default 10)\n"
           "  --idle-timeout S     seconds without progress that close a connection: no\n"
           "                  byte of a request, or none of an answer taken (default 5)\n"
           "  --min-rate N    kB/s below which an answer (a download) is cut, on average\n"
           "                  over 20 s (default 8, a quarter of a 256 kbit/s link; 0: none)\n"
           "  --db-timeout S  seconds a request may wait for the database before it is\n"
           "                  answered 503; also PostgreSQL's connect and statement\n"
           "                  time-outs and SQLite's wait for a lock (default 5)\n"
           "  --stop-timeout S     seconds a stop waits for answers under way before it\n"
           "                  cuts them (default 20, below systemd's TimeoutStopSec=30)\n"
           "  --trusted-proxy ADDR a load balancer in front of this server (repeatable):\n"
           "                  only from these is X-Forwarded-For believed, for the rate\n"
           "                  limit and the log, and they have no per-address limit\n"
           "  --web DIR       also serve the game built for web pages (build/web) at /,\n"
           "                  from the same origin as the table it sends results to\n"
           "  --help          this text\n"
           "\n"
           "SIGTERM or SIGINT stops the server: every request it has read is answered,\n"
           "or refused with 503 and Connection: close, within --stop-timeout.\n"
           "\n"
           "Exit status: 0 stopped; 1 could not start (the port, the database); 2 a bad\n"
           "command line (--web included); 3 stopped at --stop-timeout with answers cut\n"
           "or database work given up.\n";
}

}  // namespace grostan::server
