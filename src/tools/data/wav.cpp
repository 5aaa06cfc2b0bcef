/*
 * Writes and reads the 16-bit PCM WAV files that hold the collection's sounds. WriteWav emits a
 * 44-byte header (RIFF, a 16-byte PCM format chunk and a data chunk) followed by the interleaved
 * samples. ReadWav walks the chunks in order and accepts only 16-bit PCM, plain or in an
 * extensible format chunk with a PCM sub-format, mono or stereo, at 1000 to 192000 Hz. The format
 * chunk must come before the data chunk, and reading stops at the first data chunk, filling
 * channels, sampleRate and samples.
 */
#include <cstring>

#include "platform/formats/data_file.h"
#include "tool.h"

namespace grostan::data {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// That is 26,460,000 frames, ten minutes at 44,100 Hz.
constexpr size_t kMaxFrames = 44100u * 600u;  // the collection's own limit

}  // namespace

void WriteWav(const std::string& path, const WaveItem& wave) {
    // Samples are interleaved across channels, two bytes each.
    const auto dataBytes = static_cast<uint32_t>(wave.samples.size() * sizeof(int16_t));
    const auto blockAlign = static_cast<uint16_t>(wave.channels * 2);
    ByteWriter w;
    w.Bytes("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 8 + 16 for the format chunk and
    // 8 for the data header. 1000 mono samples give 2036, in a 2044-byte file.
    w.U32(4 + 8 + 16 + 8 + dataBytes);
    w.Bytes("WAVE");
    w.Bytes("fmt ");
    w.U32(16);
    w.U16(kFormatPcm);
    w.U16(static_cast<uint16_t>(wave.channels));
    w.U32(static_cast<uint32_t>(wave.sampleRate));
    // Bytes per second: 22050 Hz stereo gives 22050 * 4 = 88200.
    w.U32(static_cast<uint32_t>(wave.sampleRate) * blockAlign);
    w.U16(blockAlign);
    w.U16(16);
    w.Bytes("data");
    w.U32(dataBytes);
    w.Array(wave.samples.data(), wave.samples.size());
    WriteWholeFile(path, w.Data());
}

void ReadWav(const std::string& path, WaveItem& wave) {
    const std::vector<uint8_t> bytes = ReadInputFile(path);
    ByteReader r(path, bytes.data(), bytes.size());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw DataFileError(path + ": not a WAV file (no RIFF/WAVE header)");
    // Steps past the 12 header bytes checked above.
    r.Bytes(12);

    bool haveFormat = false;
    // Trailing bytes too few for a chunk header are ignored.
    while (r.Remaining() >= 8) {
        const std::string id = r.Bytes(4);
        const uint32_t size = r.U32();
        if (size > r.Remaining()) r.Fail("the '" + id + "' chunk runs past the end of the file");

        if (id == "fmt ") {
            if (size < 16) r.Fail("the format chunk is too short");
            const uint16_t tag = r.U16();
            const uint16_t channels = r.U16();
            const uint32_t rate = r.U32();
            r.U32();  // byte rate
            r.U16();  // block align
            const uint16_t bits = r.U16();
            bool pcm = tag == kFormatPcm;
            // An extensible format chunk is at least 40 bytes. Its sub-format is a 16-byte GUID
            // whose first two bytes carry the real format tag, hence 2 + 14.
            if (tag == kFormatExtensible && size >= 40) {
                r.U16();  // extension size
                r.U16();  // valid bits
                r.U32();  // channel mask
                pcm = r.U16() == kFormatPcm;  // first field of the sub-format GUID
                r.Bytes(14);
                r.Bytes(size - 40);
            } else {
                // An extensible chunk shorter than 40 bytes is skipped whole and stays non-PCM, so
                // the check below rejects it.
                r.Bytes(size - 16);
            }
            if (!pcm || bits != 16 || channels < 1 || channels > 2 || rate < 1000 || rate > 192000)
                throw DataFileError(path + ": wrong WAV format (" + std::to_string(channels) + " channels, " +
                                    std::to_string(bits) + " bits, " + std::to_string(rate) +
                                    " Hz); sounds must be 16-bit PCM, mono or stereo, 1000 to 192000 Hz");
            wave.channels = channels;
            wave.sampleRate = static_cast<int>(rate);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) r.Fail("the sample data comes before the format chunk");
            // Bytes that do not fill a whole frame are dropped: 10 bytes of stereo give 2 frames
            // and leave 2 bytes unread.
            const size_t frames = size / (2u * static_cast<size_t>(wave.channels));
            if (frames > kMaxFrames) r.Fail("the sound is longer than ten minutes");
            wave.samples.resize(frames * static_cast<size_t>(wave.channels));
            r.Array(wave.samples.data(), wave.samples.size());
            // Reading ends at the first data chunk; later chunks are never looked at.
            return;
        } else {
            r.Bytes(size);
        }
        // The pad byte is read only if the file holds it.
        if (size % 2 == 1 && r.Remaining() > 0) r.U8();  // chunks are padded to even sizes
    }
    throw DataFileError(path + ": " + (haveFormat ? "no sample data in the WAV file" : "no format chunk in the WAV file"));
}

}  // namespace grostan::data
