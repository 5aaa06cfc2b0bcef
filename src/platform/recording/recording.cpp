/*
 * Converts a Recording to line-oriented text and back. The text holds a format line with its
 * version, then seed, start and settings lines, then one line per step, and optionally an end
 * line. Writer stores each step's time as an offset from the latest frame tick and folds runs of
 * equally spaced ticks into one "frame" line. Reader rebuilds the steps by tracking the same tick
 * time, and also a frame counter and the latest time. It throws RecordingError naming the line for
 * anything that breaks the format, the frame numbering or the time order. The whole text is built
 * in memory before a file is replaced.
 */
#include "platform/recording/recording.h"

#include "platform/system/files.h"


#include <charconv>
#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <string_view>
#include <tuple>

namespace grostan {

namespace {

using Type = HostEvent::Type;

constexpr std::string_view kFormatWord = "grostan-recording";
// NextLine refuses any line longer than this.
constexpr size_t kMaxLineLength = 1 << 20;  // the settings line is the longest; real ones are ~1 KB

struct EventName {
    Type type;
    const char* name;
};
// Both the writer (EventWord) and the reader (EventType) use this table, so each type and each
// name must appear once for a line to read back as the step it came from.
constexpr EventName kEventNames[]{
    {Type::kMouseMove, "move"},   {Type::kMouseDown, "down"},       {Type::kMouseUp, "up"},
    {Type::kKeyDown, "key"},      {Type::kKeyPress, "char"},        {Type::kCloseRequest, "close"},
    {Type::kActivate, "activate"}, {Type::kDeactivate, "deactivate"}, {Type::kResize, "resize"},
    {Type::kQuit, "quit"},         {Type::kTerminate, "terminate"},   {Type::kFullScreenLeft, "full-screen-left"},
};

const char* EventWord(Type type) {
    for (const auto& e : kEventNames)
        if (e.type == type) return e.name;
    // No table entry is named "?", so a step written with it fails to load as an unknown step.
    return "?";
}

const char* ButtonWord(TMouseButton b) {
    switch (b) {
        case TMouseButton::kLeft: return "left";
        case TMouseButton::kRight: return "right";
        case TMouseButton::kMiddle: return "middle";
    }
    // Reached only for a value outside the listed enumerators. It is written as "left", which the
    // reader accepts.
    return "left";
}

const char* StateWord(TWindowState s) {
    switch (s) {
        case TWindowState::kNormal: return "normal";
        case TWindowState::kMinimized: return "minimized";
        case TWindowState::kMaximized: return "maximized";
    }
    return "normal";
}

// Writes one letter per flag held, in a fixed order; Shift plus Ctrl with the left button gives
// "SCL". "-" stands for no flags, so the field never vanishes from the line and the word count
// stays fixed.
std::string ShiftWord(const TShiftState& s) {
    std::string w;
    if (s.Shift) w += 'S';
    if (s.Alt) w += 'A';
    if (s.Ctrl) w += 'C';
    if (s.Left) w += 'L';
    if (s.Right) w += 'R';
    if (s.Middle) w += 'M';
    if (s.Touch) w += 'T';
    return w.empty() ? "-" : w;
}

// Two upper-case digits per byte, high nibble first: byte 0x3A becomes "3A".
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// ---- Writing

class Writer {
public:
    explicit Writer(std::ostream& out) : out_(out) {}

    // Offsets start from the recording's start, as the reader's do, until the first frame tick
    // moves the anchor.
    void Steps(const Recording& r) {
        lastFrameAt_ = r.startMs;
        for (size_t i = 0; i < r.steps.size();) {
            const RecordedStep& s = r.steps[i];
            if (s.kind == RecordedStep::Kind::kFrame) {
                i = FrameRun(r, i);
                continue;
            }
            out_ << Head(s);
            if (s.kind == RecordedStep::Kind::kWindow) {
                // Written as "window F +T #Q state". A pointer line ends with "x y" or with "none"
                // when the position was unknown.
                out_ << " #" << s.query << ' ' << StateWord(s.windowState);
            } else if (s.kind == RecordedStep::Kind::kPointer) {
                out_ << " #" << s.query;
                if (s.pointerKnown)
                    out_ << ' ' << s.event.x << ' ' << s.event.y;
                else
                    out_ << " none";
            } else {
                Event(s);
            }
            out_ << '\n';
            ++i;
        }
    }

private:
    // Consecutive ticks the same time apart share one line.
    size_t FrameRun(const Recording& r, size_t i) {
        // The first step always matches its own gap, so each call consumes at least one step and
        // Steps keeps advancing. For example, with the last tick at 1000 and ticks at 1016, 1032,
        // 1048 and 1070, this call writes "frame 16 *3" and the next one writes "frame 22".
        const uint64_t gap = r.steps[i].at - lastFrameAt_;
        size_t n = 0;
        while (i + n < r.steps.size() && r.steps[i + n].kind == RecordedStep::Kind::kFrame &&
               r.steps[i + n].at - lastFrameAt_ == gap) {
            lastFrameAt_ = r.steps[i + n].at;
            ++n;
        }
        out_ << "frame " << gap;
        if (n > 1) out_ << " *" << n;
        out_ << '\n';
        return i + n;
    }

    std::string Head(const RecordedStep& s) const {
        const char* word = s.kind == RecordedStep::Kind::kTimer     ? "timer"
                           : s.kind == RecordedStep::Kind::kPointer ? "pointer"
                           : s.kind == RecordedStep::Kind::kWindow  ? "window"
                                                                   : EventWord(s.event.type);
        // Times count from the latest frame tick, not from the previous step. For example, a key 7
        // ms after the tick at 5000, with 12 ticks before it, is written "key 12 +7".
        return std::string(word) + ' ' + std::to_string(s.frame) + " +" + std::to_string(s.at - lastFrameAt_);
    }

    // The field order must match EventFields. Down and up steps take a button, then x, y and
    // shift; a move takes x, y and shift; a key takes its code and shift; a char takes its byte as
    // a number. Other events take nothing.
    void Event(const RecordedStep& s) {
        const HostEvent& e = s.event;
        if (s.kind != RecordedStep::Kind::kInput) return;
        if (e.type == Type::kMouseDown || e.type == Type::kMouseUp) out_ << ' ' << ButtonWord(e.button);
        if (e.IsPointer()) out_ << ' ' << e.x << ' ' << e.y << ' ' << ShiftWord(e.shift);
        if (e.type == Type::kKeyDown) out_ << ' ' << e.key << ' ' << ShiftWord(e.shift);
        if (e.type == Type::kKeyPress) out_ << ' ' << static_cast<int>(e.ch);
    }

    std::ostream& out_;
    uint64_t lastFrameAt_ = 0;
};

// ---- Reading

class Reader {
public:
    explicit Reader(std::istream& in) : in_(in) {}

    // Header, seed, start and settings must come first, in that order. The seed may use the full
    // 32 bits, while start is capped at 2^52.
    Recording Read() {
        Recording r;
        Header();
        r.seed = static_cast<uint32_t>(Number(Field("seed"), 0xFFFFFFFFu));
        r.startMs = Number(Field("start"), uint64_t{1} << 52);
        r.settings = Settings(Field("settings"));
        lastFrameAt_ = r.startMs;
        while (NextLine()) {
            if (words_[0] == "end") {
                // The end text is cut from the raw line, not from the words, so its inner spacing
                // survives. A bare "end" gives an empty end line, which the writer then leaves
                // out.
                r.endLine = line_.size() > 4 ? line_.substr(4) : std::string();
                if (NextLine()) Fail("nothing may follow the end line");
                break;
            }
            Step(r);
        }
        return r;
    }

private:
    [[noreturn]] void Fail(const std::string& why) const {
        throw RecordingError("line " + std::to_string(lineNo_) + ": " + why);
    }

    // Blank and whitespace-only lines are skipped, so a true return always leaves at least one
    // word and callers read words_[0] without checking. The trailing CR is dropped so files with
    // CRLF endings read the same.
    bool NextLine() {
        while (std::getline(in_, line_)) {
            ++lineNo_;
            if (line_.size() > kMaxLineLength) Fail("line too long");
            if (!line_.empty() && line_.back() == '\r') line_.pop_back();
            words_.clear();
            std::istringstream split(line_);
            for (std::string w; split >> w;) words_.push_back(w);
            if (!words_.empty()) return true;
        }
        // bad() separates a failed read from a plain end of file.
        if (in_.bad()) throw RecordingError("the file could not be read");
        return false;
    }

    // Thrown without the "line N:" prefix that Fail adds. The version is compared as text with its
    // decimal form, so a zero-padded number is refused.
    void Header() {
        if (!NextLine() || words_[0] != kFormatWord)
            throw RecordingError("not a game recording (its first line must be \"grostan-recording " +
                                 std::to_string(kRecordingVersion) + "\")");
        if (words_.size() != 2) Fail("the format line must name one version");
        if (words_[1] != std::to_string(kRecordingVersion))
            throw RecordingError("recording format version " + words_[1] + " is not supported; this game reads version " +
                                 std::to_string(kRecordingVersion));
    }

    // The returned reference points into words_ and lasts only until the next NextLine, so callers
    // use it at once.
    const std::string& Field(const char* name) {
        if (!NextLine() || words_[0] != name) Fail(std::string("expected the \"") + name + "\" line");
        if (words_.size() != 2) Fail(std::string("the \"") + name + "\" line takes one value");
        return words_[1];
    }

    // from_chars refuses an empty field, spaces and a leading '+' or '-'. The end check refuses
    // trailing characters, so "12x" fails.
    uint64_t Number(const std::string& text, uint64_t max) const {
        uint64_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || value > max)
            Fail("\"" + text + "\" is not a number in range");
        return value;
    }

    // The magnitude is capped at 1,000,000, so negating it fits in an int; "-40" gives -40. A lone
    // "-" or "--5" fails in Number.
    int Coordinate(const std::string& text) const {
        const bool negative = !text.empty() && text[0] == '-';
        const uint64_t magnitude = Number(negative ? text.substr(1) : text, 1000000);
        return negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
    }

    // "none" and "empty" mirror WriteRecording, keeping missing settings apart from empty ones.
    // Otherwise the text must be pairs of hex digits, in either case.
    std::optional<std::string> Settings(const std::string& text) const {
        if (text == "none") return std::nullopt;
        if (text == "empty") return std::string();
        if (text.size() % 2 != 0) Fail("the settings are not whole bytes of hex");
        std::string bytes;
        for (size_t i = 0; i < text.size(); i += 2) {
            unsigned value = 0;
            const auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
            if (ec != std::errc() || end != text.data() + i + 2) Fail("the settings are not hex");
            bytes += static_cast<char>(value);
        }
        return bytes;
    }

    // The count includes the step's own word, so the message reports one value fewer.
    void Expect(size_t words) const {
        if (words_.size() != words)
            Fail("\"" + words_[0] + "\" takes " + std::to_string(words - 1) + " values, found " +
                 std::to_string(words_.size() - 1));
    }

    // Kind-specific fields are checked first, then the frame number and time that every step
    // carries in words 1 and 2.
    void Step(Recording& r) {
        if (words_[0] == "frame") return Frames(r);
        RecordedStep s;
        if (words_[0] == "timer") {
            s.kind = RecordedStep::Kind::kTimer;
            Expect(3);
        } else if (words_[0] == "pointer") {
            s.kind = RecordedStep::Kind::kPointer;
            s.query = Query();
            if (words_.size() == 5 && words_[4] == "none") {
                s.pointerKnown = false;
            } else {
                Expect(6);
                s.event.x = Coordinate(words_[4]);
                s.event.y = Coordinate(words_[5]);
            }
        } else if (words_[0] == "window") {
            s.kind = RecordedStep::Kind::kWindow;
            Expect(5);
            s.query = Query();
            const std::string& w = words_[4];
            if (w == "normal") s.windowState = TWindowState::kNormal;
            else if (w == "minimized") s.windowState = TWindowState::kMinimized;
            else if (w == "maximized") s.windowState = TWindowState::kMaximized;
            else Fail("unknown window state \"" + w + "\"");
        } else {
            s.kind = RecordedStep::Kind::kInput;
            s.event.type = EventType(words_[0]);
            EventFields(s);
        }
        if (words_.size() < 3) Fail("\"" + words_[0] + "\" needs a frame and a time");
        s.frame = static_cast<uint32_t>(Number(words_[1], 0xFFFFFFFFu));
        // A step names the number of ticks before it. After "frame 16 *3" at the start, the next
        // step must say frame 3.
        if (s.frame != frames_)
            Fail("the step says frame " + words_[1] + " but " + std::to_string(frames_) + " frames came before it");
        if (words_[2].empty() || words_[2][0] != '+') Fail("the time must be written +N");
        // The offset is capped at 2^30 and added to the latest tick's time.
        s.at = lastFrameAt_ + Number(words_[2].substr(1), 1u << 30);
        // Times must never decrease across all steps, ticks included.
        if (s.at < lastAt_) Fail("the clock runs backwards");
        lastAt_ = s.at;
        r.steps.push_back(s);
    }

    // The query is word 3, written "#N" with N up to 2^52. A bare "#" is refused.
    uint64_t Query() const {
        if (words_.size() < 4 || words_[3].size() < 2 || words_[3][0] != '#') Fail("the query must be written #N");
        return Number(words_[3].substr(1), uint64_t{1} << 52);
    }

    // Each tick receives the next frame number and a time one gap after the previous tick. The
    // count cap of 2^26 bounds how many steps one line can add.
    void Frames(Recording& r) {
        if (words_.size() != 2 && words_.size() != 3) Fail("\"frame\" takes a gap and an optional *count");
        const uint64_t gap = Number(words_[1], 1u << 30);
        uint64_t count = 1;
        if (words_.size() == 3) {
            if (words_[2].empty() || words_[2][0] != '*') Fail("the count must be written *N");
            count = Number(words_[2].substr(1), 1u << 26);
            if (count == 0) Fail("a count of no frames");
        }
        // Only the first tick can fall before the latest step; later ticks only move forward.
        if (lastFrameAt_ + gap < lastAt_) Fail("the clock runs backwards");
        for (uint64_t i = 0; i < count; ++i) {
            RecordedStep s;
            s.kind = RecordedStep::Kind::kFrame;
            s.frame = frames_++;
            s.at = lastFrameAt_ += gap;
            r.steps.push_back(s);
        }
        // Leaves the latest time at the final tick, so following steps cannot go back before it.
        lastAt_ = lastFrameAt_;
    }

    Type EventType(const std::string& word) const {
        for (const auto& e : kEventNames)
            if (word == e.name) return e.type;
        // Fail never returns, so no value follows.
        Fail("unknown step \"" + word + "\"");
    }

    // Letters may come in any order and may repeat. Any character outside the set fails the whole
    // line.
    TShiftState Shift(const std::string& word) const {
        TShiftState s;
        if (word == "-") return s;
        for (const char c : word) {
            switch (c) {
                case 'S': s.Shift = true; break;
                case 'A': s.Alt = true; break;
                case 'C': s.Ctrl = true; break;
                case 'L': s.Left = true; break;
                case 'R': s.Right = true; break;
                case 'M': s.Middle = true; break;
                case 'T': s.Touch = true; break;
                default: Fail("unknown shift state \"" + word + "\"");
            }
        }
        return s;
    }

    // Expect runs before a field is read, so every index used is in range. For down and up the
    // button takes word 3, which moves the coordinates to word 4.
    void EventFields(RecordedStep& s) const {
        HostEvent& e = s.event;
        size_t at = 3;
        if (e.type == Type::kMouseDown || e.type == Type::kMouseUp) {
            Expect(7);
            const std::string& b = words_[at++];
            if (b == "left") e.button = TMouseButton::kLeft;
            else if (b == "right") e.button = TMouseButton::kRight;
            else if (b == "middle") e.button = TMouseButton::kMiddle;
            else Fail("unknown mouse button \"" + b + "\"");
        }
        if (e.type == Type::kMouseMove) Expect(6);
        if (e.IsPointer()) {
            e.x = Coordinate(words_[at]);
            e.y = Coordinate(words_[at + 1]);
            e.shift = Shift(words_[at + 2]);
        }
        if (e.type == Type::kKeyDown) {
            Expect(5);
            e.key = static_cast<uint16_t>(Number(words_[3], 0xFFFF));
            e.shift = Shift(words_[4]);
        }
        if (e.type == Type::kKeyPress) {
            Expect(4);
            e.ch = static_cast<unsigned char>(Number(words_[3], 255));
        }
        // Events without fields must hold only their name, frame and time.
        if (e.type == Type::kCloseRequest || e.type == Type::kActivate || e.type == Type::kDeactivate ||
            e.type == Type::kResize || e.type == Type::kQuit || e.type == Type::kTerminate ||
            e.type == Type::kFullScreenLeft)
            Expect(3);
    }

    std::istream& in_;
    std::string line_;
    std::vector<std::string> words_;
    size_t lineNo_ = 0;
    uint32_t frames_ = 0;
    uint64_t lastFrameAt_ = 0;
    uint64_t lastAt_ = 0;
};

}  // namespace

// Every field is compared, including those that a step's kind does not use, so two steps are equal
// only when those unused fields match too.
bool RecordedStep::operator==(const RecordedStep& o) const {
    const HostEvent &a = event, &b = o.event;
    const auto shift = [](const TShiftState& s) {
        return std::make_tuple(s.Shift, s.Alt, s.Ctrl, s.Left, s.Right, s.Middle, s.Touch);
    };
    return kind == o.kind && frame == o.frame && at == o.at && pointerKnown == o.pointerKnown && query == o.query &&
           windowState == o.windowState && a.type == b.type && a.button == b.button && a.x == b.x && a.y == b.y &&
           a.key == b.key && a.ch == b.ch && shift(a.shift) == shift(b.shift);
}

// Counts the frame ticks, which is the same number the reader's frame counter reaches after
// reading.
uint32_t Recording::Frames() const {
    uint32_t n = 0;
    for (const auto& s : steps)
        if (s.kind == RecordedStep::Kind::kFrame) ++n;
    return n;
}

// The line order mirrors Reader::Read.
void WriteRecording(std::ostream& out, const Recording& r) {
    out << kFormatWord << ' ' << kRecordingVersion << '\n';
    out << "seed " << r.seed << '\n';
    out << "start " << r.startMs << '\n';
    out << "settings " << (!r.settings ? std::string("none") : r.settings->empty() ? std::string("empty") : Hex(*r.settings)) << '\n';
    Writer(out).Steps(r);
    // The end line is written only when non-empty, matching the reader, which turns a bare "end"
    // into an empty one.
    if (!r.endLine.empty()) out << "end " << r.endLine << '\n';
}

Recording ReadRecording(std::istream& in) { return Reader(in).Read(); }

// The full text is built first, so the file is only ever replaced with a complete recording. An
// empty answer from ReplaceFileContents means success.
void SaveRecording(const std::filesystem::path& file, const Recording& recording) {
    std::ostringstream out;
    WriteRecording(out, recording);
    const std::string problem = ReplaceFileContents(file, out.str());
    if (!problem.empty()) throw RecordingError(problem);
}

Recording LoadRecording(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload does not throw, so a missing path and a directory both get this
    // message.
    if (!std::filesystem::is_regular_file(file, ec)) throw RecordingError(file.string() + ": no such recording file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RecordingError(file.string() + ": cannot be opened");
    try {
        return ReadRecording(in);
    } catch (const RecordingError& e) {
        // The error is rethrown with the path in front, giving messages such as "path: line N:
        // why".
        throw RecordingError(file.string() + ": " + e.what());
    }
}

}  // namespace grostan
