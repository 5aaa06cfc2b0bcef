// Input from the window. The per-screen hot rectangles and keys land with
// the menus; the shell already answers close requests, resizing and Alt+Enter.

#include "game/main_form.h"

namespace grostan {

void TMainForm::HandleInput(const HostEvent& e) {
    switch (e.type) {
        case HostEvent::Type::MouseMove: DXDrawMouseMove(e.shift, e.x, e.y); break;
        case HostEvent::Type::MouseDown: DXDrawMouseDown(e.button, e.shift, e.x, e.y); break;
        case HostEvent::Type::MouseUp: DXDrawMouseUp(e.button, e.shift, e.x, e.y); break;
        case HostEvent::Type::KeyDown: FormKeyDown(e.key, e.shift); break;
        case HostEvent::Type::KeyPress: FormKeyPress(e.ch); break;
        case HostEvent::Type::CloseRequest: Close(); break;
        case HostEvent::Type::Resize: FormResize(); break;
        case HostEvent::Type::Activate:
        case HostEvent::Type::Deactivate: break;  // the frame timer raises these
    }
}

void TMainForm::DXDrawMouseMove(TShiftState, int x, int y) {
    if (!GamePause.Checked) {
        MouseX = x;
        MouseY = y;
    }
}

void TMainForm::DXDrawMouseDown(TMouseButton, TShiftState, int, int) {}

void TMainForm::DXDrawMouseUp(TMouseButton, TShiftState, int, int) { FireHeld = false; }

void TMainForm::FormKeyDown(uint16_t key, TShiftState shift) {
    if (key == 13 && shift.Alt) GameFullScreenClick();
}

void TMainForm::FormKeyPress(unsigned char) {}

}  // namespace grostan
