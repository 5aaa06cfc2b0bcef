// Advertising: the "game1.ini" settings, binding the library, the three
// triggers, impression reports and the advertisement screen.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "assets/layout.h"
#include "game/main_form.h"
#include "libs/Vomark.h"
#include "platform/formats/picture.h"
#include "platform/system/confined_file.h"
#include "platform/system/threads.h"
#include "platform/pixels/rounding.h"
#include "platform/formats/settings_line.h"
#include "platform/text/text.h"

namespace grostan {

namespace {

// The number in fixed notation ('-', digits, '.', digits; no exponent) that
// starts the text, read in the C locale; nothing when there is none or it is
// out of range. (Not std::from_chars: the web build's library has no
// floating-point version of it.)
std::optional<double> ReadFixed(const char* begin, const char* end) {
    const char* p = begin;
    if (p != end && *p == '-') ++p;
    const auto digits = [&] {
        const char* from = p;
        while (p != end && *p >= '0' && *p <= '9') ++p;
        return p - from;
    };
    auto count = digits();
    if (p != end && *p == '.') {
        ++p;
        count += digits();
    }
    if (count == 0) return std::nullopt;
    std::istringstream in(std::string(begin, p));
    in.imbue(std::locale::classic());
    double value = 0;
    if (!(in >> value)) return std::nullopt;
    if (value != 0 && std::fabs(value) < std::numeric_limits<double>::min()) return std::nullopt;
    return value;
}

}  // namespace

namespace {

std::string TrimLeft(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : s.substr(first);
}

// Optional sign and decimal digits, within 32 bits; anything else is invalid.
bool ParseInt32(const std::string& text, int32_t& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    if (begin == end || *begin == '+' || (*begin == '-' && text[0] == '+')) return false;
    const auto [stop, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && stop == end;
}

// The 20-line reader. Once advertising is off nothing more is read, so the
// rest of the file does not matter.
class AdIniReader {
public:
    static constexpr size_t kLines = 20;

    // Only the lines the settings use are read; a line too long to be a
    // setting ends the file there, so the settings it would hold are missing.
    AdIniReader(std::istream& in, bool& enabled) : enabled_(enabled) {
        std::string line;
        while (lines_.size() < kLines && ReadSettingsLine(in, line) == LineRead::kOk) lines_.push_back(line);
    }

    // `count` integers separated by exactly one blank; text after the last is ignored.
    std::vector<int32_t> ReadIniInts(int count) {
        std::vector<int32_t> values(static_cast<size_t>(count), 0);
        if (!Usable()) return values;
        std::string rest = TrimLeft(lines_[next_++]);
        if (rest.empty()) {
            enabled_ = false;
            return values;
        }
        for (int32_t& value : values) {
            const size_t blank = rest.find(' ');
            const std::string number = rest.substr(0, blank);
            rest = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
            if (!ParseInt32(number, value)) {
                value = 0;
                enabled_ = false;
            }
        }
        return values;
    }

    int32_t ReadIniInt() { return ReadIniInts(1)[0]; }

    // A number with '.' as the separator; the rest of the line is ignored.
    // A line that does not start with a number reads as 0.
    double ReadIniReal() {
        if (!enabled_ || next_ >= lines_.size()) return 0;
        const std::string text = TrimLeft(lines_[next_++]);
        const char* begin = text.data();
        const char* end = begin + text.size();
        if (begin != end && *begin == '+') ++begin;
        const std::optional<double> value = ReadFixed(begin, end);
        return value && std::isfinite(*value) ? *value : 0;
    }

    std::string ReadIniText() {
        if (!Usable()) return {};
        return TrimLeft(lines_[next_++]);
    }

private:
    // Switches advertising off when the file has ended.
    bool Usable() {
        if (enabled_ && next_ >= lines_.size()) enabled_ = false;
        return enabled_;
    }

    bool& enabled_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

// A showing time above 0 or exactly -1 (until dismissed) asks for the advertisement.
bool KindConfigured(int32_t seconds) { return seconds > 0 || seconds == -1; }

bool LooksLikeJpeg(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path file = Utf8Path(path);
    if (!std::filesystem::is_regular_file(file, ec)) return false;  // a pipe or device would block or never end
    std::ifstream in(file, std::ios::binary);
    unsigned char head[2] = {0, 0};
    return in.read(reinterpret_cast<char*>(head), 2) && head[0] == 0xFF && head[1] == 0xD8;
}

// A JPEG picture file stretched to the given size; nothing when it cannot be read.
std::optional<PixelBlock> LoadJpegStretched(const std::string& path, int width, int height) {
    if (!LooksLikeJpeg(path)) return std::nullopt;
    TPicture picture;
    try {
        picture.LoadFromFile(path);
    } catch (const PictureError&) {
        return std::nullopt;
    }
    return picture.StretchedTo(width, height);
}


}  // namespace

void TMainForm::ReadAdSettings() {
    std::ifstream in(kAdSettingsFile, std::ios::binary);
    if (!in) {
        Ads.AdsEnabled = false;
        return;
    }
    ReadAdSettingsFrom(in);
}

void TMainForm::ReadAdSettingsFrom(std::istream& in) {
    Ads.AdsEnabled = true;
    AdIniReader ini(in, Ads.AdsEnabled);
    TVomarkParams& p = FAdParams;
    p.WaitSeconds = ini.ReadIniInt();
    p.StartSeconds = ini.ReadIniInt();
    p.LevelSeconds = ini.ReadIniInt();
    p.LevelRate = ini.ReadIniReal();
    p.ExitSeconds = ini.ReadIniInt();
    p.ReportsPerSecond = ini.ReadIniInt();
    // c_str() gives these texts the terminating zero the library reads them by.
    p.InitParam1 = ini.ReadIniText();
    p.InitParam2 = ini.ReadIniText();
    p.StartZone = ini.ReadIniText();
    p.LevelZone = ini.ReadIniText();
    p.ExitZone = ini.ReadIniText();
    p.StartImpression = ini.ReadIniText();
    p.LevelImpression = ini.ReadIniText();
    p.ExitImpression = ini.ReadIniText();
    // The file is written on Windows, like the promo description.
    p.PictureFile = LocalFileName(ini.ReadIniText());
    p.BackgroundFile = LocalFileName(ini.ReadIniText());
    p.BorderWidth = ini.ReadIniInt();
    const std::vector<int32_t> colour = ini.ReadIniInts(3);
    p.BorderRed = colour[0];
    p.BorderGreen = colour[1];
    p.BorderBlue = colour[2];
    const std::vector<int32_t> area = ini.ReadIniInts(2);
    p.AreaWidth = area[0];
    p.AreaHeight = area[1];
    const std::vector<int32_t> centre = ini.ReadIniInts(2);
    p.AreaCenterX = centre[0];
    p.AreaCenterY = centre[1];
    if (p.WaitSeconds == 0) Ads.AdsEnabled = false;
}

void TMainForm::BindAdvertising() {
    if (!Vomark::DLLinitializeVomark(FAdParams.InitParam1.c_str(), FAdParams.InitParam2.c_str())) {
        Ads.AdsEnabled = false;
    } else if ((Ads.AdService = Vomark::DLLgetVomarkService()) == nullptr) {
        Ads.AdsEnabled = false;
    } else {
        Vomark::DLLsetPreDownloadFunction(&TMainForm::OnPreDownload);
        Vomark::DLLsetDownloadCompleteFunction(&TMainForm::OnDownloadComplete);
    }
    // No reports at all for a rate of 0 or below (and, by rounding, above 2000 a second).
    const int32_t perSecond = FAdParams.ReportsPerSecond;
    ReklamaTimer.SetInterval(perSecond > 0 ? static_cast<uint32_t>(RoundHalfEven(1000.0 / perSecond)) : 0);
}

bool TMainForm::OnPreDownload(const char* zone) {
    if (MainForm == nullptr) return false;
    const bool ok = zone != nullptr && *zone != '\0';
    MainForm->Ads.PreDownloadResult = ok ? 1 : -1;
    return ok;
}

bool TMainForm::OnDownloadComplete(const char* zone, const char* name, const void* data, int32_t size) {
    if (MainForm == nullptr) return false;
    if (zone == nullptr || *zone == '\0' || name == nullptr || *name == '\0' || data == nullptr || size <= 0) {
        MainForm->Ads.DownloadResult = -1;
        return false;
    }
    // Only inside the game's folder, whatever the settings name. A file that
    // cannot be written shows up as an unreadable picture later.
    TMainForm& form = *MainForm;
    form.FAdPictureWritten = WriteConfinedFile(form.FAdParams.PictureFile, data, static_cast<size_t>(size));
    form.FAdPictureFromLibrary = Vomark::Delivering();
    form.FAdDownloadedPicture.reset();
    if (form.FAdPictureWritten) form.FAdDownloadedPicture = Vomark::TakeDeliveredPicture();
    form.Ads.DownloadResult = 1;
    return true;
}

bool TMainForm::StartAdvertConfigured() const { return Ads.AdsEnabled && KindConfigured(FAdParams.StartSeconds); }
bool TMainForm::ExitAdvertConfigured() const { return Ads.AdsEnabled && KindConfigured(FAdParams.ExitSeconds); }
bool TMainForm::LevelAdvertConfigured() const {
    return Ads.AdsEnabled && KindConfigured(FAdParams.LevelSeconds) && FAdParams.LevelRate > 0;
}

namespace {

// The setting of the advertisement kind being shown.
template <class T>
const T& ByKind(TAdKind kind, const T& start, const T& exit, const T& level) {
    switch (kind) {
        case TAdKind::akStart: return start;
        case TAdKind::akExit: return exit;
        case TAdKind::akLevel: break;
    }
    return level;
}

}  // namespace

int32_t TMainForm::AdShowSeconds() const {
    return ByKind(FAdKind, FAdParams.StartSeconds, FAdParams.ExitSeconds, FAdParams.LevelSeconds);
}

const std::string& TMainForm::AdZone() const {
    return ByKind(FAdKind, FAdParams.StartZone, FAdParams.ExitZone, FAdParams.LevelZone);
}

const std::string& TMainForm::AdImpression() const {
    return ByKind(FAdKind, FAdParams.StartImpression, FAdParams.ExitImpression, FAdParams.LevelImpression);
}

// The start picture downloads while the splash screen is up.
void TMainForm::SplashAdvertisingStep() {
    if (!StartAdvertConfigured()) return;
    Ads.AdPictureReady = false;
    Ads.PreDownloadResult = 0;
    Ads.DownloadResult = 0;
    StartAdBackgroundLoad();
    Vomark::DLLenterZone(FAdParams.StartZone.c_str());
}

void TMainForm::StartAdBackgroundLoad() {
    FAdBackgroundLoad = std::async(BackgroundLaunch(), LoadJpegStretched, FAdParams.BackgroundFile,
                                   layout::kScreenWidth, layout::kScreenHeight);
}

void TMainForm::LevelEndWithAdvertising() {
    if (FLevel == 1) {
        // A new game starts its credit afresh.
        ShowAdvert(TAdKind::akLevel);
        FAdCredit = FAdParams.LevelRate;
    } else if (FAdCredit >= 1) {
        ShowAdvert(TAdKind::akLevel);
        FAdCredit = FAdCredit - 1 + FAdParams.LevelRate;
    } else {
        FAdCredit += FAdParams.LevelRate;
        ReklamaTimer.SetEnabled(false);
        NextLevel();
        FScreen = gsGame;
        FNextScreen = gsNone;
    }
}

void TMainForm::ShowAdvert(TAdKind kind) {
    // The interrupted screen's sprites and timers stay as they are.
    FScreen = gsAdvert;
    FNextScreen = gsNone;
    HostWindow.SetArrowCursor(true);
    if (kind != TAdKind::akStart) {
        Ads.AdPictureReady = false;
        Ads.PreDownloadResult = 0;
        Ads.DownloadResult = 0;
        StartAdBackgroundLoad();
        Vomark::DLLenterZone((kind == TAdKind::akExit ? FAdParams.ExitZone : FAdParams.LevelZone).c_str());
    }
    FAdKind = kind;
    Ads.AdWaitTicks = 0;
    WaitGraphicsTimer.SetEnabled(true);
}

void TMainForm::LeaveAdvert() {
    HostWindow.SetArrowCursor(false);
    ReklamaTimer.SetEnabled(false);
    TimerShowReklama.SetEnabled(false);
    WaitGraphicsTimer.SetEnabled(false);
    Vomark::DLLexitZone(AdZone().c_str());
}

void TMainForm::SkipAdvert() {
    WaitGraphicsTimer.SetEnabled(false);
    ReklamaTimer.SetEnabled(false);
    switch (FAdKind) {
        case TAdKind::akStart: FNextScreen = gsMainMenu; break;
        case TAdKind::akExit: SetScreen(gsExitPromo); break;
        case TAdKind::akLevel:
            LeaveAdvert();
            NextLevel();
            FScreen = gsGame;
            FNextScreen = gsNone;
            break;
    }
}

void TMainForm::AdvertFrame() {
    // The library's answers arrive here, between two frames.
    Vomark::Pump();
    Surface& surface = DXDraw.GetSurface();

    // A picture we cannot read counts as no picture at all.
    if (Ads.DownloadResult == 1 && !Ads.AdPictureReady && !PrepareAdPicture()) Ads.DownloadResult = -1;

    if (Ads.DownloadResult != 1) {
        surface.Fill(0);
        const TPictureCollectionItem& logo =
            ImageList.FindPicture(FAdKind == TAdKind::akExit ? "logo_wait" : "logo_loading");
        logo.DrawPattern(surface, layout::kScreenWidth / 2 - logo.PatternWidth() / 2,
                         layout::kScreenHeight / 2 - logo.PatternHeight() / 2, 0);
        if (Ads.PreDownloadResult == -1 || Ads.DownloadResult == -1 || Ads.AdWaitTicks == FAdParams.WaitSeconds)
            SkipAdvert();
        return;
    }

    DrawAdvertPicture(surface);

    if (Ads.AdShowTicks != AdShowSeconds()) return;
    ReklamaTimer.SetEnabled(false);
    LeaveScreen();
    // For the start and exit kinds the later screen change leaves the zone a second time.
    switch (FAdKind) {
        case TAdKind::akStart: FNextScreen = gsMainMenu; break;
        case TAdKind::akExit:
            HostWindow.Delay(1000);
            SetScreen(gsExitPromo);
            break;
        case TAdKind::akLevel:
            NextLevel();
            FScreen = gsGame;
            FNextScreen = gsNone;
            break;
    }
}

void TMainForm::DrawAdvertPicture(Surface& surface) const {
    const TVomarkParams& p = FAdParams;
    surface.Fill(0);
    surface.CopyBlock(FAdBackground, 0, 0);
    // 64-bit and saturated: centre and border come from the settings file as they stand.
    surface.FillRect({SaturateToInt(int64_t{FAdLeft} - p.BorderWidth), SaturateToInt(int64_t{FAdTop} - p.BorderWidth),
                      SaturateToInt(int64_t{p.AreaCenterX} + FAdPicture.width / 2 + p.BorderWidth),
                      SaturateToInt(int64_t{p.AreaCenterY} + FAdPicture.height / 2 + p.BorderWidth)},
                     FAdBorderColor);
    surface.CopyBlock(FAdPicture, FAdLeft, FAdTop);
}

void TMainForm::FitAdPicture(const TPicture& picture) {
    const TVomarkParams& p = FAdParams;
    // Fitted into the area with its proportions kept, never enlarged.
    const double W = picture.Width(), H = picture.Height();
    const double s = std::max(0.0, std::min({p.AreaWidth / W, p.AreaHeight / H, 1.0}));
    const double w = W * s, h = H * s;
    FAdLeft = RoundHalfEven(p.AreaCenterX - w / 2);
    FAdTop = RoundHalfEven(p.AreaCenterY - h / 2);
    FAdPicture = picture.StretchedTo(RoundHalfEven(w), RoundHalfEven(h));
}

bool TMainForm::PrepareAdPicture() {
    const TVomarkParams& p = FAdParams;
    FAdBorderColor = Rgb565(static_cast<uint8_t>(p.BorderRed), static_cast<uint8_t>(p.BorderGreen),
                            static_cast<uint8_t>(p.BorderBlue));
    // Both pictures were decoded on worker threads while the logo was up;
    // reading them here is only for a download that did not come through the library.
    std::optional<PixelBlock> background =
        FAdBackgroundLoad.valid() ? FAdBackgroundLoad.get()
                                  : LoadJpegStretched(p.BackgroundFile, layout::kScreenWidth, layout::kScreenHeight);
    TPicture picture;
    if (FAdDownloadedPicture) {
        picture.Assign(std::move(*FAdDownloadedPicture));
        FAdDownloadedPicture.reset();
    } else {
        if (FAdPictureFromLibrary || !FAdPictureWritten || !LooksLikeJpeg(p.PictureFile)) return false;
        try {
            picture.LoadFromFile(p.PictureFile);
        } catch (const PictureError&) {
            return false;
        }
    }
    if (!background) return false;

    FitAdPicture(picture);
    FAdBackground = std::move(*background);

    Ads.AdPictureReady = true;
    Ads.AdShowTicks = 0;
    ReklamaTimer.SetEnabled(true);
    WaitGraphicsTimer.SetEnabled(false);
    TimerShowReklama.SetEnabled(true);
    return true;
}

void TMainForm::EndAdvertEarly() {
    if (Ads.DownloadResult != 1) return;  // the logo cannot be clicked away
    ReklamaTimer.SetEnabled(false);
    switch (FAdKind) {
        case TAdKind::akStart: FNextScreen = gsMainMenu; break;
        case TAdKind::akExit: SetScreen(gsExitPromo); break;
        case TAdKind::akLevel:
            LeaveAdvert();
            NextLevel();
            FScreen = gsGame;
            FNextScreen = gsNone;
            break;
    }
}

void TMainForm::WaitGraphicsTimerTimer() { ++Ads.AdWaitTicks; }

void TMainForm::TimerShowReklamaTimer() {
    if (AdShowSeconds() != -1) ++Ads.AdShowTicks;
}

void TMainForm::ReklamaTimerTimer() {
    // The product wraps like the 32-bit integer the library takes.
    const int64_t leftTimesTop = static_cast<int64_t>(FAdLeft) * FAdTop;
    Vomark::DLLreportImpression(AdImpression().c_str(), static_cast<int32_t>(static_cast<uint32_t>(leftTimesTop)),
                                1.0f, layout::kScreenWidth, layout::kScreenHeight);
}

}  // namespace grostan
