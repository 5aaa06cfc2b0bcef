#pragma once
// The table's answers as last rendered, kept in memory so that a page costs
// neither the database nor rendering: one copy per form (the page, the
// JSON; one per language when there are several), each good while the
// scores' version is the one it was rendered at.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/reply.h"

namespace grostan::server {

class TableCache {
public:
    // The copy of `form` rendered at `version`; nothing when there is none.
    std::optional<Reply> Find(const std::string& form, uint64_t version) const;
    // Keeps `reply`, rendered from the rows read after the version was.
    void Keep(const std::string& form, uint64_t version, Reply reply);

private:
    struct Copy {
        uint64_t version = 0;
        std::shared_ptr<const Reply> reply;
    };
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Copy> copies_;
};

}  // namespace grostan::server
