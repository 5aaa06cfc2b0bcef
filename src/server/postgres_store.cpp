// The shared store: one PostgreSQL database that several server processes,
// on one machine or many, use at once. Each request borrows a connection
// from a small pool; a token is used up by whichever server deletes it first.

#include <pqxx/pqxx>

#include <condition_variable>
#include <mutex>

#include "server/score_store.h"

namespace grostan::server {

namespace {

// Held for the schema set-up so that servers starting together do not race
// each other's CREATE statements.
constexpr long long kSchemaLock = 0x67726f7374616eLL;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS scores ("
    " id BIGSERIAL PRIMARY KEY,"
    " name TEXT NOT NULL,"
    " score BIGINT NOT NULL,"
    " add_text TEXT NOT NULL,"
    " created_at BIGINT NOT NULL,"
    " address TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_rank ON scores (score DESC, created_at, id);"
    "CREATE TABLE IF NOT EXISTS tokens ("
    " token TEXT PRIMARY KEY,"
    " expires_at BIGINT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS tokens_expiry ON tokens (expires_at);";

// The connection URL and its password, as they could appear in a library
// message; both stay out of errors, which end up in the log.
std::string Scrubbed(std::string message, const std::string& url) {
    std::vector<std::string> secrets = {url};
    const size_t scheme = url.find("://");
    const size_t at = url.find('@');
    if (scheme != std::string::npos && at != std::string::npos && at > scheme) {
        const size_t colon = url.find(':', scheme + 3);
        if (colon < at) secrets.push_back(url.substr(colon + 1, at - colon - 1));
    }
    for (size_t p = url.find("password="); p != std::string::npos; p = url.find("password=", p + 1))
        secrets.push_back(url.substr(p + 9, url.find('&', p) - p - 9));
    for (const std::string& secret : secrets) {
        if (secret.empty()) continue;
        for (size_t p = message.find(secret); p != std::string::npos; p = message.find(secret, p + 3))
            message.replace(p, secret.size(), "***");
    }
    return message;
}

StoreError PostgresError(const std::exception& e, const std::string& url) {
    return StoreError(Scrubbed(std::string("PostgreSQL: ") + e.what(), url));
}

std::unique_ptr<pqxx::connection> Connect(const std::string& url) {
    auto connection = std::make_unique<pqxx::connection>(url);
    connection->prepare("forget_expired", "DELETE FROM tokens WHERE expires_at < $1");
    connection->prepare("add_token", "INSERT INTO tokens (token, expires_at) VALUES ($1, $2)");
    connection->prepare("take_token", "DELETE FROM tokens WHERE token = $1 AND expires_at >= $2");
    connection->prepare("add_score",
                        "INSERT INTO scores (name, score, add_text, created_at, address) VALUES ($1, $2, $3, $4, $5)");
    connection->prepare("best",
                        "SELECT name, score, add_text, created_at, address FROM scores"
                        " ORDER BY score DESC, created_at, id LIMIT $1");
    connection->prepare("count", "SELECT COUNT(*) FROM scores");
    connection->prepare("schema_lock", "SELECT pg_advisory_xact_lock($1)");
    return connection;
}

class ConnectionPool {
public:
    const std::string& Url() const { return url_; }

    ConnectionPool(std::string url, size_t size) : url_(std::move(url)), size_(std::max<size_t>(1, size)) {}

    // A connection for one request; goes back to the pool when the lease ends.
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<pqxx::connection> c) : pool_(pool), c_(std::move(c)) {}
        ~Lease() { pool_.Return(std::move(c_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        pqxx::connection& operator*() { return *c_; }
        // The connection is not given back; the pool opens a new one instead.
        void Discard() { c_.reset(); }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<pqxx::connection> c_;
    };

    Lease Borrow() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return !idle_.empty() || open_ < size_; });
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(c));
        }
        ++open_;
        lock.unlock();
        try {
            return Lease(*this, Connect(url_));
        } catch (const std::exception& e) {
            Return(nullptr);
            throw PostgresError(e, url_);
        }
    }

private:
    // A broken connection is dropped; the next borrower opens a new one.
    void Return(std::unique_ptr<pqxx::connection> c) {
        {
            std::lock_guard lock(mutex_);
            if (c && c->is_open())
                idle_.push_back(std::move(c));
            else
                --open_;
        }
        cv_.notify_one();
    }

    const std::string url_;
    const size_t size_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    size_t open_ = 0;
};

class PostgresStore : public ScoreStore {
public:
    PostgresStore(const std::string& url, size_t connections) : pool_(url, connections) {
        Run([](pqxx::work& w) {
            w.exec_prepared("schema_lock", kSchemaLock);
            w.exec(kSchema);
            return true;
        });
    }

    void AddToken(const std::string& token, int64_t expiresAt, int64_t now) override {
        Run([&](pqxx::work& w) {
            w.exec_prepared("forget_expired", now);
            w.exec_prepared("add_token", token, expiresAt);
            return true;
        });
    }

    bool AddScore(const std::string& token, int64_t now, const ScoreRow& row) override {
        return Run([&](pqxx::work& w) {
            if (w.exec_prepared("take_token", token, now).affected_rows() != 1) return false;
            w.exec_prepared("add_score", row.name, row.score, row.add, row.time, row.address);
            return true;
        });
    }

    std::vector<ScoreRow> Best(int count) override {
        std::vector<ScoreRow> rows;
        Run([&](pqxx::work& w) {
            for (const auto& r : w.exec_prepared("best", count))
                rows.push_back({r[0].as<std::string>(), r[1].as<int64_t>(), r[2].as<std::string>(),
                                r[3].as<int64_t>(), r[4].as<std::string>()});
            return true;
        });
        return rows;
    }

    int64_t CountRows() override {
        int64_t count = 0;
        Run([&](pqxx::work& w) {
            count = w.exec_prepared1("count")[0].as<int64_t>();
            return true;
        });
        return count;
    }

private:
    // One transaction: committed when the step returns true, rolled back
    // otherwise. A connection found broken (the database restarted, an idle
    // connection cut) is replaced and the transaction tried once more: it
    // never reached its commit, so nothing of it was stored. A break during
    // the commit itself (in doubt) is not retried.
    template <class Step>
    bool Run(Step step) {
        for (int attempt = 0;; ++attempt) {
            auto lease = pool_.Borrow();
            try {
                pqxx::work w(*lease);
                const bool commit = step(w);
                if (commit) w.commit();
                return commit;
            } catch (const pqxx::broken_connection& e) {
                lease.Discard();
                if (attempt == 0) continue;
                throw PostgresError(e, pool_.Url());
            } catch (const StoreError&) {
                throw;
            } catch (const std::exception& e) {
                throw PostgresError(e, pool_.Url());
            }
        }
    }

    ConnectionPool pool_;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& url, size_t connections) {
    try {
        return std::make_unique<PostgresStore>(url, connections);
    } catch (const StoreError&) {
        throw;
    } catch (const std::exception& e) {
        throw PostgresError(e, url);
    }
}

}  // namespace grostan::server
