#pragma once
// A result as the game sends it: the symbols of the text codec standing for
// "type=0|name=..|score=..|key=..|p=..|add=..|z=" padded with '0' to whole
// groups of five bytes. Decoded and checked here before anything is stored.

#include <cstdint>
#include <string>
#include <string_view>

namespace grostan::server {

struct Submission {
    std::string name;   // Windows-1251: 1..10 digits and lower-case Cyrillic letters
    int64_t score = 0;
    std::string add;    // Windows-1251: the options screen's text, at most 10 characters
    std::string token;  // from the greeting; checked against the store later
};

struct SubmissionRules {
    char key = 'Q';
    int64_t maxScore = 10'000'000;
};

struct CheckedSubmission {
    Submission submission;
    std::string refusal;  // one word saying why; empty when the submission is acceptable
    bool Accepted() const { return refusal.empty(); }
};

// The longest inf accepted: a full payload with a token is far shorter.
inline constexpr size_t kMaxInfSymbols = 512;

CheckedSubmission CheckSubmission(std::string_view inf, const SubmissionRules& rules);

}  // namespace grostan::server
