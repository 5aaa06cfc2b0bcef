/*
 * Reads and writes the sound collection format. ParseWaveFile checks the outer frame, then reads a
 * count and that many sounds field by field, rejecting any value outside the ranges WaveItem
 * allows and any bytes left over. SerializeWaveFile writes the same fields in the same order and
 * finishes with SealCollection, so any change to one side must be made to the other.
 */
#include "platform/wave_file.h"

#include "platform/data_file.h"

namespace grostan {

namespace {
// The first eight bytes are the header that is checked and written; the ninth is the literal's
// terminator.
constexpr char kMagic[9] = "GRDXW\x1a\x00\x01";
// 44100 × 600 = 26,460,000 frames, which is about 106 MB of stereo samples at most per sound.
constexpr uint32_t kMaxFrames = 44100u * 600u;  // ten minutes is more than any effect needs
}  // namespace

std::vector<WaveItem> ParseWaveFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    CheckCollectionFrame(name, bytes, kMagic);
    // The reader covers only what lies between the eight-byte header and the 12-byte tail.
    ByteReader r(name, bytes.data() + 8, bytes.size() - 8 - 12);
    const uint32_t count = r.U32();
    // The cap comes before items(count) allocates, so a damaged count cannot ask for billions of
    // sounds.
    if (count > 100000) r.Fail("implausible sound count " + std::to_string(count));
    std::vector<WaveItem> items(count);
    for (auto& it : items) {
        const uint32_t nameLen = r.U16();
        // Stored in 16 bits, but only lengths 1..255 are accepted.
        if (nameLen == 0 || nameLen > 255) r.Fail("bad sound name length");
        it.name = r.Bytes(nameLen);
        it.channels = r.U8();
        it.looping = r.U8() != 0;
        it.sampleRate = static_cast<int>(r.U32());
        it.frequency = static_cast<int>(r.U32());
        it.pan = r.I32();
        it.volume = r.I32();
        it.maxCopies = static_cast<int>(r.U16());
        r.U16();  // reserved
        const uint32_t frames = r.U32();
        // Everything is checked after the whole record is read, so the message can name the sound.
        // The frame cap also bounds the resize below.
        if (it.channels < 1 || it.channels > 2 || it.sampleRate < 1000 || it.sampleRate > 192000 ||
            it.frequency < 0 || it.frequency > 192000 || it.pan < -100 || it.pan > 100 || it.volume < 0 ||
            it.volume > 100 || it.maxCopies < 1 || frames > kMaxFrames)
            r.Fail("bad settings of sound '" + it.name + "'");
        // Samples are interleaved, so 1000 stereo frames make 2000 int16 values.
        it.samples.resize(static_cast<size_t>(frames) * it.channels);
        r.Array(it.samples.data(), it.samples.size());
    }
    // Bytes left inside the frame after the last sound mean the count or a length is wrong.
    if (r.Remaining() != 0) r.Fail("unexpected bytes after the last sound");
    return items;
}

std::vector<WaveItem> ReadWaveFile(const std::string& path) { return ParseWaveFile(path, ReadWholeFile(path)); }

std::vector<uint8_t> SerializeWaveFile(const std::vector<WaveItem>& items) {
    ByteWriter w;
    w.Bytes(std::string(kMagic, 8));
    w.U32(static_cast<uint32_t>(items.size()));
    for (const auto& it : items) {
        // Nothing is range-checked here, so items must already keep the limits ParseWaveFile
        // enforces if the file is to read back.
        w.U16(static_cast<uint16_t>(it.name.size()));
        w.Bytes(it.name);
        w.U8(static_cast<uint8_t>(it.channels));
        w.U8(it.looping ? 1 : 0);
        w.U32(static_cast<uint32_t>(it.sampleRate));
        w.U32(static_cast<uint32_t>(it.frequency));
        w.I32(it.pan);
        w.I32(it.volume);
        w.U16(static_cast<uint16_t>(it.maxCopies));
        // The reserved field is written as 0; the reader ignores its value.
        w.U16(0);
        w.U32(static_cast<uint32_t>(it.Frames()));
        w.Array(it.samples.data(), it.samples.size());
    }
    SealCollection(w);
    // The buffer is moved out of the writer rather than copied.
    return std::move(w.Data());
}

void WriteWaveFile(const std::string& path, const std::vector<WaveItem>& items) {
    WriteWholeFile(path, SerializeWaveFile(items));
}

}  // namespace grostan
