#pragma once
// A recorded game: everything the host handed to the game, in order, with
// the clock at each step, so that a replay on a virtual clock takes exactly
// the same path. Stored as small text, one step a line:
//
//   grostan-recording 1             format and version (other versions are refused)
//   seed 1234567                    the generator after start-up (a check)
//   start 1000                      the clock when the game was created
//   settings 2F41...                the settings file it started with, hex ("none": there was none)
//   frame 30 *12                    12 frame ticks, each 30 ms after the one before
//   timer 14 +12                    a window timer fired in frame 14, 12 ms after that frame's tick
//   move 14 +13 412 300 L           pointer moved to (412, 300), left button held
//   down 14 +13 left 412 300 L      also up; buttons left, right, middle
//   key 15 +2 27 -                  key down, virtual-key code and shift state (letters SACLRM or -;
//                                   T: by touch)
//   char 15 +3 224                  a typed character, Windows-1251
//   activate 16 +1                  also deactivate, resize, full-screen-left (the display left
//                                   full screen by itself)
//   close 17 +0                     a close request
//   pointer 18 +0 #57 412 300       the 57th pointer query (from 0) got an answer the events
//                                   alone would not give (also "none": not known)
//   window 18 +0 #3 minimized       likewise for the 3rd query of the window's state
//   end frames=...                  the summary line of the recorded run
//
// "+N" is the time since the last frame tick (or since the start before the
// first tick); the number before it is how many frames had ticked.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace grostan {

inline constexpr int kRecordingVersion = 1;

struct RecordedStep {
    enum class Kind : uint8_t { kFrame, kTimer, kInput, kPointer, kWindow };
    Kind kind = Kind::kFrame;
    uint32_t frame = 0;  // frame ticks before this step
    uint64_t at = 0;     // the clock when it happened
    HostEvent event;     // Input; Pointer keeps its position in x, y
    TWindowState windowState = TWindowState::kNormal;  // Window
    bool pointerKnown = true;                           // Pointer
    uint64_t query = 0;                                 // Pointer, Window: which query, counted from 0

    bool operator==(const RecordedStep&) const;
};

struct Recording {
    uint32_t seed = 0;
    uint64_t startMs = 0;
    std::optional<std::string> settings;  // the settings file's bytes; none when it did not exist
    std::vector<RecordedStep> steps;
    std::string endLine;  // empty when the run did not end normally

    uint32_t Frames() const;
};

// A file that is not a recording this game can read; the message says why
// and, for a damaged file, on which line.
class RecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void WriteRecording(std::ostream& out, const Recording& recording);
Recording ReadRecording(std::istream& in);

// Written to a temporary file beside the target, then renamed over it, so a
// failed write never leaves half a recording.
void SaveRecording(const std::filesystem::path& file, const Recording& recording);
Recording LoadRecording(const std::filesystem::path& file);

}  // namespace grostan
