#include "server/score_service.h"

#include <chrono>

#include "links/online_settings.h"
#include "platform/text/text.h"
#include "server/client_address.h"
#include "server/http_headers.h"
#include "server/pages.h"
#include "server/tokens.h"

namespace grostan::server {

namespace {

const std::string* Param(const QueryParams& query, const char* name) {
    const auto it = query.find(name);
    return it == query.end() ? nullptr : &it->second;
}

enum class Command { kGreet, kSubmit, kShow, kRefused };

// Which request it is; kRefused, with the answer in `refusal`, when it is none.
Command Read(const QueryParams& query, Reply& refusal) {
    const std::string* product = Param(query, "prg");
    if (!product || *product != kProductCode) {
        refusal = Word(404, "product");
        return Command::kRefused;
    }
    const bool version = query.count("version"), submit = query.count("hs"), show = query.count("show");
    if (version + submit + show != 1) {
        refusal = Word(400, "request");
        return Command::kRefused;
    }
    return version ? Command::kGreet : submit ? Command::kSubmit : Command::kShow;
}

// The form of the table asked ("html" or "json"); empty, with the answer
// in `refusal`, for any other.
std::string TableForm(const QueryParams& query, Reply& refusal) {
    const std::string* type = Param(query, "type");
    if (type && *type != "0") {
        refusal = Word(404, "type");
        return "";
    }
    const std::string* format = Param(query, "format");
    if (format && *format != "html" && *format != "json") {
        refusal = Word(400, "format");
        return "";
    }
    return format ? *format : "html";
}

// The cache's name for a form: a page per language, one JSON for all.
std::string CopyName(const std::string& form, Language language) {
    return form == "json" ? form : form + "/" + std::string(LanguageCode(language));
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

std::optional<Reply> ScoreService::Ready(const QueryParams& query, const std::string& acceptLanguage) {
    Reply refusal;
    const Command command = Read(query, refusal);
    if (command == Command::kRefused) return refusal;
    if (command != Command::kShow) return std::nullopt;
    const std::string form = TableForm(query, refusal);
    if (form.empty()) return refusal;
    const std::optional<uint64_t> version = store_.ScoresVersion();
    return version ? table_.Find(CopyName(form, PreferredLanguage(acceptLanguage)), *version) : std::nullopt;
}

Reply ScoreService::Handle(const QueryParams& query, const std::string& address, const std::string& acceptLanguage) {
    Reply refusal;
    const Command command = Read(query, refusal);
    if (command == Command::kRefused) return refusal;
    try {
        if (command == Command::kGreet) return Greet(address);
        if (command == Command::kSubmit) return Submit(query, address);
        const std::string form = TableForm(query, refusal);
        return form.empty() ? refusal : Show(form, PreferredLanguage(acceptLanguage));
    } catch (const StoreError& e) {
        // The players see one word; the operator's log gets the database's own.
        Reply reply = Word(503, "unavailable");
        reply.detail = e.what();
        return reply;
    }
}

// One client, one budget: an IPv6 subscriber's whole /64 counts as one address.
Reply ScoreService::Greet(const std::string& address) {
    const int64_t nowMs = clock_();
    if (!greetings_.Allow(AddressBlock(address), nowMs)) return Word(429, "busy");
    const int64_t now = nowMs / 1000;
    const std::string token = NewToken();
    store_.AddToken(token, now + kTokenLifetimeSeconds, now);
    return MakeReply(200, "text/plain; charset=utf-8", "OK|1|grostan|0|" + token + "|", "token");
}

Reply ScoreService::Submit(const QueryParams& query, const std::string& address) {
    const int64_t nowMs = clock_();
    if (!submissions_.Allow(AddressBlock(address), nowMs)) return Word(429, "busy");
    const std::string* inf = Param(query, "inf");
    const CheckedSubmission checked = CheckSubmission(inf ? *inf : std::string(), settings_.rules);
    if (!checked.Accepted()) return Word(400, checked.refusal);
    const Submission& s = checked.submission;
    const int64_t now = nowMs / 1000;
    const ScoreRow row{Cp1251ToUtf8(s.name), s.score, Cp1251ToUtf8(s.add), now, address};
    if (!store_.AddScore(s.token, now, row)) return Word(400, "token");
    return Word(200, "OK");
}

Reply ScoreService::Show(const std::string& form, Language language) {
    // The version before the rows: a row stored in between makes the copy
    // out of date at once, never a stale copy that looks current.
    const std::optional<uint64_t> version = store_.ScoresVersion();
    const std::vector<ScoreRow> rows = store_.Best(kTableRows);
    Reply reply = form == "json" ? MakeReply(200, "application/json", ScoreTableJson(rows), "json")
                                 : MakeReply(200, "text/html; charset=utf-8", ScoreTablePage(rows, language, settings_.gameLink), "page");
    // Caches on the way keep one page per language.
    if (form != "json") reply.headers.emplace_back("Vary", "Accept-Language");
    if (version) table_.Keep(CopyName(form, language), *version, reply);
    return reply;
}

}  // namespace grostan::server
