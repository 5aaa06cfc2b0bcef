// Our XM writer checked against an independent reader: libxmp must load what
// we write, read back the same notes and samples, and play the song through
// to a wrap at order position 0 (how the game notices a track has ended).

#include <gtest/gtest.h>
#include <xmp.h>

#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>

#include "tools/gen/xm_writer.h"

namespace {

using namespace grostan::gen;

// A module of 2 channels, 2 patterns of 4 rows, played in the order 0, 1, 0.
xm::Module TinyModule() {
    xm::Module m;
    m.name = "tiny";
    m.channels = 2;
    m.speed = 3;
    m.bpm = 150;
    m.orders = {0, 1, 0};

    xm::Instrument lead;
    lead.name = "lead";
    for (int i = 0; i < 64; ++i)  // one cycle of a sine, full scale
        lead.sample.data.push_back(static_cast<int16_t>(std::lround(32767.0 * std::sin(2.0 * 3.14159265358979 * i / 64.0))));
    lead.sample.loop = xm::Loop::kForward;
    lead.sample.loopStart = 0;
    lead.sample.loopLength = 64;
    lead.volumeEnvelope.points = {{0, 64}, {10, 40}, {30, 0}};
    lead.volumeEnvelope.sustain = 1;
    lead.fadeout = 256;

    xm::Instrument hit;
    hit.name = "hit";
    hit.sample.sixteenBit = false;
    hit.sample.data = {0, 32767, -32768, 256, -256, 0x1234, 0};  // jumps that wrap the 8-bit deltas
    m.instruments = {lead, hit};

    xm::Pattern a(4, 2);
    a.At(0, 0) = {xm::Note(4, 0), 1, xm::Volume(48), 0, 0};       // packed: note, instrument, volume
    a.At(1, 1) = {xm::Note(3, 7), 2, xm::Volume(64), 0x0C, 0x20};  // all five fields: stored plain
    a.At(3, 0) = {xm::kKeyOff, 0, 0, 0, 0};
    xm::Pattern b(4, 2);
    b.At(2, 0) = {xm::Note(5, 4), 1, 0, 0, 0};
    m.patterns = {a, b};
    return m;
}

struct XmpContext {
    xmp_context ctx = xmp_create_context();
    ~XmpContext() {
        xmp_end_player(ctx);
        xmp_release_module(ctx);
        xmp_free_context(ctx);
    }
};

void Load(XmpContext& x, std::vector<uint8_t>& bytes) {
    ASSERT_EQ(xmp_load_module_from_memory(x.ctx, bytes.data(), static_cast<long>(bytes.size())), 0);
}

TEST(XmWriter, LibxmpReadsBackHeaderPatternsAndSamples) {
    std::vector<uint8_t> bytes = xm::Serialize(TinyModule());
    XmpContext x;
    Load(x, bytes);
    xmp_module_info info{};
    xmp_get_module_info(x.ctx, &info);
    const xmp_module& mod = *info.mod;
    EXPECT_STREQ(mod.name, "tiny");
    EXPECT_EQ(mod.chn, 2);
    EXPECT_GE(mod.pat, 2);  // libxmp adds a blank pattern of its own
    EXPECT_EQ(mod.ins, 2);
    EXPECT_EQ(mod.len, 3);
    EXPECT_EQ(mod.spd, 3);
    EXPECT_EQ(mod.bpm, 150);
    EXPECT_EQ(mod.rst, 0);
    EXPECT_EQ(mod.xxo[1], 1);

    // libxmp counts notes from C-0 = 13 for XM and gives instruments 1-based.
    const auto event = [&](int pattern, int channel, int row) {
        return mod.xxt[mod.xxp[pattern]->index[channel]]->event[row];
    };
    EXPECT_EQ(event(0, 0, 0).note, xm::Note(4, 0) + 12);
    EXPECT_EQ(event(0, 0, 0).ins, 1);
    EXPECT_EQ(event(0, 0, 0).vol, 48 + 1);  // libxmp keeps volumes one up, 0 meaning none
    EXPECT_EQ(event(0, 1, 1).note, xm::Note(3, 7) + 12);
    EXPECT_EQ(event(0, 1, 1).ins, 2);
    EXPECT_EQ(event(0, 1, 1).fxt, 0x0C);
    EXPECT_EQ(event(0, 1, 1).fxp, 0x20);
    EXPECT_EQ(event(0, 0, 3).note, XMP_KEY_OFF);
    EXPECT_EQ(event(0, 0, 1).note, 0);
    EXPECT_EQ(event(1, 0, 2).note, xm::Note(5, 4) + 12);

    // Delta-encoded samples come back exact: 16-bit whole, 8-bit as the high bytes.
    const xm::Module source = TinyModule();
    const xmp_sample& lead = mod.xxs[mod.xxi[0].sub[0].sid];
    ASSERT_TRUE(lead.flg & XMP_SAMPLE_16BIT);
    ASSERT_TRUE(lead.flg & XMP_SAMPLE_LOOP);
    ASSERT_EQ(lead.len, 64);
    EXPECT_EQ(lead.lps, 0);
    EXPECT_EQ(lead.lpe, 64);
    const auto* lead16 = reinterpret_cast<const int16_t*>(lead.data);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(lead16[i], source.instruments[0].sample.data[i]) << i;

    const xmp_sample& hit = mod.xxs[mod.xxi[1].sub[0].sid];
    EXPECT_FALSE(hit.flg & XMP_SAMPLE_16BIT);
    EXPECT_FALSE(hit.flg & XMP_SAMPLE_LOOP);
    ASSERT_EQ(hit.len, 7);
    const auto* hit8 = reinterpret_cast<const int8_t*>(hit.data);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(hit8[i], static_cast<int8_t>(source.instruments[1].sample.data[i] >> 8)) << i;

    // The envelope with its sustain point.
    const xmp_envelope& env = mod.xxi[0].aei;
    EXPECT_TRUE(env.flg & XMP_ENVELOPE_ON);
    EXPECT_TRUE(env.flg & XMP_ENVELOPE_SUS);
    EXPECT_EQ(env.npt, 3);
    EXPECT_EQ(env.sus, 1);
    EXPECT_EQ(env.data[2], 10);  // second point: tick 10, value 40
    EXPECT_EQ(env.data[3], 40);
}

TEST(XmWriter, SongPlaysThroughAndWrapsToOrderZero) {
    std::vector<uint8_t> bytes = xm::Serialize(TinyModule());
    XmpContext x;
    Load(x, bytes);
    ASSERT_EQ(xmp_start_player(x.ctx, 44100, 0), 0);

    std::set<int> seen;
    int lastPos = 0;
    bool wrapped = false;
    xmp_frame_info fi{};
    for (int frame = 0; frame < 2000; ++frame) {
        ASSERT_EQ(xmp_play_frame(x.ctx), 0);
        xmp_get_frame_info(x.ctx, &fi);
        if (fi.loop_count > 0) {
            wrapped = fi.pos == 0 && lastPos > 0;
            break;
        }
        seen.insert(fi.pos);
        lastPos = fi.pos;
    }
    EXPECT_TRUE(wrapped) << "the song should end at the last order and start again at 0";
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // 3 orders x 4 rows x 3 ticks of 2.5 / 150 s = 600 ms.
    EXPECT_NEAR(fi.total_time, 600, 25);
}

TEST(XmWriter, RejectsModulesItCannotWrite) {
    struct Case {
        const char* what;
        void (*spoil)(xm::Module&);
    };
    const Case cases[] = {
        {"order", [](xm::Module& m) { m.orders.push_back(7); }},
        {"channel", [](xm::Module& m) { m.channels = 33; }},
        {"restart", [](xm::Module& m) { m.restart = 3; }},
        {"instrument", [](xm::Module& m) { m.patterns[1].At(0, 1).instrument = 3; }},
        {"note", [](xm::Module& m) { m.patterns[1].At(0, 1).note = 98; }},
        {"loop", [](xm::Module& m) { m.instruments[0].sample.loopLength = 65; }},
        {"envelope", [](xm::Module& m) { m.instruments[0].volumeEnvelope.points[2].first = 5; }},
        {"cells", [](xm::Module& m) { m.patterns[0].cells.pop_back(); }},
        {"bpm", [](xm::Module& m) { m.bpm = 20; }},
    };
    for (const Case& c : cases) {
        xm::Module m = TinyModule();
        c.spoil(m);
        try {
            xm::Serialize(m);
            ADD_FAILURE() << "accepted a bad " << c.what;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
}

TEST(XmWriter, TuneMakesC4SoundAtMiddleC) {
    struct Case {
        double rate, pitch;
    };
    for (const Case c : {Case{16744.0, 16744.0 / 64.0}, Case{44100.0, 440.0}, Case{22050.0, 261.6256}, Case{8363.0, 100.0}}) {
        xm::Sample s;
        xm::Tune(s, c.rate, c.pitch);
        // What a tracker plays at C-4: 8363 Hz shifted by the relative note and finetune.
        const double playback = 8363.0 * std::pow(2.0, (s.relativeNote + s.finetune / 128.0) / 12.0);
        EXPECT_NEAR(c.pitch * playback / c.rate, 261.6256, 261.6256 * 0.003) << c.rate << " " << c.pitch;
    }
}

}  // namespace
