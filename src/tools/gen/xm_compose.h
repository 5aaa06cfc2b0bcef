#pragma once
// Writing music into XM patterns the way it is thought of: melodies as note
// names with lengths, drum parts as step strings, and bass lines, chords and
// arpeggios from one chord symbol per bar.

#include <string>
#include <string_view>
#include <vector>

#include "xm_writer.h"

namespace grostan::gen::music {

// A channel played with one instrument (1-based) at one level (0..64).
struct Voice {
    int channel;
    int instrument;
    int volume = 64;
};

// "C4" (middle C), "F#5", "Bb3" -> XM note. Throws std::invalid_argument.
uint8_t ParseNote(std::string_view name);

// Semitones of a chord above the C below its root, root first, then third,
// fifth and seventh: "C", "Am", "G7", "Dm7", "Cmaj7", "Bdim", "Dsus4", "E5" (root and fifth).
// Throws std::invalid_argument.
std::vector<int> ChordTones(std::string_view symbol);

// The chord tones placed each in the octave nearest `centre`, lowest first.
std::vector<uint8_t> Voicing(std::string_view symbol, uint8_t centre, size_t voices);

// One pattern of `bars` bars. Rhythm strings have one character per row and
// repeat to fill the pattern; spaces and '|' are only for the eye.
class Section {
public:
    Section(int channels, int bars, int rowsPerBar = 16);

    // Tokens "<note>:<rows>", where note is a name, "r" (release) or "-" (hold),
    // with an optional "@<volume>"; "|" marks bars for the reader.
    void Melody(const Voice& v, std::string_view line, int startRow = 0);

    // Drum steps: 'X' accent, 'x' hit, 'o' ghost, '.' nothing.
    void Steps(const Voice& v, std::string_view steps, uint8_t note = xm::Note(4, 0));

    // One chord symbol per bar. 'R' root, 'F' fifth, 'O' octave, '3' third,
    // '-' release, '.' nothing; the root is taken in `octave`.
    void Bass(const Voice& v, const std::vector<std::string>& chords, std::string_view rhythm, int octave);

    // The chord on consecutive voices, one tone each: 'X' accent, 'x' play,
    // '-' release, '.' nothing.
    void Chords(const std::vector<Voice>& voices, const std::vector<std::string>& chords, std::string_view rhythm,
                uint8_t centre);

    // '0'..'2' a tone of the voiced triad (lowest first), '3' the lowest an
    // octave up, '-' release, '.' nothing.
    void Arpeggio(const Voice& v, const std::vector<std::string>& chords, std::string_view rhythm, uint8_t centre);

    void Set(int row, const Voice& v, uint8_t note, int volume);
    void Release(int row, int channel);

    int Rows() const { return pattern_.rows; }
    const xm::Pattern& pattern() const { return pattern_; }

private:
    const std::string& ChordAt(const std::vector<std::string>& chords, int row) const;

    xm::Pattern pattern_;
    int rowsPerBar_;
};

}  // namespace grostan::gen::music
