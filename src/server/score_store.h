#pragma once
// Where tokens and results are kept: an SQLite file on one machine, or a
// PostgreSQL database shared by several servers. Every statement is
// prepared; outside text only ever travels as a bound parameter.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace grostan::server {

struct ScoreRow {
    std::string name;     // UTF-8
    int64_t score = 0;
    std::string add;      // UTF-8
    int64_t time = 0;     // seconds since 1970, UTC
    std::string address;  // the submitter's IP address
};

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // Remembers a fresh token and forgets those expired by `now`.
    virtual void AddToken(const std::string& token, int64_t expiresAt, int64_t now) = 0;
    // Uses up the token and stores the row, both or neither: false (and
    // nothing stored) when the token is unknown, used or expired at `now`.
    virtual bool AddScore(const std::string& token, int64_t now, const ScoreRow& row) = 0;
    // The best `count` rows, highest score first, earlier first on a tie.
    virtual std::vector<ScoreRow> Best(int count) = 0;
    // All rows stored.
    virtual int64_t CountRows() = 0;
    // A number that changes whenever the scores change, through this server
    // or any other sharing the database; nothing while that cannot be known
    // (the database out of reach). Asked for every page, so it never waits
    // on the database.
    virtual std::optional<uint64_t> ScoresVersion() = 0;
};

// `db` is a postgresql:// URL or an SQLite file name; `connections` bounds
// the connections a PostgreSQL store opens; no call waits for the database
// much longer than `timeoutSeconds` (PostgreSQL's connect and statement
// time-outs, SQLite's wait for a lock). Throws StoreError.
std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& db, size_t connections, int timeoutSeconds = 5);

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& fileName, int timeoutSeconds);
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& url, size_t connections, int timeoutSeconds);

}  // namespace grostan::server
