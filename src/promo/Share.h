#pragma once
// The exit promo screen: a background picture, picture buttons that open
// files with the desktop, an exit button held disabled while a countdown
// runs, and the seconds left. Everything comes from "wdata/config.ini", read
// once at start-up; without a valid description the screen is never shown.
// It draws straight onto the surface, without sprites.

#include <cstdint>
#include <initializer_list>
#include <istream>
#include <memory>
#include <string>

#include "platform/forms/canvas.h"
#include "platform/formats/picture.h"

namespace grostan {

inline const char* const kPromoFile = "wdata/config.ini";
inline const char* const kExitTarget = "exit";
inline constexpr int32_t kMaxPromoButtons = 1000;
// All pictures of the screen together, decoded: four of the largest single
// picture (about 32 MiB). A description asking for more is damaged; without
// the bound, a thousand buttons of three large pictures each would take tens
// of gigabytes at start.
inline constexpr int64_t kMaxPromoPixels = 4 * kMaxPicturePixels;

// What the promo screen needs of the window that shows it. The screen keeps
// no pointer to the game: the form hands itself in with each call.
class TShareWindow {
public:
    virtual bool PointerPosition(int& x, int& y) const = 0;
    virtual void Close() = 0;
    // Opens a button's target file, unless this run leaves the desktop alone.
    virtual void OpenFile(const std::string& name) = 0;

protected:
    ~TShareWindow() = default;
};

// Where one picture of a button goes, as a line of the description gives it.
struct TPlacement {
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
};

// A picture button of the promo screen (not a platform push button).
class TButton {
public:
    TButton() = default;
    TButton(const TButton&) = delete;
    TButton& operator=(const TButton&) = delete;
    ~TButton();

    bool FHover = false;
    bool FEnabled = true;
    std::unique_ptr<TButton> FNext;
    int32_t FHoverX = 0, FHoverY = 0, FHoverWidth = 0, FHoverHeight = 0;  // the size is kept, never used
    int32_t FX = 0, FY = 0;
    int32_t FHeight = 0, FWidth = 0;
    int32_t FOffX = 0, FOffY = 0, FOffWidth = 0, FOffHeight = 0;  // the size is kept, never used
    std::string FTarget;
    std::string FHoverPicture;
    std::string FPicture;
    std::string FOffPicture;
    // Every state's picture is read once with the description; drawing the
    // kept picture gives what reading the file again at each frame would.
    TPicture FImage, FHoverImage, FOffImage;

    bool IsExit() const { return FTarget == kExitTarget; }
    // False when one of the files is not a picture we can read.
    // False when a picture cannot be read or the pixels decoded so far
    // (counted in `decoded`) pass kMaxPromoPixels.
    bool LoadPictures(int64_t& decoded);
    // The pointer inside the hot rectangle, its far edges included.
    void CheckHover(const TShareWindow& window);
    void DrawButton(Surface& surface) const;
    // The exit button asks the window to close even while it is disabled:
    // the close request itself refuses during the countdown.
    void Click(TShareWindow& window) const;
};

class TShareScreen {
public:
    bool FEnabled = true;
    int32_t FButtonCount = 0;
    std::unique_ptr<TButton> FButtons;  // in file order; the last is the exit button
    std::string FBackgroundFile;
    int32_t FCountdown = 0;  // tenths of a second before the exit button is enabled
    bool FFixedFontSize = false;
    int32_t FFontSize = 0;  // points
    TPicture FBackground;
    int32_t FCountdownX = 0, FCountdownY = 0;  // centre of the seconds
    uint32_t FTextColor = 0;  // red in the low byte, then green, then blue

    void ReadPromoFile();
    // The description's lines from any stream (the file, or a test's text).
    void ReadPromoFrom(std::istream& file);
    void AddButton(const TPlacement& hover, const TPlacement& normal, const TPlacement& off, const std::string& target,
                   const std::string& hoverPicture, const std::string& picture, const std::string& offPicture);
    void UpdateHover(const TShareWindow& window);
    void DrawScreen(TCanvas& canvas);
    void DrawCountdown(TCanvas& canvas);
    // A left press on the screen: every button under the pointer is clicked.
    void ClickHovered(TShareWindow& window) const;

private:
    // One line of as many numbers as `values` points to; nothing is stored
    // once the screen is disabled or the file has ended.
    void ReadNumbers(std::initializer_list<int32_t*> values);
    std::string ReadText();
    // A text line naming a picture or target file that must exist.
    std::string ReadFileName();
    bool ReadLine(std::string& line);

    std::istream* input_ = nullptr;  // the description while it is read
    TButton* lastButton_ = nullptr;  // where the next button is appended
};

}  // namespace grostan
