#include "server/score_service.h"

#include <chrono>

#include "links/online_settings.h"
#include "platform/text/text.h"
#include "server/pages.h"
#include "server/tokens.h"

namespace grostan::server {

namespace {

Reply Word(int status, const char* word) { return {status, "text/plain; charset=utf-8", word, word, {}}; }

const std::string* Param(const QueryParams& query, const char* name) {
    const auto it = query.find(name);
    return it == query.end() ? nullptr : &it->second;
}

}  // namespace

int64_t SystemClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

ScoreService::ScoreService(ScoreStore& store, ServiceSettings settings, Clock clock)
    : store_(store),
      settings_(settings),
      clock_(std::move(clock)),
      submissions_(settings.ratePerMinute),
      // Every submission needs a greeting first; a lost one may be asked again.
      greetings_(settings.ratePerMinute * 2) {}

Reply ScoreService::Handle(const QueryParams& query, const std::string& address) {
    const std::string* product = Param(query, "prg");
    if (!product || *product != kProductCode) return Word(404, "product");
    const bool version = query.count("version"), submit = query.count("hs"), show = query.count("show");
    if (version + submit + show != 1) return Word(400, "request");
    try {
        if (version) return Greet(address);
        if (submit) return Submit(query, address);
        return Show(query);
    } catch (const StoreError& e) {
        // The players see one word; the operator's log gets the database's own.
        Reply reply = Word(503, "unavailable");
        reply.detail = e.what();
        return reply;
    }
}

Reply ScoreService::Greet(const std::string& address) {
    const int64_t nowMs = clock_();
    if (!greetings_.Allow(address, nowMs)) return Word(429, "busy");
    const int64_t now = nowMs / 1000;
    const std::string token = NewToken();
    store_.AddToken(token, now + kTokenLifetimeSeconds, now);
    return {200, "text/plain; charset=utf-8", "OK|1|grostan|0|" + token + "|", "token", {}};
}

Reply ScoreService::Submit(const QueryParams& query, const std::string& address) {
    const int64_t nowMs = clock_();
    if (!submissions_.Allow(address, nowMs)) return Word(429, "busy");
    const std::string* inf = Param(query, "inf");
    const CheckedSubmission checked = CheckSubmission(inf ? *inf : std::string(), settings_.rules);
    if (!checked.Accepted()) return {400, "text/plain; charset=utf-8", checked.refusal, checked.refusal, {}};
    const Submission& s = checked.submission;
    const int64_t now = nowMs / 1000;
    const ScoreRow row{Cp1251ToUtf8(s.name), s.score, Cp1251ToUtf8(s.add), now, address};
    if (!store_.AddScore(s.token, now, row)) return Word(400, "token");
    return Word(200, "OK");
}

Reply ScoreService::Show(const QueryParams& query) {
    const std::string* type = Param(query, "type");
    if (type && *type != "0") return Word(404, "type");
    const std::string* format = Param(query, "format");
    const std::vector<ScoreRow> rows = store_.Best(kTableRows);
    if (format && *format == "json") return {200, "application/json", ScoreTableJson(rows), "json", {}};
    if (format && *format != "html") return Word(400, "format");
    return {200, "text/html; charset=utf-8", ScoreTablePage(rows), "page", {}};
}

}  // namespace grostan::server
