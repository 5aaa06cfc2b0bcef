/*
 * Reads one line byte by byte from the stream's buffer, keeps at most cap + 1 characters and
 * discards the rest up to the '\n', then drops a final '\r' and reports a kept line still longer
 * than cap as too long.
 */
#include "platform/formats/settings_line.h"

namespace grostan {

LineRead ReadSettingsLine(std::istream& in, std::string& line, size_t cap) {
    line.clear();
    if (!in) return LineRead::kEnd;
    bool any = false, tooLong = false;
    for (std::streambuf* buf = in.rdbuf(); buf;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // As with getline, failbit is set only when nothing at all was read.
            if (!any) in.setstate(std::ios::failbit);
            break;
        }
        any = true;
        if (c == '\n') break;
        if (line.size() < cap + 1)
            line.push_back(static_cast<char>(c));  // one over the cap so a final '\r' can still be dropped
        else
            tooLong = true;
    }
    if (!any) return LineRead::kEnd;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (tooLong || line.size() > cap) {
        line.clear();
        return LineRead::kTooLong;
    }
    return LineRead::kOk;
}

}  // namespace grostan
