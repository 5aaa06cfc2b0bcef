/*
 * Turns text notation into XM pattern cells: note names, chord symbols and rhythm strings with one
 * character per row. ParseNote and ChordTones share the root syntax through ParseRoot. Voicing
 * places chord tones around a centre note, and Bass, Chords and Arpeggio find each row's chord by
 * bar through ChordAt. Every write goes through Set or Release, so a later call replaces an
 * earlier cell on the same row and channel; malformed input throws std::invalid_argument.
 */
#include "xm_compose.h"

#include <algorithm>
#include <stdexcept>

namespace grostan::gen::music {

namespace {

// Only upper-case letters are note names; -1 marks anything else, and ParseRoot rejects it.
int LetterSemitone(char letter) {
    switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
    }
}

// Root letter with its accidental; returns the semitone and how many characters it took.
int ParseRoot(std::string_view s, size_t& used) {
    if (s.empty() || LetterSemitone(s[0]) < 0) throw std::invalid_argument("no note letter in '" + std::string(s) + "'");
    int semitone = LetterSemitone(s[0]);
    used = 1;
    // A flat can take the root below C and a sharp above B: "Cb" gives -1 and "B#" gives 12, which
    // the callers range-check or wrap.
    if (s.size() > 1 && (s[1] == '#' || s[1] == 'b')) {
        semitone += s[1] == '#' ? 1 : -1;
        used = 2;
    }
    return semitone;
}

// Throwing on an empty result keeps the callers' row % s.size() from dividing by zero; a string of
// only spaces and bars throws too.
std::string Strip(std::string_view rhythm) {
    std::string out;
    for (const char c : rhythm)
        if (c != ' ' && c != '|') out.push_back(c);
    if (out.empty()) throw std::invalid_argument("empty rhythm");
    return out;
}

// Rounds half up, then clamps to 0..64: 50 at 0.75 is 37.5, plus 0.5 gives 38.
int Scaled(int volume, double factor) { return std::clamp(static_cast<int>(volume * factor + 0.5), 0, 64); }

int ParseCount(std::string_view s, const std::string& token) {
    if (s.empty()) throw std::invalid_argument("missing number in '" + token + "'");
    int value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') throw std::invalid_argument("bad number in '" + token + "'");
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

uint8_t ParseNote(std::string_view name) {
    size_t used = 0;
    const int semitone = ParseRoot(name, used);
    if (name.size() != used + 1 || name[used] < '0' || name[used] > '7')
        throw std::invalid_argument("bad note '" + std::string(name) + "'");
    // One-based, twelve per octave: "C4" is 1 + 48 + 0 = 49 and "B7" the highest at 96, while
    // "Cb0" (0) and "B#7" (97) fail the range check.
    const int note = 1 + (name[used] - '0') * 12 + semitone;
    if (note < 1 || note > 96) throw std::invalid_argument("note out of range '" + std::string(name) + "'");
    return static_cast<uint8_t>(note);
}

std::vector<int> ChordTones(std::string_view symbol) {
    size_t used = 0;
    // Adding 12 before the modulo wraps ParseRoot's overflow: "Cb" becomes 11 and "B#" becomes 0.
    const int root = (ParseRoot(symbol, used) + 12) % 12;
    const std::string_view quality = symbol.substr(used);
    std::vector<int> intervals;
    if (quality.empty()) intervals = {0, 4, 7};
    else if (quality == "m") intervals = {0, 3, 7};
    else if (quality == "7") intervals = {0, 4, 7, 10};
    else if (quality == "m7") intervals = {0, 3, 7, 10};
    else if (quality == "maj7") intervals = {0, 4, 7, 11};
    else if (quality == "dim") intervals = {0, 3, 6};
    else if (quality == "sus4") intervals = {0, 5, 7};
    else if (quality == "5") intervals = {0, 7};
    else throw std::invalid_argument("unknown chord '" + std::string(symbol) + "'");
    for (int& i : intervals) i += root;
    return intervals;
}

std::vector<uint8_t> Voicing(std::string_view symbol, uint8_t centre, size_t voices) {
    std::vector<int> tones = ChordTones(symbol);
    // Keeps the first tones in root, third, fifth, seventh order: with two voices "G7" keeps only
    // its root and third.
    tones.resize(std::min(tones.size(), voices));
    std::vector<uint8_t> notes;
    for (const int tone : tones) {
        // XM note of pitch class `tone` nearest the centre.
        int note = 1 + tone % 12;
        while (note + 12 <= centre + 6) note += 12;
        // The loop leaves the note in (centre - 6, centre + 6] when the centre is above 6: around
        // 49, G climbs 8, 20, 32, 44 and stops, since 56 is past 55.
        notes.push_back(static_cast<uint8_t>(std::clamp(note, 1, 96)));
    }
    // After sorting, the notes no longer follow chord order: "C" around 49 becomes 44, 49, 53 (G,
    // C, E).
    std::sort(notes.begin(), notes.end());
    return notes;
}

Section::Section(int channels, int bars, int rowsPerBar) : pattern_(bars * rowsPerBar, channels), rowsPerBar_(rowsPerBar) {}

void Section::Set(int row, const Voice& v, uint8_t note, int volume) {
    pattern_.At(row, v.channel) = {note, static_cast<uint8_t>(v.instrument), xm::Volume(volume), 0, 0};
}

void Section::Release(int row, int channel) { pattern_.At(row, channel) = {xm::kKeyOff, 0, 0, 0, 0}; }

const std::string& Section::ChordAt(const std::vector<std::string>& chords, int row) const {
    // With 16 rows per bar, row 37 is bar 2 and takes the third chord.
    const size_t bar = static_cast<size_t>(row / rowsPerBar_);
    if (bar >= chords.size()) throw std::invalid_argument("fewer chords than bars");
    return chords[bar];
}

void Section::Melody(const Voice& v, std::string_view line, int startRow) {
    int row = startRow;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') ++at;
        const size_t end = std::min(line.find(' ', at), line.size());
        const std::string token(line.substr(at, end - at));
        at = end;
        if (token.empty() || token == "|") continue;

        const size_t colon = token.find(':');
        if (colon == std::string::npos) throw std::invalid_argument("melody token without length '" + token + "'");
        const size_t vol = token.find('@');
        const std::string pitch = token.substr(0, colon);
        // The length lies between ':' and '@' or the end: "F#5:4@40" gives pitch "F#5", 4 rows and
        // volume 40.
        const int rows = ParseCount(std::string_view(token).substr(colon + 1, vol == std::string::npos ? std::string::npos : vol - colon - 1), token);
        const int volume = vol == std::string::npos ? v.volume : ParseCount(std::string_view(token).substr(vol + 1), token);
        // A zero length or a token that ends past the last row throws.
        if (rows < 1 || row + rows > Rows()) throw std::invalid_argument("melody runs past the section at '" + token + "'");
        if (pitch == "r") Release(row, v.channel);
        else if (pitch != "-") Set(row, v, ParseNote(pitch), volume);
        row += rows;
    }
}

void Section::Steps(const Voice& v, std::string_view steps, uint8_t note) {
    const std::string s = Strip(steps);
    for (int row = 0; row < Rows(); ++row) {
        // The step string repeats over the rows: 8 steps fill 64 rows eight times; '.' leaves any
        // earlier cell in place.
        switch (s[static_cast<size_t>(row) % s.size()]) {
        case 'X': Set(row, v, note, v.volume); break;
        case 'x': Set(row, v, note, Scaled(v.volume, 0.75)); break;
        case 'o': Set(row, v, note, Scaled(v.volume, 0.4)); break;
        case '.': break;
        default: throw std::invalid_argument("bad drum step in '" + s + "'");
        }
    }
}

void Section::Bass(const Voice& v, const std::vector<std::string>& chords, std::string_view rhythm, int octave) {
    const std::string s = Strip(rhythm);
    for (int row = 0; row < Rows(); ++row) {
        const char c = s[static_cast<size_t>(row) % s.size()];
        if (c == '.') continue;
        if (c == '-') {
            Release(row, v.channel);
            continue;
        }
        const std::vector<int> tones = ChordTones(ChordAt(chords, row));
        // tones[0] is the root's pitch class, so only `octave` places the root: "Am" in octave 2
        // gives 34, with its fifth at 41, third at 37 and octave at 46.
        const int root = 1 + octave * 12 + tones[0];
        int note = 0;
        switch (c) {
        case 'R': note = root; break;
        // A power chord's fifth is tones[1]; on "dim", 'F' plays the diminished fifth, six
        // semitones up.
        case 'F': note = root + (tones.size() > 2 ? tones[2] - tones[0] : tones[1] - tones[0]); break;
        case 'O': note = root + 12; break;
        // A power chord has no third, so '3' repeats the root; on "sus4" it plays the fourth.
        case '3': note = root + (tones.size() > 2 ? tones[1] - tones[0] : 0); break;
        default: throw std::invalid_argument("bad bass step in '" + s + "'");
        }
        Set(row, v, static_cast<uint8_t>(note), v.volume);
    }
}

void Section::Chords(const std::vector<Voice>& voices, const std::vector<std::string>& chords, std::string_view rhythm,
                     uint8_t centre) {
    const std::string s = Strip(rhythm);
    for (int row = 0; row < Rows(); ++row) {
        const char c = s[static_cast<size_t>(row) % s.size()];
        if (c == '.') continue;
        if (c == '-') {
            for (const Voice& v : voices) Release(row, v.channel);
            continue;
        }
        if (c != 'X' && c != 'x') throw std::invalid_argument("bad chord step in '" + s + "'");
        // Voice i takes the i-th lowest voiced note; voices beyond the chord's tone count get no
        // cell on that row.
        const std::vector<uint8_t> notes = Voicing(ChordAt(chords, row), centre, voices.size());
        for (size_t i = 0; i < notes.size(); ++i) Set(row, voices[i], notes[i], c == 'X' ? voices[i].volume : Scaled(voices[i].volume, 0.75));
    }
}

void Section::Arpeggio(const Voice& v, const std::vector<std::string>& chords, std::string_view rhythm, uint8_t centre) {
    const std::string s = Strip(rhythm);
    for (int row = 0; row < Rows(); ++row) {
        const char c = s[static_cast<size_t>(row) % s.size()];
        if (c == '.') continue;
        if (c == '-') {
            Release(row, v.channel);
            continue;
        }
        if (c < '0' || c > '3') throw std::invalid_argument("bad arpeggio step in '" + s + "'");
        const std::vector<uint8_t> notes = Voicing(ChordAt(chords, row), centre, 3);
        const int pick = c - '0';
        // With "C" around 49, the steps '0' to '3' give 44, 49, 53 and 56.
        const int note = pick < 3 ? notes[static_cast<size_t>(pick)] : notes[0] + 12;
        Set(row, v, static_cast<uint8_t>(note), v.volume);
    }
}

}  // namespace grostan::gen::music
