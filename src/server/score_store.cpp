/*
 * Picks the backend from `db`: a PostgreSQL URL opens a PostgreSQL store, anything else is taken
 * as an SQLite file name.
 */
#include "server/score_store.h"

#include "server/options.h"

namespace grostan::server {

std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& db, size_t connections, int timeoutSeconds) {
    if (IsPostgresUrl(db)) return OpenPostgresStore(db, connections, timeoutSeconds);
    return OpenSqliteStore(db, timeoutSeconds);
}

}  // namespace grostan::server
