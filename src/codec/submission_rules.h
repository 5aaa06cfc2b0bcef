#pragma once
// What a submitted result may carry, kept in one place because the game
// checks it as the player types and the score server checks it again on
// arrival: the two must never disagree, or good results get refused.

namespace grostan {

// A letter of a player's name, in Windows-1251: digits and the lower-case
// Russian letters а..я without ю (ё is not in that run either).
constexpr bool IsNameCharacter(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 224 && c <= 253) || c == 255;
}

// A key typed into the name field: upper-case Russian letters go in lower
// case; 0 for a key the field does not take.
constexpr unsigned char NameFieldCharacter(unsigned char c) {
    const unsigned char folded = (c >= 192 && c <= 223) ? static_cast<unsigned char>(c + 32) : c;
    return IsNameCharacter(folded) ? folded : 0;
}

// The submission key rides inside a "|"-separated payload: one printable
// ASCII character other than space and "|".
constexpr bool IsSubmissionKey(char c) { return c > ' ' && c < 127 && c != '|'; }

}  // namespace grostan
