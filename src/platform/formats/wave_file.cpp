/*
 * Reads and writes the sound collection through the shared collection reader and writer.
 * ViewWaveFile parses each item's fixed settings and points mapped at its samples inside the given
 * bytes; MapWaveFile keeps those views and gives every item a share of the mapping so they stay
 * valid, while ReadWaveFile and ParseWaveFile copy the samples into owned vectors so the source
 * can go away. SerializeWaveFile writes the fields in the order the reader reads them.
 */
#include "platform/formats/wave_file.h"

#include "platform/text/text.h"

#include "platform/formats/data_file.h"

namespace grostan {

namespace {
constexpr char kMagic[9] = "GRDXW\x1a\x00\x02";
constexpr uint32_t kMaxFrames = 44100u * 600u;  // ten minutes is more than any effect needs

// Every item's settings, its name copied and its samples left in `bytes`.
std::vector<WaveItem> ViewWaveFile(const std::string& name, std::span<const uint8_t> bytes) {
    return ReadCollection<WaveItem>(name, bytes, kMagic, "sound", [](WaveItem& it, CollectionIndex::Entry& e,
                                                                     CollectionIndex& index) {
        ByteReader& r = e.fields;
        it.name = std::string(e.name);
        it.channels = r.U8();
        it.looping = r.U8() != 0;
        it.sampleRate = static_cast<int>(r.U32());
        it.frequency = static_cast<int>(r.U32());
        it.pan = r.I32();
        it.volume = r.I32();
        it.maxCopies = static_cast<int>(r.U16());
        r.U16();  // reserved
        const uint32_t frames = r.U32();
        // A value out of range stops the read through r.Fail, naming the sound. The frame cap is
        // 44100 x 600 = 26,460,000 frames, so a stereo item's samples stay near 106 MB.
        if (it.channels < 1 || it.channels > 2 || it.sampleRate < 1000 || it.sampleRate > 192000 ||
            it.frequency < 0 || it.frequency > 192000 || it.pan < -100 || it.pan > 100 || it.volume < 0 ||
            it.volume > 100 || it.maxCopies < 1 || frames > kMaxFrames)
            r.Fail("bad settings of sound '" + Cp1251ToUtf8(it.name) + "'");
        const size_t values = static_cast<size_t>(frames) * static_cast<size_t>(it.channels);
        // Each value takes two bytes: 1000 stereo frames ask index.Data for 4000 bytes at the
        // item's data offset.
        const uint8_t* samples = index.Data(e.dataOffset, uint64_t{2} * values, Cp1251ToUtf8(it.name));
        it.mapped = {reinterpret_cast<const int16_t*>(samples), values};
    });
}

// Copying and then clearing mapped leaves Samples() reading the owned vector, since these items
// have no mapping.
std::vector<WaveItem> Copies(std::vector<WaveItem> items) {
    for (auto& it : items) {
        it.samples.assign(it.mapped.begin(), it.mapped.end());
        it.mapped = {};
    }
    return items;
}
}  // namespace

std::vector<WaveItem> MapWaveFile(const std::string& path) {
    auto file = MapDataFile(path, kMaxCollectionFileSize);
    std::vector<WaveItem> items = ViewWaveFile(path, file->Bytes());
    // Every item shares ownership of the one mapping, which stays open until the last holder
    // releases it.
    for (auto& it : items) it.mapping = file;
    return items;
}

std::vector<WaveItem> ParseWaveFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    return Copies(ViewWaveFile(name, bytes));
}

std::vector<WaveItem> ReadWaveFile(const std::string& path) {
    const auto file = MapDataFile(path, kMaxCollectionFileSize);
    return Copies(ViewWaveFile(path, file->Bytes()));
}

std::vector<uint8_t> SerializeWaveFile(const std::vector<WaveItem>& items) {
    CollectionWriter w(kMagic, items.size());
    for (const auto& it : items) {
        const std::span<const int16_t> samples = it.Samples();
        w.Add(it.name, samples.data(), samples.size_bytes(), [&it](ByteWriter& f) {
            f.U8(static_cast<uint8_t>(it.channels));
            f.U8(it.looping ? 1 : 0);
            f.U32(static_cast<uint32_t>(it.sampleRate));
            f.U32(static_cast<uint32_t>(it.frequency));
            f.I32(it.pan);
            f.I32(it.volume);
            f.U16(static_cast<uint16_t>(it.maxCopies));
            f.U16(0);
            f.U32(static_cast<uint32_t>(it.Frames()));
        });
    }
    return w.Finish();
}

void WriteWaveFile(const std::string& path, const std::vector<WaveItem>& items) {
    WriteWholeFile(path, SerializeWaveFile(items));
}

}  // namespace grostan
