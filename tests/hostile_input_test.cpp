// Hostile files: each of these once crashed the game, wrote outside a
// buffer, froze it or made it allocate gigabytes. Each now gives a clear
// error or switches its feature off.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "codec/codec.h"
#include "libs/Vomark.h"
#include "links/online_settings.h"
#include "platform/system/confined_file.h"
#include "platform/dx/image_list.h"
#include "platform/formats/picture.h"
#include "platform/pixels/rounding.h"
#include "platform/pixels/surface.h"
#include "platform/formats/wave_file.h"
#include "promo/Share.h"
#include "test_support.h"

namespace grostan {
namespace {

namespace fs = std::filesystem;

// Opened in binary so no byte is translated; the file is replaced whole.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

// A small real JPEG whose frame header then claims another size: the
// decompression bomb, a few hundred bytes that declare gigapixels.
std::vector<uint8_t> JpegClaiming(int width, int height, bool progressive) {
    // Starts from a real 16 x 16 picture so that everything except the claimed size is valid.
    std::vector<uint8_t> bytes = test::Jpeg(16, 16, 90, 90, 90, progressive);
    // Finds the first baseline (C0) or progressive (C2) frame marker. Starting at 2 skips the
    // start-of-image marker. By the JPEG layout, length and precision follow the marker, then
    // height and width as big-endian 16-bit values at i+5..i+8.
    for (size_t i = 2; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
            bytes[i + 5] = static_cast<uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<uint8_t>(height);
            bytes[i + 7] = static_cast<uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<uint8_t>(width);
            return bytes;
        }
    // If no frame header is found, the bytes are returned unchanged so the test fails without
    // stopping.
    ADD_FAILURE() << "no frame header";
    return bytes;
}

TEST(HostilePictures, OversizedJpegsAreRefusedFromTheirHeader) {
    struct Case {
        int width, height;
        bool progressive;
    };
    // Both frame kinds are covered, and one side at a time goes one past the cap, so each
    // dimension is checked on its own.
    for (const Case c : {Case{20000, 20000, true}, Case{65500, 65500, true}, Case{65500, 65500, false},
                         Case{8192, 8192, false}, Case{kMaxPictureSide + 1, 1, false},
                         Case{1, kMaxPictureSide + 1, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::vector<uint8_t> bomb = JpegClaiming(c.width, c.height, c.progressive);
        EXPECT_LT(bomb.size(), 1000u);
        try {
            DecodeJpeg("bomb.jpg", bomb);
            ADD_FAILURE() << "decoded";
        } catch (const PictureError& e) {
            // The message begins with the file name given to the decoder.
            EXPECT_NE(std::string(e.what()).find("bomb.jpg: JPEG picture of"), std::string::npos) << e.what();
        }
    }
    // Exactly kMaxPictureSide wide by 2 tall is accepted.
    const PixelBlock widest = DecodeJpeg("wide.jpg", test::Jpeg(kMaxPictureSide, 2, 1, 2, 3, true));
    EXPECT_EQ(widest.width, kMaxPictureSide) << "the cap itself is allowed";
}

TEST(HostilePictures, BitmapSizesOutsideTheCapOrIntRangeAreRefused) {
    // INT32_MIN has no positive counterpart, and a negative height otherwise means a picture
    // stored top-down; both signs beyond the cap, and zero, must be refused.
    for (const int32_t height : {INT32_MIN, INT32_MIN + 1, kMaxPictureSide + 1, -(kMaxPictureSide + 1), 0}) {
        // A 14-byte file header and a 40-byte info header make 54 bytes. The pixel data offset
        // (byte 10) is 54, the info size (byte 14) is 40, the width (byte 18) is 1 and the bit
        // depth (byte 28) is 24. There are 16 bytes of pixels after the headers.
        std::vector<uint8_t> b(54 + 16, 0);
        b[0] = 'B';
        b[1] = 'M';
        b[10] = 54;
        b[14] = 40;
        b[18] = 1;
        // The height goes in as four little-endian bytes at offset 22.
        for (int i = 0; i < 4; ++i) b[22 + i] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (8 * i));
        b[28] = 24;
        EXPECT_THROW(DecodeBitmap("tall.bmp", b), PictureError) << height;
    }
}

// ---- Drawing at the ends of the int range never leaves the surface.

TEST(HostileDrawing, RectanglesNearTheIntLimitsAreClippedNotWrapped) {
    const TRect rects[] = {
        {INT_MAX - 10, 0, INT_MIN + 10, 600},  // a right edge that wrapped
        {-2000000000, -2000000000, 2000000000, 2000000000},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {790, 590, INT_MAX, INT_MAX},
        {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
    };
    for (const TRect& r : rects) {
        Surface s(800, 600);
        s.FillRect(r, 0x1111);
        // The top-left pixel is checked only for rectangles that wholly cover the surface.
        const bool covers = r.Left <= 0 && r.Top <= 0 && r.Right >= 800 && r.Bottom >= 600;
        if (covers) {
            EXPECT_EQ(s.PixelAt(0, 0), 0x1111);
        }
        // A rectangle from (790, 590) reaching to INT_MAX must still fill the last pixel.
        if (r.Left == 790) {
            EXPECT_EQ(s.PixelAt(799, 599), 0x1111);
        }
        if (r.Left > r.Right) {
            EXPECT_EQ(s.PixelAt(799, 0), 0) << "an inverted rectangle draws nothing";
        }
    }
}

TEST(HostileDrawing, BlocksAndCellsAtFarPositionsDrawOnlyWhatIsOnTheSurface) {
    // The block's colour differs from the key passed below, so keying drops none of its pixels.
    const PixelBlock block{4, 4, std::vector<uint16_t>(16, 0x2222)};
    const int places[][2] = {{INT_MAX, 0}, {INT_MAX - 2, INT_MAX - 2}, {INT_MIN, INT_MIN}, {-2, -2}, {798, 598}};
    for (const auto& at : places) {
        Surface s(800, 600);
        s.CopyBlock(block, at[0], at[1]);
        s.DrawKeyed(block, {0, 0, 4, 4}, at[0], at[1], 0xF81F);
        // The right edge is at[0] + 9 in 64 bits, saturated, so the INT_MAX places give INT_MAX
        // rather than a wrapped value.
        s.StretchKeyed(block, {0, 0, 4, 4}, {at[0], at[1], SaturateToInt(int64_t{at[0]} + 9), INT_MAX}, 0xF81F);
        const bool corner = at[0] == -2 || at[0] == 798;
        // Only the -2 and 798 places reach the surface: a 4-pixel block at -2 covers pixel 0, and
        // at 798 it covers 799.
        EXPECT_EQ(s.PixelAt(at[0] == 798 ? 799 : 0, at[0] == 798 ? 599 : 0), corner ? 0x2222 : 0) << at[0];
    }
    Surface s(800, 600);
    // A source cell starting inside the block but reaching to INT_MAX, then one starting at -5:
    // neither may read outside the block or draw.
    s.DrawKeyed(block, {2, 2, INT_MAX, INT_MAX}, 0, 0, 0xF81F);  // a cell outside its block
    s.StretchKeyed(block, {-5, 0, 4, 4}, {0, 0, 100, 100}, 0xF81F);
    EXPECT_EQ(s.PixelAt(0, 0), 0);
}

TEST(HostileDrawing, RoundingSaturatesOutsideTheIntRange) {
    struct Case {
        double value;
        int rounded, truncated;
    };
    // Values past the int range saturate in both directions, and NaN gives 0. Ties round to even,
    // so 2.5 gives 2 and -2.5 gives -2; truncation goes toward zero.
    for (const Case c : {Case{1e300, INT_MAX, INT_MAX}, Case{-1e300, INT_MIN, INT_MIN},
                         Case{2147483647.5, INT_MAX, INT_MAX}, Case{-2147483648.7, INT_MIN, INT_MIN},
                         Case{std::nan(""), 0, 0}, Case{2.5, 2, 2}, Case{-2.5, -2, -2}}) {
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
        EXPECT_EQ(Trunc(c.value), c.truncated) << c.value;
    }
}

TEST(HostileDrawing, AnAbsurdPatternGridHasOnlyThePatternsThatFit) {
    GraphicItem item = test::SolidPicture("grid", 64, 32, 0x3333, 16, 16);
    // With skips of INT_MAX, only the first 16 x 16 cell of the 64 x 32 picture fits, so pattern 1
    // does not exist and drawing it changes nothing.
    item.skipWidth = INT_MAX;
    item.skipHeight = INT_MAX;
    const TPictureCollectionItem grid(item);
    EXPECT_EQ(grid.PatternCount(), 1);
    Surface s(800, 600);
    grid.DrawPattern(s, 10, 10, 0);
    grid.DrawPattern(s, 10, 10, 1);
    EXPECT_EQ(s.PixelAt(10, 10), 0x3333);
}

TEST(HostileDrawing, ASoundOfNoFramesRoundTrips) {
    WaveItem silent = test::ShortSound("silence");
    silent.samples.clear();
    const std::vector<WaveItem> back = ParseWaveFile("m.dxw", SerializeWaveFile({silent}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(back[0].samples.empty());
}

// ---- The exit promo description.

TEST(HostilePromo, ManyButtonsAppendInConstantTimeAndFreeWithoutRecursion) {
    auto screen = std::make_unique<TShareScreen>();
    // Quadratic appending would take minutes here; a recursive free would
    // overflow the stack.
    for (int i = 0; i < 300000; ++i) screen->AddButton({}, {i, 0, 1, 1}, {}, "t", "h", "p", "p");
    int count = 0, lastX = -1;
    // Walks the chain through FNext from the head.
    for (const TButton* b = screen->FButtons.get(); b; b = b->FNext.get(), ++count) lastX = b->FX;
    EXPECT_EQ(count, 300000);
    EXPECT_EQ(lastX, 299999) << "in file order";
    // Frees the whole 300000-long chain.
    screen.reset();
}

TEST(HostilePromo, AnAbsurdButtonCountOrAHugeLineDisablesTheScreen) {
    // A game folder for anything the reader writes.
    test::GameFolder folder(false, false);
    // A count of 200000 buttons and a 1 MiB line; either leaves the screen disabled with no
    // buttons.
    for (const std::string& text : {std::string("200000\r\nbg.bmp\r\n"), std::string("2\r\n") + std::string(1 << 20, 'x')}) {
        std::istringstream in(text);
        TShareScreen screen;
        screen.ReadPromoFrom(in);
        EXPECT_FALSE(screen.FEnabled);
        EXPECT_EQ(screen.FButtons, nullptr);
    }
}

TEST(HostilePromo, ButtonsAndCountdownAtTheIntLimitsDrawNothingOutside) {
    test::HeadlessGame g;
    TShareScreen& screen = *g.form.FShareScreen;
    const PixelBlock block{4, 4, std::vector<uint16_t>(16, 0x4444)};
    // A button whose rectangles touch the int limits; the hover test must find a pointer at
    // INT_MAX inside without its sums wrapping.
    screen.AddButton({INT_MAX, INT_MAX, 1, 1}, {INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX}, {INT_MIN, 0, 0, 0},
                     "t", "h", "p", "p");
    TButton& b = *screen.FButtons;
    b.FImage.Assign(block);
    b.FHoverImage.Assign(block);
    g.host.pointerKnown = true;
    g.host.pointerX = INT_MAX;
    g.host.pointerY = INT_MAX;
    b.CheckHover(g.form);
    EXPECT_TRUE(b.FHover) << "inside a rectangle that reaches the limit";
    screen.FCountdown = 30;
    screen.FCountdownX = INT_MAX;
    screen.FCountdownY = INT_MAX;
    TCanvas canvas(g.form.DXDraw.GetSurface(), g.host);
    canvas.Font.Size = 40;
    screen.DrawScreen(canvas);
    // The bottom-right pixel matches the top-left one, so the countdown placed at INT_MAX left no
    // mark at the far corner.
    EXPECT_EQ(g.form.DXDraw.GetSurface().PixelAt(799, 599), g.form.DXDraw.GetSurface().PixelAt(0, 0));
}

// ---- The advertisement's settings and download.

std::vector<std::string> AdLines(const std::string& picture) {
    // Twenty settings lines in order. The tests replace entry 8 with a huge line, entry 16 (the
    // border, 5) and entry 19 (a centre, 400 300).
    return {"5",      "3",         "3",         "0.5",      "3",        "2",      "ads",
            "key",    "start",     "level",     "exit",     "imp_start", "imp_level",
            "imp_exit", picture,   "back.jpg",  "5",        "255 0 0",  "300 400", "400 300"};
}

// Lines end with CR LF.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

TEST(HostileAdvertising, WindowsFormNamesAreConvertedLikeThePromoReader) {
    test::HeadlessGame g;
    // The backslash becomes a slash and the single-byte name is stored in UTF-8.
    std::istringstream in(Joined(AdLines("pics\\\xF0\xE5\xEA\xEB\xE0\xEC\xE0.jpg")));  // "реклама" in Windows-1251
    g.form.ReadAdSettingsFrom(in);
    EXPECT_TRUE(g.form.Ads.AdsEnabled);
    EXPECT_EQ(g.form.FAdParams.PictureFile, "pics/\xD1\x80\xD0\xB5\xD0\xBA\xD0\xBB\xD0\xB0\xD0\xBC\xD0\xB0.jpg");
}

TEST(HostileAdvertising, AHugeLineSwitchesAdvertisingOff) {
    test::HeadlessGame g;
    std::vector<std::string> lines = AdLines("ad.jpg");
    // An 8 MiB line in the middle turns advertising off as a whole.
    lines[8] = std::string(8 << 20, 'z');
    std::istringstream in(Joined(lines));
    g.form.ReadAdSettingsFrom(in);
    EXPECT_FALSE(g.form.Ads.AdsEnabled);
}

TEST(HostileAdvertising, FramesAndCentresAtTheIntLimitsDrawInsideTheSurface) {
    struct Case {
        int32_t centreX, centreY, border;
    };
    // A centre near INT_MAX with a small border, a huge negative border, a centre at INT_MIN with
    // a huge border, and a border of INT_MAX.
    for (const Case c : {Case{INT_MAX - 5, INT_MAX - 5, 5}, Case{400, 300, -2000000000}, Case{INT_MIN, INT_MIN, 2000000000},
                         Case{400, 300, INT_MAX}}) {
        SCOPED_TRACE(std::to_string(c.centreX) + " " + std::to_string(c.border));
        test::HeadlessGame g;
        TMainForm& f = g.form;
        fs::create_directories("ads");
        WriteBytes("ads/level.jpg", test::Jpeg(40, 30, 0, 200, 0));
        WriteBytes("back.jpg", test::Jpeg(8, 6, 0, 0, 200));
        std::vector<std::string> lines = AdLines("ad.jpg");
        lines[16] = std::to_string(c.border);
        lines[19] = std::to_string(c.centreX) + " " + std::to_string(c.centreY);
        test::WriteFileText("game1.ini", Joined(lines));
        f.ReadAdSettings();
        ASSERT_TRUE(f.Ads.AdsEnabled);
        f.BindAdvertising();
        f.SetScreen(gsGame);
        f.LevelEndWithAdvertising();
        // Waits for the background downloads before running frames, so the picture can be ready
        // within the 60 ms run.
        test::WaitForAdFetches();
        g.Run(60);
        EXPECT_TRUE(f.Ads.AdPictureReady);
        // Leaves the level zone before the next case builds a new game.
        Vomark::DLLexitZone("level");
    }
}

// ---- Other settings files: a huge line costs nothing and loses nothing else.

TEST(HostileSettings, HugeLinesAreSkippedWithoutKeepingThem) {
    // A 16 MiB first line comes before the server entry; the entry after it is still read.
    std::istringstream online(std::string(16 << 20, 'a') + "\nserver=scores.example.org\n");
    EXPECT_EQ(ReadOnlineSettings(online).server, "scores.example.org");

    test::HeadlessGame g;
    // Three config lines, the middle one 16 MiB long.
    std::istringstream config(EncodeText("false") + "\r\n" + std::string(16 << 20, 'Q') + "\r\n" +
                              EncodeText("false") + "\r\n");
    g.form.ReadConfigFrom(config);
    EXPECT_FALSE(g.form.GameSound.Checked) << "the line after the huge one is still read in its place";
}

}  // namespace
}  // namespace grostan
