// The settings and high-score file "Config.cfg": 25 encoded lines, CR LF.
// Lines 1-3 hold the full-screen, music and sound switches as "true" or
// "false"; 4 and 5 the options text and the player name; 6-25 the ten
// high-score rows, name then score.


#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "codec/codec.h"
#include "game/main_form.h"
#include "platform/formats/settings_line.h"
#include "platform/system/files.h"

namespace grostan {

namespace {

constexpr char PadChar = '%';

// Free texts are padded to a multiple of five bytes so that they decode to
// themselves, without the codec's leading NUL byte.
std::string Padded(std::string text) {
    if (!text.empty())
        while (text.size() % 5 != 0) text += PadChar;
    return text;
}

// Removes every trailing pad character, also those that belonged to the
// text: the stored file cannot tell them apart.
std::string Unpadded(std::string text) {
    while (!text.empty() && text.back() == PadChar) text.pop_back();
    return text;
}

// An optional minus sign and decimal digits that fit a 32-bit score.
bool ParseScore(const std::string& text, int32_t& score) {
    size_t at = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (at == text.size()) return false;
    int64_t value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return false;
        value = value * 10 + (text[at] - '0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
    }
    if (text[0] == '-') value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return false;
    score = static_cast<int32_t>(value);
    return true;
}

// Reads the file's lines; lines past its end read as empty. Any character
// outside the codec's table (a stray CR among them) is dropped on decoding.
class ConfigReader {
public:
    explicit ConfigReader(std::istream& in) : in_(in) {}
    // A line too long for any value we store reads as empty, like a missing one.
    std::string NextValue() {
        std::string line;
        ReadSettingsLine(in_, line);
        return DecodeText(line);
    }

private:
    std::istream& in_;
};

}  // namespace

void TMainForm::ReadConfig() {
    std::error_code ec;
    if (!std::filesystem::exists(ThisRun.SettingsFile, ec)) return;
    // Present but not a readable file: the defaults stay.
    if (!std::filesystem::is_regular_file(ThisRun.SettingsFile, ec)) return;
    std::ifstream in(ThisRun.SettingsFile, std::ios::binary);
    if (!in) return;
    ReadConfigFrom(in);
}

void TMainForm::ReadConfigFrom(std::istream& in) {
    ConfigReader reader(in);

    savedFullScreen_ = reader.NextValue() != "false";
    if (savedFullScreen_ && !ThisRun.FullScreen) GameFullScreenClick();
    if (reader.NextValue() == "false") GameMusic.Checked = false;
    if (reader.NextValue() == "false") GameSound.Checked = false;

    Edit1.Text = FAddText = Unpadded(reader.NextValue());
    Edit2.Text = FPlayerName = Unpadded(reader.NextValue());

    for (TLocal_HighScores& row : HighScores) {
        const std::string name = reader.NextValue();
        if (!name.empty()) row.Name = Unpadded(name);
        const std::string score = reader.NextValue();
        // A score that is not a decimal integer keeps the row's score.
        if (!score.empty()) ParseScore(Unpadded(score), row.Score);
    }
}

void TMainForm::WriteConfig() {
    FAddText = Edit1.Text;
    FPlayerName = Edit2.Text;

    std::string text;
    const auto line = [&text](const std::string& value) { text += EncodeText(value) + "\r\n"; };
    // The switches go unpadded: "true" decodes with a NUL in front, and the
    // reader only ever compares with "false".
    line(fullScreenToSave_.value_or(GameFullScreen.Checked) ? "true" : "false");
    for (const TMenuItem* item : {&GameMusic, &GameSound}) line(item->Checked ? "true" : "false");
    line(Padded(FAddText));
    line(Padded(FPlayerName));
    for (const TLocal_HighScores& row : HighScores) {
        line(Padded(row.Name));
        line(Padded(std::to_string(row.Score)));
    }

    // A failed write keeps the stored file as it was.
    const std::string problem = ReplaceFileContents(ThisRun.SettingsFile, text);
    if (!problem.empty() && ThisRun.SaveProblem) ThisRun.SaveProblem("the settings were not saved: " + problem);
}

}  // namespace grostan
