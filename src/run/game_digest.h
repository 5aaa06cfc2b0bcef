#pragma once
// One line that says where a game stands, and a digest of everything that
// decides what it does next: two runs that print the same line took the same
// path. Recordings, replays and bot games end with it.

#include <cstdint>
#include <string>

#include "game/screens.h"

namespace grostan {

class TMainForm;

// FNV-1a, 64 bits: small, stable across machines and compilers.
class Fnv1a64 {
public:
    void Bytes(const void* data, size_t size);
    void Text(const std::string& text);
    void Number(int64_t value);
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

// "gsGame" and so on; "none" for 0.
const char* ScreenName(TGameScreen screen);

// The form's state (screen, counters, switches, texts, the game unit's
// variables by whole structs but the music and the run options, the
// generator, the high-score table, the timers) and every sprite (class,
// position, picture pattern, Z, visibility).
uint64_t GameStateDigest(const TMainForm& form);

// "frames=N score=S level=L lives=V screen=NAME state=HASH", HASH in 16 hex digits.
std::string SummaryLine(const TMainForm& form, uint32_t frames);

}  // namespace grostan
