#pragma once
// The information dialog: a line of text and an OK button, drawn by the game
// inside its own window over the picture, so it shows wherever the game
// does (full screen too) and never stops the game's clock. It is modal for
// input: while it is open every mouse and key event goes to it alone, while
// frames, timers and music go on.

#include <deque>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/pixels/surface.h"

namespace grostan {

class TMessageDialog {
public:
    // Opens the dialog; a message shown while another is open waits its turn.
    void Show(const std::string& cp1251);
    bool IsOpen() const { return !waiting_.empty(); }
    const std::string& Text() const { return waiting_.front(); }
    // Every message shown since start, oldest first.
    const std::vector<std::string>& Shown() const { return shown_; }

    // While open, takes every mouse and key event and the window's close
    // request (which closes the dialog, as its own close box would); true
    // when the event was taken. Enter, Esc, Space or a left click on OK close it.
    bool HandleInput(const HostEvent& event);

    // Draws the dialog and its pointer onto a picture of the game.
    void DrawOver(Surface& surface, Host& host) const;
    TRect Panel() const;
    TRect OkButton() const;

    std::string Title = kGameTitle;  // Windows-1251

private:
    void CloseCurrent();

    std::deque<std::string> waiting_;
    std::vector<std::string> shown_;
    int pointerX_ = 400, pointerY_ = 300;
};

}  // namespace grostan
