// The three music tracks: a march for the menus, a driving battle theme and a
// sombre piece for the game over. Each plays its orders once and wraps to
// order 0, which is how the game hears that a track has ended.

#include <string>

#include "gen.h"
#include "xm_compose.h"
#include "xm_instruments.h"
#include "xm_writer.h"

namespace grostan::gen {

namespace {

using music::ParseNote;
using music::Section;
using music::Voice;
using Chords = std::vector<std::string>;

// With 16 rows per bar a section is 64 rows long. That is the length OnceAtStart builds, and the
// 48-dot prefixes below leave exactly the last bar.
constexpr int kBars = 4;  // bars per pattern, 16 rows each

// Every instrument, synthesized once and shared by the tracks.
struct Orchestra {
    // Each member is synthesized when an Orchestra is constructed; each track copies the ones it
    // needs into its own instrument list.
    xm::Instrument kick = music::Kick(), snare = music::Snare(), closedHat = music::ClosedHat(),
                   openHat = music::OpenHat(), crash = music::Crash(), timpani = music::Timpani();
    xm::Instrument bass = music::Bass(), brass = music::Brass(), brassSection = music::BrassSection(),
                   sawLead = music::SawLead(), pluck = music::Pluck(), strings = music::Strings(),
                   choir = music::Choir(), flute = music::Flute(), bell = music::Bell();
};

// Four bars of one drum bar, the last bar replaced by a fill.
std::string WithFill(const std::string& bar, const std::string& fill) { return bar + bar + bar + fill; }

// Only the first row of the section.
std::string OnceAtStart() { return "X" + std::string(kBars * 16 - 1, '.'); }

// The march is eight four-bar patterns played once in order. The instrument list sets the numbers
// the voices use: in every Voice here the second value is the instrument's 1-based place in
// m.instruments (brass is 6th, so the lead uses 6). The first value is a distinct channel from 0
// to 11, one for each channel of the module.
xm::Module March(const Orchestra& o) {
    xm::Module m;
    m.name = "Grostan - March";
    m.channels = 12;
    m.bpm = 112;
    m.instruments = {o.kick, o.snare, o.crash, o.timpani, o.bass, o.brass, o.brassSection, o.strings};
    const Voice lead{0, 6, 56};
    const std::vector<Voice> stabs = {{1, 7, 40}, {2, 7, 40}, {3, 7, 40}};
    const std::vector<Voice> pad = {{4, 8, 34}, {5, 8, 34}, {6, 8, 34}};
    const Voice bass{7, 5, 58};
    const Voice kick{8, 1, 60};
    const Voice snare{9, 2, 46};
    const Voice crash{10, 3, 48};
    const Voice timpani{11, 4, 54};
    const uint8_t chordCentre = ParseNote("G4");
    const uint8_t padCentre = ParseNote("E4");

    const std::string oomPah = "R..-....F..-O..-";
    const std::string pah = "....x.-.....x.-.";
    const std::string marchSnare = "X..oX.o.X..oX.oo";
    const std::string rollFill = "XoxoXoxoXxxxXxXx";
    const std::string bassDrum = "X.......X.......";

    struct Part {
        Chords chords;
        std::string melody;
        bool strings;  // the string section joins in
        bool crashAtStart;
    };
    // Each melody bar adds up to 16 rows, e.g. 2+1+1+2+2+8 in the first bar here, and the four
    // chords match the four bars.
    const Part intro{{"C", "C", "G", "G"},
                     "C5:2 r:1 C5:1 C5:2 r:2 G5:8 | E5:2 r:1 E5:1 E5:2 r:2 C5:8 | "
                     "D5:2 r:1 D5:1 D5:2 r:2 G5:8 | B4:4 D5:4 G5:4 r:4",
                     false, false};
    const Part theme1{{"C", "F", "G", "C"},
                      "G4:3 G4:1 C5:4 E5:4 G5:4 | F5:6 E5:2 D5:4 C5:4 | D5:3 D5:1 D5:4 E5:2 F5:2 G5:4 | E5:8 C5:4 r:4",
                      false, true};
    const Part theme2{{"Am", "F", "G", "C"},
                      "A4:3 A4:1 C5:4 E5:4 A5:4 | A5:6 G5:2 F5:4 A5:4 | G5:3 F5:1 E5:4 D5:4 B4:4 | C5:12 r:4",
                      false, false};
    const Part bridge1{{"Am", "Em", "F", "C"},
                       "E5:8 C5:4 A4:4 | B4:8 G4:4 E4:4 | A4:4 C5:4 F5:8 | G5:8 E5:8", true, true};
    const Part bridge2{{"Dm", "Am", "F", "G"},
                       "F5:8 D5:4 A4:4 | C5:8 E5:4 A5:4 | A5:6 G5:2 F5:4 C5:4 | B4:4 D5:4 G5:8", true, false};
    const Part outro{{"F", "G", "C", "G"}, "A5:8 F5:8 | G5:8 D5:8 | E5:12 r:4 | D5:4 B4:4 G4:4 r:4", true, true};

    // Builds one pattern. Setting full adds the string pad, the opening crash and the timpani to
    // any part, which is how the later repeats of theme1 and theme2 become fuller versions of the
    // earlier ones.
    const auto build = [&](const Part& p, bool full) {
        Section s(m.channels, kBars);
        s.Melody(lead, p.melody);
        s.Bass(bass, p.chords, oomPah, 2);
        s.Chords(stabs, p.chords, pah, chordCentre);
        if (p.strings || full) s.Chords(pad, p.chords, "X...............", padCentre);
        s.Steps(kick, bassDrum);
        s.Steps(snare, WithFill(marchSnare, rollFill));
        if (p.crashAtStart || full) s.Steps(crash, OnceAtStart());
        // The part is recognised by address, so outside a full build only the intro object itself
        // gets timpani, not another Part with equal contents.
        if (&p == &intro || full) s.Bass(timpani, p.chords, "R.......F.......", 2);
        return s.pattern();
    };
    // Patterns 5 and 6 reuse theme1 and theme2 with full set; the outro stays a separate pattern
    // at the end of the orders.
    m.patterns = {build(intro, false),   build(theme1, false), build(theme2, false), build(bridge1, false),
                  build(bridge2, false), build(theme1, true),  build(theme2, true),  build(outro, false)};
    m.orders = {0, 1, 2, 3, 4, 5, 6, 7};
    return m;
}

// The battle theme runs at 150 bpm on 11 channels. Each Part's kind picks a whole drum, bass and
// chord arrangement in the switch below, while the lead melody, the arpeggio and the optional
// crash are common to every kind.
xm::Module Battle(const Orchestra& o) {
    xm::Module m;
    m.name = "Grostan - Battle";
    m.channels = 11;
    m.bpm = 150;
    m.instruments = {o.kick, o.snare,        o.closedHat, o.openHat, o.crash, o.bass,
                     o.sawLead, o.pluck, o.brassSection, o.strings, o.timpani};
    const Voice lead{0, 7, 64};
    const Voice arp{1, 8, 26};
    const std::vector<Voice> stabs = {{2, 9, 38}, {3, 9, 38}, {4, 9, 38}};
    // The pad shares channels 2 to 4 with the stabs. The switch uses the pad only in the break and
    // the stabs only in verses and choruses, so the two never sound in one pattern.
    const std::vector<Voice> pad = {{2, 10, 40}, {3, 10, 40}, {4, 10, 40}};
    const Voice bass{5, 6, 48};
    const Voice kick{6, 1, 56};
    const Voice snare{7, 2, 52};
    const Voice hat{8, 3, 44};
    const Voice openHat{8, 4, 40};
    const Voice crash{9, 5, 50};
    const Voice tom{10, 11, 50};
    const uint8_t arpCentre = ParseNote("A4");
    const uint8_t chordCentre = ParseNote("F4");

    const std::string drive = "R.R.O.R.R.R.F.O.";
    const std::string arpeggio = "0121321201213212";
    const std::string kickBar = "X.....X.X.....X.";
    const std::string snareBar = "....X.......X..o";
    const std::string snareFill = "....X.......XoXX";

    enum class Kind { kIntro, kVerse, kChorus, kBreak };
    struct Part {
        Chords chords;
        std::string melody;
        Kind kind;
        bool crashAtStart;
    };
    // The intro's lead is silent for three bars and enters only in the last bar, with four two-row
    // notes.
    const Part intro{{"Dm", "Dm", "Bb", "A"}, "r:16 | r:16 | r:16 | r:8 A4:2 C#5:2 E5:2 G5:2", Kind::kIntro, false};
    const Part verse1{{"Dm", "Bb", "Gm", "A"},
                      "D5:2 D5:2 F5:2 D5:2 A5:6 G5:2 | F5:4 D5:4 A#4:8 | G4:2 A#4:2 D5:2 G5:2 F5:4 D5:4 | E5:8 C#5:4 A4:4",
                      Kind::kVerse, true};
    const Part verse2{{"Dm", "Bb", "C", "A"},
                      "D5:2 D5:2 F5:2 D5:2 A5:6 C6:2 | A#5:4 A5:4 F5:8 | G5:4 E5:4 C5:4 E5:4 | A5:8 G5:2 F5:2 E5:2 C#5:2",
                      Kind::kVerse, false};
    const Part chorus1{{"Bb", "C", "Dm", "Dm"}, "F5:4 A#5:4 D6:8 | C6:4 A#5:2 A5:2 G5:8 | A5:4 F5:4 D5:4 F5:4 | A5:12 r:4",
                       Kind::kChorus, true};
    const Part chorus2{{"Bb", "C", "A", "A"}, "D6:4 C6:2 A#5:2 F5:8 | E5:4 G5:4 C6:8 | C#6:8 A5:4 E5:4 | C#5:4 E5:4 A5:4 G5:4",
                       Kind::kChorus, false};
    const Part breakdown{{"Dm", "Dm", "Bb", "A"}, "r:16", Kind::kBreak, true};

    const auto build = [&](const Part& p) {
        Section s(m.channels, kBars);
        s.Melody(lead, p.melody);
        s.Arpeggio(arp, p.chords, arpeggio, arpCentre);
        switch (p.kind) {
        case Kind::kIntro:
            s.Bass(bass, p.chords, drive, 2);
            s.Steps(kick, "X...X...X...X...");
            s.Steps(hat, "x.x.x.x.x.x.x.x.");
            // The 48 empty steps leave the first three bars without snare, so the roll falls in
            // the fourth.
            s.Steps(snare, std::string(48, '.') + "....X...X.X.XxXX");
            break;
        case Kind::kVerse:
            s.Bass(bass, p.chords, drive, 2);
            s.Chords(stabs, p.chords, "X-....x-..x-x-..", chordCentre);
            s.Steps(kick, kickBar);
            s.Steps(snare, WithFill(snareBar, snareFill));
            s.Steps(hat, "x.x.x.x.x.x.x.x.");
            s.Steps(openHat, "..............x.");
            break;
        case Kind::kChorus:
            s.Bass(bass, p.chords, drive, 2);
            s.Chords(stabs, p.chords, "X.......X.....-.", chordCentre);
            s.Steps(kick, "X.....X.X.X...X.");
            s.Steps(snare, WithFill(snareBar, "XoXoXoXoXXXXXXXX"));
            s.Steps(hat, "xoxoxoxoxoxoxoxo");
            break;
        case Kind::kBreak:
            s.Bass(bass, p.chords, "R...............", 2);
            s.Chords(pad, p.chords, "X...............", chordCentre);
            s.Steps(kick, "X...............");
            s.Steps(snare, "........X.......");
            s.Steps(hat, "..x...x...x...x.");
            // Two tom lines on different pitches, D3 and A2, interleave in the last bar of the
            // break.
            s.Steps(tom, std::string(48, '.') + "X.x.....X.x.....", ParseNote("D3"));
            s.Steps(tom, std::string(48, '.') + "....X.x.....XxXx", ParseNote("A2"));
            break;
        }
        if (p.crashAtStart) s.Steps(crash, OnceAtStart());
        return s.pattern();
    };
    m.patterns = {build(intro), build(verse1), build(verse2), build(chorus1), build(chorus2), build(breakdown)};
    // After the intro, patterns 1 to 5 play and then 1 to 4 repeat, so the track ends on the
    // second chorus before wrapping to order 0.
    m.orders = {0, 1, 2, 3, 4, 5, 1, 2, 3, 4};
    return m;
}

// The lament is four patterns at 66 bpm played in order. Strings play in every part, the choir
// only where a Part sets it, and a low drum in every part but the opening; the bell tolls are
// passed in for each pattern.
xm::Module Lament(const Orchestra& o) {
    xm::Module m;
    m.name = "Grostan - Lament";
    m.channels = 10;
    m.bpm = 66;
    m.instruments = {o.strings, o.choir, o.flute, o.bass, o.bell, o.timpani};
    const Voice flute{0, 3, 52};
    const std::vector<Voice> strings = {{1, 1, 40}, {2, 1, 40}, {3, 1, 40}};
    const std::vector<Voice> choir = {{4, 2, 30}, {5, 2, 30}, {6, 2, 30}};
    const Voice bass{7, 4, 42};
    const Voice bell{8, 5, 44};
    const Voice drum{9, 6, 34};
    const uint8_t stringCentre = ParseNote("E4");
    const uint8_t choirCentre = ParseNote("A4");

    struct Part {
        Chords chords;
        std::string melody;
        bool choir;
        bool drum;
    };
    const Part opening{{"Am", "F", "Dm", "E"}, "r:16", true, false};
    const Part first{{"Am", "F", "Dm", "E7"}, "E5:8 D5:4 C5:4 | C5:8 A4:8 | D5:6 E5:2 F5:4 D5:4 | E5:8 D5:4 B4:4", false, true};
    const Part second{{"Am", "F", "G", "E"}, "A4:4 C5:4 E5:4 A5:4 | A5:8 G5:4 F5:4 | G5:6 F5:2 E5:4 D5:4 | G#4:4 B4:4 E5:8",
                      true, true};
    const Part closing{{"Dm", "Am", "E", "Am"}, "F5:8 E5:4 D5:4 | C5:8 B4:4 A4:4 | B4:8 G#4:8 | A4:12 r:4", true, true};

    // The tolls string gives the bell's steps for this pattern at pitch A3, so each caller chooses
    // when the bell rings without adding a field to Part.
    const auto build = [&](const Part& p, const std::string& tolls) {
        Section s(m.channels, kBars);
        s.Melody(flute, p.melody);
        s.Chords(strings, p.chords, "X...............", stringCentre);
        if (p.choir) s.Chords(choir, p.chords, "X...............", choirCentre);
        s.Bass(bass, p.chords, "R.......F.....-.", 2);
        if (p.drum) s.Steps(drum, "X.......o.......", ParseNote("A2"));
        s.Steps(bell, tolls, ParseNote("A3"));
        return s.pattern();
    };
    const std::string noTolls(kBars * 16, '.');
    // Tolls at rows 0 and 32, the starts of the first and third bars.
    const std::string twoTolls = "X" + std::string(31, '.') + "X" + std::string(31, '.');
    m.patterns = {build(opening, twoTolls), build(first, noTolls), build(second, noTolls),
                  build(closing, std::string(48, '.') + "X...............")};
    m.orders = {0, 1, 2, 3};
    return m;
}

}  // namespace

// One Orchestra feeds all three tracks, so each instrument is synthesized once; 1.xm is the march,
// 2.xm the battle theme and 3.xm the lament.
void WriteMusic(const std::string& musicDir) {
    const Orchestra orchestra;
    xm::Write(musicDir + "/1.xm", March(orchestra));
    xm::Write(musicDir + "/2.xm", Battle(orchestra));
    xm::Write(musicDir + "/3.xm", Lament(orchestra));
}

}  // namespace grostan::gen
