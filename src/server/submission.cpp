/*
 * Turns the game's encoded result into a Submission or a one-word refusal. The symbols are checked
 * and decoded, then the payload is split on '|' into its seven key=value fields in fixed order,
 * and each field is checked in turn against the rules and the character sets. The first check that
 * fails picks the refusal word, so the order of the checks decides which word a client gets when
 * several fields are wrong. Values are copied into the submission only after every check has
 * passed.
 */
#include "server/submission.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "codec/codec.h"
#include "codec/submission_rules.h"
#include "server/tokens.h"

namespace grostan::server {

namespace {

constexpr size_t kMaxTextLength = 10;
constexpr std::array<std::string_view, 7> kKeys = {"type", "name", "score", "key", "p", "add", "z"};

CheckedSubmission Refused(const char* word) { return {{}, word}; }

// Empty pieces are kept: "a||b" gives three parts and "" gives one empty part, so a doubled or
// trailing separator makes the count check in Fields fail.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t at = 0;;) {
        const size_t bar = text.find(separator, at);
        parts.push_back(text.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at));
        if (bar == std::string_view::npos) return parts;
        at = bar + 1;
    }
}

// The payload's fields in the game's fixed order; false when a key is missing,
// out of order or unknown.
bool Fields(std::string_view payload, std::array<std::string_view, kKeys.size()>& values) {
    const std::vector<std::string_view> parts = Split(payload, '|');
    if (parts.size() != kKeys.size()) return false;
    for (size_t i = 0; i < kKeys.size(); ++i) {
        const std::string_view part = parts[i];
        // The size test comes first so that the prefix compare and the '=' index stay inside the
        // part; a part that is only the key ("type") fails, while "z=" passes with an empty value.
        if (part.size() <= kKeys[i].size() || part.substr(0, kKeys[i].size()) != kKeys[i] ||
            part[kKeys[i].size()] != '=')
            return false;
        values[i] = part.substr(kKeys[i].size() + 1);
    }
    return true;
}

bool IsScore(std::string_view text, int64_t maxScore, int64_t& score) {
    // At most ten digits keeps the value below 10^10, so from_chars cannot overflow int64_t and
    // its result needs no check; leading zeros pass, so "0005" reads as 5.
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return false;
    std::from_chars(text.data(), text.data() + text.size(), score);
    return score <= maxScore;
}

// Printable Windows-1251: no control characters and not the one unassigned code.
bool IsPrintable(unsigned char c) { return c >= 32 && c != 127 && c != 0x98; }

}  // namespace

CheckedSubmission CheckSubmission(std::string_view inf, const SubmissionRules& rules) {
    // Only whole groups of eight symbols decode to the bytes sent, without a
    // stray byte in front; anything else did not come from the game.
    if (inf.empty() || inf.size() > kMaxInfSymbols || inf.size() % 8 != 0 ||
        inf.find_first_not_of(SymbolAlphabet) != std::string_view::npos)
        return Refused("codec");
    const std::string payload = DecodeText(inf);
    std::array<std::string_view, kKeys.size()> value;
    if (!Fields(payload, value)) return Refused("format");
    // The names follow the order of kKeys; padding is the z field, which holds the '0' fill.
    const auto [type, name, score, key, token, add, padding] = value;
    if (type != "0") return Refused("type");
    if (key.size() != 1 || key[0] != rules.key) return Refused("key");
    // The z field holds only the zeros that fill the payload to whole groups of five bytes, so it
    // is at most four long.
    if (padding.size() > 4 || padding.find_first_not_of('0') != std::string_view::npos) return Refused("format");
    if (!IsToken(token)) return Refused("token");
    if (name.empty() || name.size() > kMaxTextLength ||
        !std::all_of(name.begin(), name.end(), [](char c) { return IsNameCharacter(static_cast<unsigned char>(c)); }))
        return Refused("name");
    CheckedSubmission checked;
    // IsScore writes straight into the result; on refusal the partly filled value is dropped and a
    // fresh refusal is returned.
    if (!IsScore(score, rules.maxScore, checked.submission.score)) return Refused("score");
    if (add.size() > kMaxTextLength ||
        !std::all_of(add.begin(), add.end(), [](char c) { return IsPrintable(static_cast<unsigned char>(c)); }))
        return Refused("add");
    checked.submission.name = name;
    checked.submission.add = add;
    checked.submission.token = token;
    return checked;
}

}  // namespace grostan::server
