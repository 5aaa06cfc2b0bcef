// The recording file: what is written is read back step for step, runs of
// frames stay small, and anything that is not a recording of this version
// is refused with a message that says why, never misread.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_support.h"
#include "platform/recording/recording.h"

namespace grostan {
namespace {

namespace fs = std::filesystem;
using Kind = RecordedStep::Kind;
using Type = HostEvent::Type;

// Builds a frame step. Every other field keeps the value a default-constructed RecordedStep holds,
// and the round-trip test compares those fields too.
RecordedStep Tick(uint32_t frame, uint64_t at) {
    RecordedStep s;
    s.kind = Kind::kFrame;
    s.frame = frame;
    s.at = at;
    return s;
}

// Builds an input step that carries the host event at the given frame and clock time.
RecordedStep Input(uint32_t frame, uint64_t at, HostEvent e) {
    RecordedStep s;
    s.kind = Kind::kInput;
    s.frame = frame;
    s.at = at;
    s.event = e;
    return s;
}

// x and y default to zero for events that carry no position.
HostEvent Event(Type type, int x = 0, int y = 0) {
    HostEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

// Every kind of step, odd values where a field could be mixed up with another.
Recording EveryKindOfStep() {
    Recording r;
    // 4000000000 does not fit a signed 32-bit integer, so a seed read through one would come back
    // changed.
    r.seed = 4000000000u;
    r.startMs = 1234;
    // The length argument is needed: without it the string would stop at the embedded NUL. The six
    // bytes mix CR LF, NUL and 0xFF, so settings must be stored in a form that keeps any byte.
    r.settings = std::string("A\r\nB\0\xFF", 6);
    // The end line holds spaces and '=' signs, and it must come back as one whole line.
    r.endLine = "frames=4 score=0 level=0 lives=0 screen=gsSplash state=0123456789abcdef";
    uint32_t frame = 0;
    uint64_t at = 1234;
    // Starting from 1234, the two ticks fall at 1264 and 1294 as frames 0 and 1. `frame` is then
    // 2, so the steps that follow belong to frame 2.
    r.steps.push_back(Tick(frame++, at += 30));
    r.steps.push_back(Tick(frame++, at += 30));
    // A timer step 7 ms after the last tick, at 1301.
    RecordedStep timer;
    timer.kind = Kind::kTimer;
    timer.frame = frame;
    timer.at = at + 7;
    r.steps.push_back(timer);
    // A negative x checks that coordinates keep their sign.
    HostEvent move = Event(Type::kMouseMove, -5, 612);
    move.shift.Left = move.shift.Shift = true;
    r.steps.push_back(Input(frame, at + 8, move));
    HostEvent down = Event(Type::kMouseDown, 799, 0);
    down.button = TMouseButton::kMiddle;
    down.shift.Middle = down.shift.Ctrl = true;
    down.shift.Touch = true;
    // Two inputs share one clock time, so their order in the file must be kept.
    r.steps.push_back(Input(frame, at + 8, down));
    HostEvent up = Event(Type::kMouseUp, 3, 4);
    up.button = TMouseButton::kRight;
    r.steps.push_back(Input(frame, at + 9, up));
    // Frame 2's tick comes 31 ms after the previous one, where the earlier gaps were 30.
    r.steps.push_back(Tick(frame++, at += 31));
    HostEvent key = Event(Type::kKeyDown);
    key.key = 13;
    key.shift.Alt = true;
    r.steps.push_back(Input(frame, at + 1, key));
    // The same key is sent again, differing only in its shift flags: Alt off and Touch on.
    key.shift.Alt = false;
    key.shift.Touch = true;  // a page's touch control
    r.steps.push_back(Input(frame, at + 1, key));
    HostEvent ch = Event(Type::kKeyPress);
    // A character code above 127 checks that the value is not read back as a negative char.
    ch.ch = 0xE1;
    r.steps.push_back(Input(frame, at + 2, ch));
    // Every event type that carries no values is pushed at one shared time.
    for (const Type t : {Type::kActivate, Type::kDeactivate, Type::kResize, Type::kCloseRequest, Type::kQuit, Type::kTerminate,
                         Type::kFullScreenLeft})
        r.steps.push_back(Input(frame, at + 3, Event(t)));
    // The fourth and last tick is frame 3. `frame` becomes 4, which the round-trip test expects
    // from Frames(), and the answers after it belong to frame 4.
    r.steps.push_back(Tick(frame++, at += 45));
    RecordedStep pointer;
    pointer.kind = Kind::kPointer;
    pointer.frame = frame;
    pointer.at = at;
    // Query numbers 17 and 18, together with x beyond the window and negative y, must keep each
    // field apart.
    pointer.query = 17;
    pointer.event.x = 900;
    pointer.event.y = -20;
    r.steps.push_back(pointer);
    pointer.query = 18;
    // The reused step keeps its kind, frame and time. Only the query, the unknown pointer and the
    // zero coordinates change.
    pointer.pointerKnown = false;
    pointer.event.x = pointer.event.y = 0;
    r.steps.push_back(pointer);
    RecordedStep window;
    window.kind = Kind::kWindow;
    window.frame = frame;
    window.at = at;
    // A window answer with its own query number and the minimized state.
    window.query = 2;
    window.windowState = TWindowState::kMinimized;
    r.steps.push_back(window);
    return r;
}

// Serializes through WriteRecording into a string, so the tests can search the text or feed it to
// Read.
std::string Written(const Recording& r) {
    std::ostringstream out;
    WriteRecording(out, r);
    return out.str();
}

// Parses text with ReadRecording. The tests rely on bad text throwing RecordingError rather than
// returning a partial recording.
Recording Read(const std::string& text) {
    std::istringstream in(text);
    return ReadRecording(in);
}

TEST(RecordingFile, EveryKindOfStepReadsBackAsItWasWritten) {
    const Recording original = EveryKindOfStep();
    const Recording back = Read(Written(original));
    EXPECT_EQ(back.seed, original.seed);
    EXPECT_EQ(back.startMs, original.startMs);
    EXPECT_EQ(back.settings, original.settings);
    EXPECT_EQ(back.endLine, original.endLine);
    ASSERT_EQ(back.steps.size(), original.steps.size());
    // Each step is compared on its own, so a mismatch names its index.
    for (size_t i = 0; i < back.steps.size(); ++i) EXPECT_TRUE(back.steps[i] == original.steps[i]) << "step " << i;
    EXPECT_EQ(back.Frames(), 4u);
}

TEST(RecordingFile, MissingAndEmptySettingsStayApart) {
    // A missing setting (written as "settings none", as the head in the refusal test shows) and an
    // empty string must not collapse into one another.
    for (const std::optional<std::string>& settings : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        Recording r;
        r.settings = settings;
        EXPECT_EQ(Read(Written(r)).settings, settings);
    }
}

// From start 1000, the 500 ticks fall at 1030 through 16000. They are written as one run line
// giving the gap and the count, and the 33 ms tick after them gets a line of its own. Reading the
// run expands it back into 501 steps.
TEST(RecordingFile, EvenTicksShareOneLineAndALateTickStartsANewOne) {
    Recording r;
    r.startMs = 1000;
    uint64_t at = 1000;
    for (uint32_t i = 0; i < 500; ++i) r.steps.push_back(Tick(i, at += 30));
    r.steps.push_back(Tick(500, at += 33));
    const std::string text = Written(r);
    // The leading newline makes the match start at the beginning of a line.
    EXPECT_NE(text.find("\nframe 30 *500\nframe 33\n"), std::string::npos) << text;
    EXPECT_EQ(Read(text).steps.size(), 501u);
}

TEST(RecordingFile, AnythingButAReadableRecordingIsRefusedWithTheReason) {
    const std::string head = "grostan-recording 1\nseed 5\nstart 1000\nsettings none\n";
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty file", "", "not a game recording"},
        {"some other text", "hello world\n", "not a game recording"},
        {"a newer version", "grostan-recording 2\nseed 5\n", "version 2 is not supported; this game reads version 1"},
        {"an older or odd version", "grostan-recording 0.9\n", "version 0.9 is not supported"},
        {"no version", "grostan-recording\n", "line 1: the format line must name one version"},
        {"no seed", "grostan-recording 1\nstart 1000\n", "line 2: expected the \"seed\" line"},
        {"seed not a number", "grostan-recording 1\nseed five\n", "line 2: \"five\" is not a number"},
        {"seed too large", "grostan-recording 1\nseed 4294967296\n", "not a number in range"},
        {"settings not hex", "grostan-recording 1\nseed 5\nstart 1\nsettings 4G\n", "line 4: the settings are not hex"},
        {"half a byte of settings", "grostan-recording 1\nseed 5\nstart 1\nsettings ABC\n", "not whole bytes"},
        {"unknown step", head + "jump 0 +1\n", "line 5: unknown step \"jump\""},
        {"wrong frame number", head + "frame 30 *2\nmove 1 +0 5 5 -\n", "line 6: the step says frame 1 but 2 frames came"},
        {"time without plus", head + "close 0 5\n", "the time must be written +N"},
        {"missing values", head + "down 0 +1 left 5\n", "\"down\" takes 6 values, found 4"},
        {"unknown button", head + "down 0 +1 thumb 5 5 -\n", "unknown mouse button \"thumb\""},
        {"garbled coordinate", head + "move 0 +1 5x 5 -\n", "\"5x\" is not a number"},
        {"unknown shift", head + "key 0 +1 27 Q\n", "unknown shift state \"Q\""},
        {"character out of range", head + "char 0 +1 256\n", "\"256\" is not a number in range"},
        {"clock backwards", head + "frame 30\nclose 1 +5\nframe 2\n", "line 7: the clock runs backwards"},
        {"no frames in a run", head + "frame 30 *0\n", "a count of no frames"},
        {"pointer without query", head + "pointer 0 +0 5 5\n", "the query must be written #N"},
        {"unknown window state", head + "window 0 +0 #0 huge\n", "unknown window state \"huge\""},
        {"steps after the end", head + "end frames=0\nframe 30\n", "nothing may follow the end line"},
    };
    // A case passes only if RecordingError is thrown and its message holds the expected part.
    // Accepting the text is reported as a failure, and an exception of another type escapes and
    // fails the test.
    for (const auto& c : cases) {
        try {
            Read(c.text);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const RecordingError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(RecordingFile, CarriageReturnsAndBlankLinesAreTolerated) {
    // The CR LF endings and the blank second line must be skipped. "frame 30 *3" from start 1000
    // puts the ticks at 1030, 1060 and 1090.
    const Recording r = Read("grostan-recording 1\r\n\r\nseed 5\r\nstart 1000\r\nsettings none\r\nframe 30 *3\r\n");
    EXPECT_EQ(r.Frames(), 3u);
    EXPECT_EQ(r.steps.back().at, 1090u);
}

class RecordingFiles : public ::testing::Test {
protected:
    // folder_ is declared before dir, so it is built before dir binds to its path. Swapping the
    // two would leave dir bound to a folder that does not exist yet.
    test::TempFolder folder_;
    const fs::path& dir = folder_.Path();
};

TEST_F(RecordingFiles, SavedAndLoadedByNameAndNoTemporaryFileStays) {
    const Recording original = EveryKindOfStep();
    SaveRecording(dir / "game.rec", original);
    EXPECT_EQ(LoadRecording(dir / "game.rec").steps.size(), original.steps.size());
    // A save must leave only the named file behind, never its ".tmp" companion.
    EXPECT_FALSE(fs::exists(dir / "game.rec.tmp"));
}

TEST_F(RecordingFiles, MissingUnreadableOrUnwritableFilesGiveAClearError) {
    EXPECT_THROW(
        {
            try {
                // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the
                // exception type.
                LoadRecording(dir / "absent.rec");
            } catch (const RecordingError& e) {
                EXPECT_NE(std::string(e.what()).find("absent.rec: no such recording file"), std::string::npos);
                throw;
            }
        },
        RecordingError);
    // A directory that carries a recording's name must be refused as well.
    fs::create_directory(dir / "folder.rec");
    EXPECT_THROW(LoadRecording(dir / "folder.rec"), RecordingError);
    // A load error names the file and the line that failed.
    std::ofstream(dir / "bad.rec") << "grostan-recording 1\nseed x\n";
    try {
        LoadRecording(dir / "bad.rec");
        ADD_FAILURE() << "a garbled file was read";
    } catch (const RecordingError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.rec: line 2"), std::string::npos) << e.what();
    }
    // Saving into a folder that does not exist throws instead of failing silently.
    EXPECT_THROW(SaveRecording(dir / "no-such-folder" / "game.rec", Recording{}), RecordingError);
}

TEST_F(RecordingFiles, AFailedSaveLeavesTheEarlierRecordingWhole) {
    const Recording original = EveryKindOfStep();
    SaveRecording(dir / "game.rec", original);
    // A directory sitting at the temporary path makes that file impossible to create, so the save
    // fails before it reaches "game.rec".
    fs::create_directory(dir / "game.rec.tmp");  // the temporary file cannot be made
    EXPECT_THROW(SaveRecording(dir / "game.rec", Recording{}), RecordingError);
    EXPECT_EQ(LoadRecording(dir / "game.rec").steps.size(), original.steps.size());
}

}  // namespace
}  // namespace grostan
