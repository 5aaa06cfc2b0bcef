/*
 * Reads the description of the promotional screen, a line-per-field text file of numbers and file
 * names, into a singly linked list of TButtons, then draws them and reacts to hover and clicks.
 * ReadPromoFrom reads every field in a fixed order through ReadNumbers, ReadText and ReadFileName.
 * Each of these clears FEnabled on a missing, too long or malformed line, and ReadLine then reads
 * nothing more. Pictures are loaded only after the whole file is read, with a cap on their total
 * pixels. The last button is the exit button: it starts disabled, and DrawCountdown enables it
 * when FCountdown is zero.
 */
#include "promo/Share.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/system/game_folders.h"
#include "platform/pixels/rounding.h"
#include "platform/formats/settings_line.h"
#include "platform/text/text.h"

namespace grostan {

namespace {

// A decimal integer that fits 32 bits, nothing else on the token.
bool ParseNumber(std::string_view token, int32_t& value) {
    // A leading plus is allowed here, so "+12" gives 12, but "+" and "+-5" fail. "12a" fails the
    // end check, and "3000000000" fails the range check.
    if (!token.empty() && token.front() == '+') {
        token.remove_prefix(1);
        if (token.empty() || token.front() == '-') return false;
    }
    int32_t number = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
    if (error != std::errc() || end != token.data() + token.size()) return false;
    // value is written only on success.
    value = number;
    return true;
}

// decoded adds up the pixels of every picture loaded so far. Both a picture that will not load and
// a total past kMaxPromoPixels give false.
bool LoadPicture(TPicture& picture, const std::string& fileName, int64_t& decoded) {
    try {
        picture.LoadFromFile(fileName);
    } catch (const PictureError&) {
        return false;
    }
    decoded += int64_t{picture.Width()} * picture.Height();
    return decoded <= kMaxPromoPixels;
}

}  // namespace

// ---- TButton

TButton::~TButton() {
    // Unlinked one by one: a long list freed by recursion would overflow the stack.
    while (FNext) FNext = std::move(FNext->FNext);
}

// The && chain stops at the first failure, so later pictures are not loaded.
bool TButton::LoadPictures(int64_t& decoded) {
    return LoadPicture(FImage, FPicture, decoded) && LoadPicture(FHoverImage, FHoverPicture, decoded) &&
           LoadPicture(FOffImage, FOffPicture, decoded);
}

void TButton::CheckHover(const TShareWindow& window) {
    int x = 0, y = 0;
    // With no pointer position, no button is hovered.
    if (!window.PointerPosition(x, y)) {
        FHover = false;
        return;
    }
    // 64-bit: the rectangle comes from the description file as it stands.
    FHover = FX <= x && x <= int64_t{FX} + FWidth && FY <= y && y <= int64_t{FY} + FHeight;
}

void TButton::DrawButton(Surface& surface) const {
    // A disabled button draws its off picture even while hovered.
    if (!FEnabled)
        FOffImage.Draw(surface, FOffX, FOffY);
    else if (FHover)
        FHoverImage.Draw(surface, FHoverX, FHoverY);
    else
        FImage.Draw(surface, FX, FY);
}

void TButton::Click(TShareWindow& window) const {
    // The exit button closes the window; every other button opens its target.
    if (IsExit())
        window.Close();
    else
        window.OpenFile(FTarget);
}

// ---- TShareScreen

void TShareScreen::ReadPromoFile() {
    // A file that is missing or will not open disables the screen without an error.
    std::ifstream file(Utf8Path(OptionalFile(kPromoFile)), std::ios::binary);
    if (!file) {
        FEnabled = false;
        return;
    }
    ReadPromoFrom(file);
}

void TShareScreen::ReadPromoFrom(std::istream& file) {
    // Reading starts enabled; any reader below may clear the flag.
    FEnabled = true;
    // input_ is set only while reading. It is cleared below, after which ReadLine refuses.
    input_ = &file;

    ReadNumbers({&FButtonCount});
    // More buttons than the screen could ever hold is a damaged file.
    if (FButtonCount > kMaxPromoButtons) FEnabled = false;
    FBackgroundFile = ReadFileName();
    // Nothing more is read once the screen is disabled, so a huge count costs nothing.
    for (int32_t i = 1; i <= FButtonCount && FEnabled; ++i) {
        TPlacement hover, normal;
        ReadNumbers({&hover.X, &hover.Y, &hover.Width, &hover.Height});
        ReadNumbers({&normal.X, &normal.Y, &normal.Width, &normal.Height});
        // Each button before the last gives three names (picture, hover picture, target) and
        // reuses its normal place as its off place. The last one also reads an off place and an
        // off picture.
        if (i < FButtonCount) {
            const std::string picture = ReadFileName();
            const std::string hoverPicture = ReadFileName();
            const std::string target = ReadFileName();
            AddButton(hover, normal, normal, target, hoverPicture, picture, picture);
        } else {
            TPlacement off;
            ReadNumbers({&off.X, &off.Y, &off.Width, &off.Height});
            const std::string picture = ReadFileName();
            const std::string hoverPicture = ReadFileName();
            const std::string offPicture = ReadFileName();
            AddButton(hover, normal, off, kExitTarget, hoverPicture, picture, offPicture);
        }
    }

    int32_t seconds = 0, red = 0, green = 0, blue = 0;
    ReadNumbers({&FCountdownX, &FCountdownY});
    ReadNumbers({&seconds});
    ReadNumbers({&red, &green, &blue});
    // Anything but exactly "TRUE" after leading spaces means the font size is derived below.
    FFixedFontSize = ReadText() == "TRUE";
    if (FFixedFontSize) ReadNumbers({&FFontSize});
    input_ = nullptr;

    // Seconds become tenths in 64 bits, then are clamped, so 5 s gives 50 and a huge count cannot
    // overflow.
    const int64_t tenths = int64_t{seconds} * 10;
    FCountdown = static_cast<int32_t>(std::clamp<int64_t>(tenths, INT32_MIN, INT32_MAX));
    // Red is the low byte, then green, then blue; each value keeps only its low byte. 255, 128, 0
    // gives 0x0080FF.
    FTextColor = static_cast<uint8_t>(red) | static_cast<uint32_t>(static_cast<uint8_t>(green)) << 8 |
                 static_cast<uint32_t>(static_cast<uint8_t>(blue)) << 16;

    // A named file that is no picture we can read disables the screen here
    // rather than failing later in the middle of a frame.
    int64_t decoded = 0;
    // Pictures load only if the whole file read correctly; the first failure stops the rest.
    if (FEnabled) FEnabled = LoadPicture(FBackground, FBackgroundFile, decoded);
    for (TButton* b = FButtons.get(); b && FEnabled; b = b->FNext.get()) FEnabled = b->LoadPictures(decoded);
    if (!FEnabled) {
        // A screen never shown keeps none of its pictures.
        FBackground = TPicture();
        // The pictures of a disabled screen are released here.
        for (TButton* b = FButtons.get(); b; b = b->FNext.get()) b->FImage = b->FHoverImage = b->FOffImage = TPicture();
    }

    if (!FFixedFontSize)
        for (const TButton* b = FButtons.get(); b; b = b->FNext.get())
            if (b->IsExit()) FFontSize = RoundHalfEven(0.6 * b->FHeight);

    // Without a screen the quit question must be able to close at once.
    if (!FEnabled) FCountdown = 0;
}

void TShareScreen::AddButton(const TPlacement& hover, const TPlacement& normal, const TPlacement& off,
                             const std::string& target, const std::string& hoverPicture, const std::string& picture,
                             const std::string& offPicture) {
    // New buttons are appended at lastButton_, so the list keeps the file's order; the first one
    // goes into FButtons.
    auto button = std::make_unique<TButton>();
    button->FHoverX = hover.X;
    button->FHoverY = hover.Y;
    button->FHoverWidth = hover.Width;
    button->FHoverHeight = hover.Height;
    button->FX = normal.X;
    button->FY = normal.Y;
    button->FHeight = normal.Height;
    button->FWidth = normal.Width;
    button->FOffX = off.X;
    button->FOffY = off.Y;
    button->FOffWidth = off.Width;
    button->FOffHeight = off.Height;
    button->FTarget = target;
    button->FHoverPicture = hoverPicture;
    button->FPicture = picture;
    button->FOffPicture = offPicture;
    // The exit button starts disabled until the countdown ends; every other button starts enabled.
    button->FEnabled = !button->IsExit();

    TButton* const added = button.get();
    (lastButton_ ? lastButton_->FNext : FButtons) = std::move(button);
    lastButton_ = added;
}

bool TShareScreen::ReadLine(std::string& line) {
    // Once the screen is disabled, or outside reading, nothing is read, so later fields keep their
    // defaults.
    if (!FEnabled || !input_) return false;
    switch (ReadSettingsLine(*input_, line)) {
        case LineRead::kOk: return true;
        // A line that is too long disables the screen. End of file only returns false, and each
        // caller decides what that means.
        case LineRead::kTooLong: FEnabled = false; return false;
        case LineRead::kEnd: return false;
    }
    return false;
}

void TShareScreen::ReadNumbers(std::initializer_list<int32_t*> values) {
    std::string line;
    if (!ReadLine(line)) {
        FEnabled = false;  // a short file
        return;
    }
    // Leading spaces are skipped; a line of spaces alone leaves pos at the end, so every number is
    // empty.
    size_t pos = std::min(line.find_first_not_of(' '), line.size());
    for (int32_t* value : values) {
        // Exactly one space between numbers: two in a row leave an empty number.
        const size_t end = std::min(line.find(' ', pos), line.size());
        int32_t number = 0;
        if (!ParseNumber(std::string_view(line).substr(pos, end - pos), number)) FEnabled = false;
        *value = number;
        pos = std::min(end + 1, line.size());
    }
}

std::string TShareScreen::ReadText() {
    std::string line;
    if (!ReadLine(line)) return {};
    // Only leading spaces are removed; trailing ones stay part of the text.
    line.erase(0, line.find_first_not_of(' '));
    return line;
}

std::string TShareScreen::ReadFileName() {
    const std::string text = ReadText();
    // The player's own file, else one shipped with the game's data.
    std::string name = text.empty() ? std::string() : OptionalFile(LocalFileName(text));
    std::error_code error;
    // The error_code overload turns a failing check into a disabled screen rather than an
    // exception.
    if (name.empty() || !std::filesystem::is_regular_file(Utf8Path(name), error)) FEnabled = false;
    return name;
}

void TShareScreen::UpdateHover(const TShareWindow& window) {
    for (TButton* b = FButtons.get(); b; b = b->FNext.get()) b->CheckHover(window);
}

void TShareScreen::DrawScreen(TCanvas& canvas) {
    // The background is drawn first, then every button, then the countdown on top.
    FBackground.Draw(canvas.GetSurface(), 0, 0);
    for (const TButton* b = FButtons.get(); b; b = b->FNext.get()) b->DrawButton(canvas.GetSurface());
    DrawCountdown(canvas);
}

void TShareScreen::DrawCountdown(TCanvas& canvas) {
    // At exactly zero the exit button becomes clickable.
    if (FCountdown == 0)
        for (TButton* b = FButtons.get(); b; b = b->FNext.get())
            if (b->IsExit()) b->FEnabled = true;
    if (FCountdown <= 0) return;

    // Tenths are shown as FCountdown / 10 + 1 seconds: 45 shows 5, 50 shows 6.
    const std::string text = std::to_string(FCountdown / 10 + 1);
    const TextSize size = canvas.TextExtent(text);
    // The text is centred on the countdown point: 21 pixels wide at x 100 gives 89.5, which rounds
    // to 90.
    canvas.TextOut(RoundHalfEven(FCountdownX - size.width / 2.0), RoundHalfEven(FCountdownY - size.height / 2.0),
                   text);
}

void TShareScreen::ClickHovered(TShareWindow& window) const {
    // Every hovered button clicks, so overlapping rectangles can click more than one.
    for (const TButton* b = FButtons.get(); b; b = b->FNext.get())
        if (b->FHover) b->Click(window);
}

}  // namespace grostan
