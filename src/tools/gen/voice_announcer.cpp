// The announcer: espeak-ng speaks the words, our code makes them sound like
// a big voice over an arena's loudspeakers.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/system/programs.h"
#include "platform/system/temporary_folder.h"
#include "voice.h"

namespace grostan::gen::voice {

namespace {

namespace fs = std::filesystem;

uint32_t Le32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t Le16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// Mono 16-bit PCM from a RIFF WAVE file, as float samples and their rate.
sfx::Signal ReadSpeech(const fs::path& path, int& rate) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string what = "speech file " + path.filename().string() + ": ";
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error(what + "not a WAVE file");
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        // espeak-ng may leave the size of a streamed data chunk unset: never read past the file.
        const size_t size = std::min<size_t>(Le32(bytes, at + 4), bytes.size() - at - 8);
        const size_t body = at + 8;
        if (id == "fmt " && size >= 16) {
            if (Le16(bytes, body) != 1 || Le16(bytes, body + 2) != 1 || Le16(bytes, body + 14) != 16)
                throw std::runtime_error(what + "not mono 16-bit PCM");
            rate = static_cast<int>(Le32(bytes, body + 4));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || rate < 8000 || rate > 96000) throw std::runtime_error(what + "no usable format");
            sfx::Signal s(size / 2);
            for (size_t i = 0; i < s.size(); ++i)
                s[i] = static_cast<float>(static_cast<int16_t>(Le16(bytes, body + 2 * i)) / 32768.0);
            if (s.empty()) throw std::runtime_error(what + "no speech");
            return s;
        }
        at = body + size + (size & 1);
    }
    throw std::runtime_error(what + "no data");
}

}  // namespace

std::vector<sfx::Signal> SpeakWords(const std::vector<std::string>& words) {
    const TemporaryFolder folder("grostan-voice-");
    if (folder.Path().empty()) throw std::runtime_error("cannot create a temporary folder for speech");
    std::vector<std::vector<std::string>> commands;
    std::vector<fs::path> files;
    for (size_t i = 0; i < words.size(); ++i) {
        files.push_back(folder.Path() / ("word" + std::to_string(i) + ".wav"));
        // A fixed voice, rate and pitch: the same bytes on every run.
        commands.push_back({"espeak-ng", "-v", "en-us", "-s", "140", "-p", "35", "-w", files.back().string(), words[i]});
    }
    if (const auto failure = RunProgramsAndWait(commands)) {
        if (failure->reason.starts_with("cannot start"))
            throw std::runtime_error("cannot run espeak-ng (" + failure->reason + "); install it with scripts/install-deps.sh");
        throw std::runtime_error("espeak-ng failed to speak '" + words[failure->index] + "': " + failure->reason);
    }

    std::vector<sfx::Signal> speech;
    for (const auto& file : files) {
        int rate = 0;
        const sfx::Signal raw = ReadSpeech(file, rate);
        speech.push_back(sfx::Stretch(raw, static_cast<double>(sfx::kRate) / rate));
    }
    return speech;
}

sfx::Signal Announce(const sfx::Signal& speech) {
    // The words start at once: espeak-ng leads in with a little silence.
    const float threshold = 0.02f * sfx::PeakOf(speech);
    size_t start = 0;
    while (start < speech.size() && std::fabs(speech[start]) < threshold) ++start;
    start -= std::min(start, sfx::Frames(0.01));
    const sfx::Signal words(speech.begin() + static_cast<long>(start), speech.end());

    // Played slower: a lower pitch and a larger throat, and the unhurried delivery of an announcer.
    sfx::Signal s = sfx::Stretch(words, 1.16);
    sfx::Filter(s, sfx::Band::kLow, 7500.0);  // the resampled speech has nothing real up there
    sfx::Filter(s, sfx::Band::kHigh, 60.0);
    sfx::Peak(s, 140.0, 5.0, 0.8);    // chest
    sfx::Peak(s, 2800.0, 4.0, 1.0);   // loudspeaker presence
    sfx::Normalize(s, 0.9);
    sfx::Compress(s, -22.0, 5.0, 0.002, 0.08);
    sfx::Normalize(s, 0.9);
    sfx::Drive(s, 2.2);
    sfx::Normalize(s, 0.9);
    sfx::Echo(s, 0.11, 0.28, 0.35);      // slap back from the far stands
    sfx::Reverb(s, 1.1, 0.45, 0.22);     // the hall
    sfx::TrimSilence(s, 0.002f);
    sfx::Normalize(s, 0.89);
    return s;
}

}  // namespace grostan::gen::voice
