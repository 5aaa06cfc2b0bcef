#pragma once
// The three requests under /cgi/version.pl, independent of the HTTP library:
//   ?version&prg=Brimlak             a greeting with a fresh token
//   ?hs&prg=Brimlak&inf=<symbols>    a result to store
//   ?prg=Brimlak&show&type=0         the best 100 (&format=json for JSON)

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/system/language.h"
#include "server/rate_limiter.h"
#include "server/reply.h"
#include "server/score_store.h"
#include "server/submission.h"
#include "server/table_cache.h"

namespace grostan::server {

struct ServiceSettings {
    SubmissionRules rules;
    int ratePerMinute = 10;
    std::string gameLink;  // where the table page links back to the game; empty: no game here
};

// Milliseconds since 1970; tests pass a clock of their own.
using Clock = std::function<int64_t()>;
int64_t SystemClockMs();

class ScoreService {
public:
    static constexpr int kTableRows = 100;

    ScoreService(ScoreStore& store, ServiceSettings settings, Clock clock = SystemClockMs);

    // The answer when it needs no database: a refusal, or the table as
    // last rendered while the scores have not changed since. Nothing
    // otherwise: then Handle, which may wait.
    // The table page speaks the first language of `acceptLanguage` we have.
    std::optional<Reply> Ready(const QueryParams& query, const std::string& acceptLanguage = {});
    Reply Handle(const QueryParams& query, const std::string& address, const std::string& acceptLanguage = {});

private:
    Reply Greet(const std::string& address);
    Reply Submit(const QueryParams& query, const std::string& address);
    Reply Show(const std::string& form, Language language);

    ScoreStore& store_;
    const ServiceSettings settings_;
    const Clock clock_;
    RateLimiter submissions_;
    RateLimiter greetings_;
    TableCache table_;
};

}  // namespace grostan::server
