#pragma once
// The online score table as a web page and as JSON. Every stored text is
// escaped on the way out, whatever the store holds.

#include <string>
#include <string_view>
#include <vector>

#include "platform/system/language.h"
#include "server/score_store.h"

namespace grostan::server {

std::string EscapeHtml(std::string_view text);
// The inside of a JSON string: quotes, backslashes and control characters
// escaped, and '<', '>', '&' too so the text is harmless inside a page.
std::string EscapeJson(std::string_view text);
// "YYYY-MM-DD" of a time in seconds since 1970, UTC.
std::string DateText(int64_t time);

// Rank, name, score, city and date of each row, best first; the page's own
// words in `language`; with a link back to the game when it is served beside
// the table (gameLink, a path of this server), none otherwise.
std::string ScoreTablePage(const std::vector<ScoreRow>& rows, Language language = Language::kRussian,
                           std::string_view gameLink = {});
std::string ScoreTableJson(const std::vector<ScoreRow>& rows);

}  // namespace grostan::server
