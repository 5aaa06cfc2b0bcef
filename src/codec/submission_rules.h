#pragma once
// What a submitted result may carry, kept in one place because the game
// checks it as the player types and the score server checks it again on
// arrival: the two must never disagree, or good results get refused.

namespace grostan {

// A letter of a player's name, in Windows-1251: digits, the lower-case
// Russian letters а..я without ю (ё is not in that run either), and the
// lower-case Latin a..z that an English-speaking player types. The server
// takes both alphabets whatever the player's language.
constexpr bool IsNameCharacter(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 224 && c <= 253) || c == 255;
}

// The letters the field takes from the keyboard: the Russian interface keeps
// its own rule (Latin ignored, as the stored recordings expect); the English
// one takes Latin as well.
enum class NameAlphabet : unsigned char { kRussian, kRussianAndLatin };

// A key typed into the name field: upper-case letters go in lower case; 0 for
// a key the field does not take.
constexpr unsigned char NameFieldCharacter(unsigned char c, NameAlphabet alphabet) {
    const bool latin = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (latin && alphabet == NameAlphabet::kRussian) return 0;
    const bool upper = (c >= 'A' && c <= 'Z') || (c >= 192 && c <= 223);
    const unsigned char folded = upper ? static_cast<unsigned char>(c + 32) : c;
    return IsNameCharacter(folded) ? folded : 0;
}

// The submission key rides inside a "|"-separated payload: one printable
// ASCII character other than space and "|".
constexpr bool IsSubmissionKey(char c) { return c > ' ' && c < 127 && c != '|'; }

}  // namespace grostan
