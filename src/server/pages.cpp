#include "server/pages.h"

#include <cstdio>
#include <ctime>

namespace grostan::server {

std::string EscapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string EscapeJson(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (u < 0x20 || c == '<' || c == '>' || c == '&' || u == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

std::string DateText(int64_t time) {
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return "";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

namespace {

// The page's own words. The game's translations are drawn into its pictures
// at build time; the server carries its few words itself.
struct PageWords {
    const char* code;
    const char* title;
    const char* empty;
    const char* columns[4];  // name, score, city, date
    const char* play;        // the link back to the game
};
constexpr PageWords kRussianWords{"ru", "Гростан — лучшие результаты", "Результатов пока нет.",
                                  {"Имя", "Очки", "Город", "Дата"}, "Играть в Гростан"};
constexpr PageWords kEnglishWords{"en", "Grostan — high scores", "No results yet.",
                                  {"Name", "Score", "City", "Date"}, "Play Grostan"};

constexpr const char* kPageStyle = R"(<style>
body{margin:0;padding:1rem;background:#1b2115;color:#e9e4cf;font:16px/1.4 system-ui,sans-serif}
h1{margin:.2rem 0 1rem;font-size:1.6rem;color:#f0c75e;text-align:center;letter-spacing:.05em}
div.scroll{max-width:42rem;margin:0 auto;overflow-x:auto}
table{width:100%;border-collapse:collapse}
th,td{padding:.45rem .5rem;text-align:left;white-space:nowrap}
th{border-bottom:2px solid #f0c75e;color:#f0c75e;font-weight:600}
tbody tr:nth-child(odd){background:#262e1d}
td.rank,td.score{text-align:right;font-variant-numeric:tabular-nums}
td.name{font-weight:600}
td.date{color:#b9b39c}
p.empty{text-align:center;color:#b9b39c}
p.game{text-align:center;margin:1.2rem 0}
p.game a{display:inline-block;padding:.6rem 1.4rem;border:2px solid #f0c75e;border-radius:.3rem;color:#f0c75e;
font-weight:600;text-decoration:none}
@media (max-width:30rem){body{padding:.4rem;font-size:14px}h1{font-size:1.3rem}th,td{padding:.35rem .2rem}}
</style>
)";

}  // namespace

std::string ScoreTablePage(const std::vector<ScoreRow>& rows, Language language, std::string_view gameLink) {
std::string ScoreTablePage(const std::vector<ScoreRow>& rows, Language language) {
    const PageWords& w = language == Language::kEnglish ? kEnglishWords : kRussianWords;
    std::string page = std::string("<!DOCTYPE html>\n<html lang=\"") + w.code +
                       "\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
                       w.title + "</title>\n" + kPageStyle + "</head>\n<body>\n<h1>" + w.title + "</h1>\n";
    if (rows.empty()) {
        page += std::string("<p class=\"empty\">") + w.empty + "</p>\n";
    } else {
        // Names and dates never break; on a narrow screen the table scrolls as a whole.
        page += "<div class=\"scroll\">\n<table id=\"scores\">\n<thead><tr><th>#</th>";
        for (const char* column : w.columns) page += std::string("<th>") + column + "</th>";
        page += "</tr></thead>\n<tbody>\n";
        int rank = 0;
        for (const ScoreRow& row : rows) {
            page += "<tr><td class=\"rank\">" + std::to_string(++rank) + "</td><td class=\"name\">" +
                    EscapeHtml(row.name) + "</td><td class=\"score\">" + std::to_string(row.score) +
                    "</td><td class=\"city\">" + EscapeHtml(row.add) + "</td><td class=\"date\">" +
                    DateText(row.time) + "</td></tr>\n";
        }
        page += "</tbody>\n</table>\n</div>\n";
    }
    if (!gameLink.empty())
        page += "<p class=\"game\"><a id=\"game\" href=\"" + EscapeHtml(gameLink) + "\">" + w.play + "</a></p>\n";
    page += "</body>\n</html>\n";
    return page;
}

std::string ScoreTableJson(const std::vector<ScoreRow>& rows) {
    std::string json = "{\"scores\":[";
    int rank = 0;
    for (const ScoreRow& row : rows) {
        if (rank > 0) json += ',';
        json += "{\"rank\":" + std::to_string(++rank) + ",\"name\":\"" + EscapeJson(row.name) +
                "\",\"score\":" + std::to_string(row.score) + ",\"city\":\"" + EscapeJson(row.add) +
                "\",\"date\":\"" + DateText(row.time) + "\"}";
    }
    json += "]}\n";
    return json;
}

}  // namespace grostan::server
