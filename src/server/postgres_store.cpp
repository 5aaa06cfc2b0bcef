// The shared store: one PostgreSQL database that several server processes,
// on one machine or many, use at once. Each request borrows a connection
// from a small pool; a token is used up by whichever server deletes it first.

#include <pqxx/pqxx>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "server/postgres_changes.h"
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
    "CREATE INDEX IF NOT EXISTS tokens_expiry ON tokens (expires_at);"
    // Every change of the scores, whoever makes it (any server, the
    // operator's psql), tells every listening server that its page is out
    // of date; tokens come and go without a word.
    "CREATE OR REPLACE FUNCTION grostan_scores_changed() RETURNS trigger LANGUAGE plpgsql AS"
    " $$ BEGIN PERFORM pg_notify('grostan_scores', ''); RETURN NULL; END $$;"
    "DO $$ BEGIN"
    " IF NOT EXISTS (SELECT 1 FROM pg_trigger WHERE tgname = 'scores_changed' AND tgrelid = 'scores'::regclass) THEN"
    "  CREATE TRIGGER scores_changed AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON scores"
    "  FOR EACH STATEMENT EXECUTE FUNCTION grostan_scores_changed();"
    " END IF; END $$;";

// The operator's URL with our time-outs added where it names none: the
// connection's (all of it, log-in included), and the kernel's for a peer
// that vanished without a word (keep-alive probes, unacknowledged data).
std::string WithTimeouts(const std::string& url, int timeoutSeconds) {
    std::string out = url;
    const auto add = [&out](const std::string& name, const std::string& value) {
        if (out.find(name + "=") != std::string::npos) return;
        if (out.find('?') == std::string::npos) out += '?';
        else if (out.back() != '?' && out.back() != '&') out += '&';
        out += name + "=" + value;
    };
    // libpq takes no fewer than 2 s.
    add("connect_timeout", std::to_string(std::max(2, timeoutSeconds)));
    add("keepalives", "1");
    add("keepalives_idle", "10");
    add("keepalives_interval", "5");
    add("keepalives_count", "3");
    add("tcp_user_timeout", "30000");
    add("application_name", "grostan-server");
    return out;
}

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
    std::string message = Scrubbed(std::string("PostgreSQL: ") + e.what(), url);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return StoreError(message);
}

std::unique_ptr<pqxx::connection> Connect(const std::string& url, int timeoutSeconds) {
    auto connection = std::make_unique<pqxx::connection>(url);
    // A statement the database itself gives up on frees its worker; one it
    // never answers at all is the front's to give up.
    pqxx::nontransaction(*connection).exec("SET statement_timeout = " + std::to_string(timeoutSeconds * 1000));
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

    ConnectionPool(std::string url, size_t size, int timeoutSeconds)
        : url_(std::move(url)), size_(std::max<size_t>(1, size)), timeoutSeconds_(timeoutSeconds) {}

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

    // Throws StoreError when every connection stays taken (by statements
    // a frozen database never answers) for the whole time-out.
    Lease Borrow() {
        std::unique_lock lock(mutex_);
        if (!cv_.wait_for(lock, std::chrono::seconds(timeoutSeconds_), [this] { return !idle_.empty() || open_ < size_; }))
            throw StoreError("PostgreSQL: no connection came free within " + std::to_string(timeoutSeconds_) + " s");
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(c));
        }
        ++open_;
        lock.unlock();
        try {
            return Lease(*this, Connect(url_, timeoutSeconds_));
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
    const int timeoutSeconds_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    size_t open_ = 0;
};

class PostgresStore : public ScoreStore {
public:
    PostgresStore(const std::string& url, size_t connections, int timeoutSeconds)
        : pool_(WithTimeouts(url, timeoutSeconds), connections, timeoutSeconds) {
        Run([](pqxx::work& w) {
            w.exec_prepared("schema_lock", kSchemaLock);
            w.exec(kSchema);
            return true;
        });
        changes_ = std::make_unique<PostgresChanges>(pool_.Url(), std::chrono::seconds(timeoutSeconds));
    }

    void AddToken(const std::string& token, int64_t expiresAt, int64_t now) override {
        Run([&](pqxx::work& w) {
            w.exec_prepared("forget_expired", now);
            w.exec_prepared("add_token", token, expiresAt);
            return true;
        });
    }

    bool AddScore(const std::string& token, int64_t now, const ScoreRow& row) override {
        const bool stored = Run([&](pqxx::work& w) {
            if (w.exec_prepared("take_token", token, now).affected_rows() != 1) return false;
            w.exec_prepared("add_score", row.name, row.score, row.add, row.time, row.address);
            return true;
        });
        if (stored) changes_->Bump();
        return stored;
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

    std::optional<uint64_t> ScoresVersion() override { return changes_->Version(); }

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
    std::unique_ptr<PostgresChanges> changes_;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& url, size_t connections, int timeoutSeconds) {
    try {
        return std::make_unique<PostgresStore>(url, connections, timeoutSeconds);
    } catch (const StoreError&) {
        throw;
    } catch (const std::exception& e) {
        throw PostgresError(e, url);
    }
}

}  // namespace grostan::server
