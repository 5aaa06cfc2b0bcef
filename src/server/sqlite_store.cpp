// The embedded store: one SQLite file in WAL mode. One connection per
// process, used by one request at a time; several processes on one machine
// may share the file.

#include <sqlite3.h>

#include <chrono>
#include <mutex>

#include "server/score_store.h"

namespace grostan::server {

namespace {

// With WAL, synchronous NORMAL keeps every committed row through a crash of
// the server; only a power cut may lose the last moments.
constexpr const char* kSetup =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY,"
    " name TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " add_text TEXT NOT NULL,"
    " created_at INTEGER NOT NULL,"
    " address TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_rank ON scores (score DESC, created_at, id);"
    "CREATE TABLE IF NOT EXISTS tokens ("
    " token TEXT PRIMARY KEY,"
    " expires_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS tokens_expiry ON tokens (expires_at);"
    // Counts every change of the scores, whoever makes it (another server on
    // the file, the operator's sqlite3), so a page kept in memory knows when
    // it is out of date; tokens come and go without touching it.
    "CREATE TABLE IF NOT EXISTS scores_version (id INTEGER PRIMARY KEY CHECK (id = 1), version INTEGER NOT NULL);"
    "INSERT OR IGNORE INTO scores_version VALUES (1, 0);"
    "CREATE TRIGGER IF NOT EXISTS scores_added AFTER INSERT ON scores"
    " BEGIN UPDATE scores_version SET version = version + 1; END;"
    "CREATE TRIGGER IF NOT EXISTS scores_changed AFTER UPDATE ON scores"
    " BEGIN UPDATE scores_version SET version = version + 1; END;"
    "CREATE TRIGGER IF NOT EXISTS scores_removed AFTER DELETE ON scores"
    " BEGIN UPDATE scores_version SET version = version + 1; END;";

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int at, const std::string& text) {
        Check(sqlite3_bind_text(stmt_, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int at, int64_t value) {
        Check(sqlite3_bind_int64(stmt_, at, value));
        return *this;
    }
    // True while a row is there to read.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Fail();
        return false;
    }
    void Run() {
        while (Step()) {
        }
    }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    // Ready for the next use, bindings cleared.
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) Fail();
    }
    [[noreturn]] void Fail() {
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(stmt_);
        throw StoreError("SQLite: " + message);
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets the statement however the use ends.
class Use {
public:
    explicit Use(Statement& s) : s_(s) {}
    ~Use() { s_.Reset(); }
    Statement* operator->() { return &s_; }

private:
    Statement& s_;
};

class Database {
public:
    Database(const std::string& fileName, const char* setup, int busyMs) {
        const int rc = sqlite3_open_v2(fileName.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            throw StoreError("cannot open " + fileName + ": " + message);
        }
        // Another server process on the same file may hold the write lock for a moment.
        sqlite3_busy_timeout(db_, busyMs);
        try {
            Execute(setup);
        } catch (const StoreError&) {
            sqlite3_close(db_);
            throw;
        }
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Fixed text only: pragmas, schema and transaction control.
    void Execute(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw StoreError("SQLite: " + message);
        }
    }
    int Changes() const { return sqlite3_changes(db_); }
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Commits when told to, rolls back otherwise.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.Execute("BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!done_) {
            try {
                db_.Execute("ROLLBACK");
            } catch (const StoreError&) {
            }
        }
    }
    void Commit() {
        db_.Execute("COMMIT");
        done_ = true;
    }

private:
    Database& db_;
    bool done_ = false;
};

// The one connection, for one request at a time; a request that cannot
// have it within the time-out (those before it wait for another process's
// lock) gives up rather than queue without end.
class Turn {
public:
    Turn(std::timed_mutex& mutex, std::chrono::seconds timeout) : mutex_(mutex) {
        if (!mutex_.try_lock_for(timeout))
            throw StoreError("SQLite: the database was busy for " + std::to_string(timeout.count()) + " s");
    }
    ~Turn() { mutex_.unlock(); }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

private:
    std::timed_mutex& mutex_;
};

class SqliteStore : public ScoreStore {
public:
    SqliteStore(const std::string& fileName, int timeoutSeconds)
        : db_(fileName, kSetup, timeoutSeconds * 1000), watch_(fileName, "", 0), timeout_(timeoutSeconds) {}

    void AddToken(const std::string& token, int64_t expiresAt, int64_t now) override {
        const Turn turn(mutex_, timeout_);
        Transaction transaction(db_);
        Use(forgetExpired_)->Bind(1, now).Run();
        Use(addToken_)->Bind(1, token).Bind(2, expiresAt).Run();
        transaction.Commit();
    }

    bool AddScore(const std::string& token, int64_t now, const ScoreRow& row) override {
        const Turn turn(mutex_, timeout_);
        Transaction transaction(db_);
        Use(takeToken_)->Bind(1, token).Bind(2, now).Run();
        if (db_.Changes() != 1) return false;
        Use(addScore_)->Bind(1, row.name).Bind(2, row.score).Bind(3, row.add).Bind(4, row.time).Bind(5, row.address).Run();
        transaction.Commit();
        return true;
    }

    std::vector<ScoreRow> Best(int count) override {
        const Turn turn(mutex_, timeout_);
        std::vector<ScoreRow> rows;
        Use best(best_);
        best->Bind(1, static_cast<int64_t>(count));
        while (best->Step())
            rows.push_back({best->Text(0), best->Int(1), best->Text(2), best->Int(3), best->Text(4)});
        return rows;
    }

    int64_t CountRows() override {
        const Turn turn(mutex_, timeout_);
        Use count(count_);
        return count->Step() ? count->Int(0) : 0;
    }

    // On a connection of its own, never held by a write: in WAL mode a read
    // does not wait for writers, and a lock it would have to wait for
    // (busy time-out 0) means "not known now".
    std::optional<uint64_t> ScoresVersion() override {
        std::lock_guard lock(watchMutex_);
        try {
            Use version(version_);
            if (version->Step()) return static_cast<uint64_t>(version->Int(0));
        } catch (const StoreError&) {
        }
        return std::nullopt;
    }

private:
    Database db_;
    Database watch_;
    const std::chrono::seconds timeout_;
    std::timed_mutex mutex_;
    std::mutex watchMutex_;
    Statement version_{watch_.Handle(), "SELECT version FROM scores_version WHERE id = 1"};
    Statement forgetExpired_{db_.Handle(), "DELETE FROM tokens WHERE expires_at < ?1"};
    Statement addToken_{db_.Handle(), "INSERT INTO tokens (token, expires_at) VALUES (?1, ?2)"};
    Statement takeToken_{db_.Handle(), "DELETE FROM tokens WHERE token = ?1 AND expires_at >= ?2"};
    Statement addScore_{db_.Handle(),
                        "INSERT INTO scores (name, score, add_text, created_at, address) VALUES (?1, ?2, ?3, ?4, ?5)"};
    Statement best_{db_.Handle(),
                    "SELECT name, score, add_text, created_at, address FROM scores"
                    " ORDER BY score DESC, created_at, id LIMIT ?1"};
    Statement count_{db_.Handle(), "SELECT COUNT(*) FROM scores"};
};

}  // namespace

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& fileName, int timeoutSeconds) {
    return std::make_unique<SqliteStore>(fileName, timeoutSeconds);
}

}  // namespace grostan::server
