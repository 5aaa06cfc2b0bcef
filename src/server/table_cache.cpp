/*
 * Keeps one rendered reply per form under a mutex, each tagged with the version it was rendered
 * at. Find returns a copy only on an exact version match, so any other version misses until Keep
 * replaces the entry.
 */
#include "server/table_cache.h"

namespace grostan::server {

std::optional<Reply> TableCache::Find(const std::string& form, uint64_t version) const {
    // Holding the shared_ptr keeps the reply alive even if Keep replaces the entry before the copy
    // is made.
    std::shared_ptr<const Reply> reply;
    {
        std::lock_guard lock(mutex_);
        const auto it = copies_.find(form);
        if (it == copies_.end() || it->second.version != version) return std::nullopt;
        reply = it->second.reply;
    }
    return *reply;  // copied outside the lock
}

void TableCache::Keep(const std::string& form, uint64_t version, Reply reply) {
    auto kept = std::make_shared<const Reply>(std::move(reply));
    std::lock_guard lock(mutex_);
    copies_[form] = {version, std::move(kept)};
}

}  // namespace grostan::server
