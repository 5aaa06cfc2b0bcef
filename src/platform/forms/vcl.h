#pragma once
// The few form controls the game uses as plain state holders: menu items
// whose check marks are switches, and invisible edit boxes holding text.

#include <functional>
#include <string>

namespace grostan {

class TMenuItem {
public:
    TMenuItem(std::string caption, std::function<void()> onClick)
        : Caption(std::move(caption)), OnClick(std::move(onClick)) {}
    std::string Caption;
    bool Checked = false;
    std::function<void()> OnClick;
};

class TEdit {
public:
    TEdit(int left, int top, int width, int height) : Left(left), Top(top), Width(width), Height(height) {}
    int Left, Top, Width, Height;
    bool Visible = false;
    std::string Text;  // Windows-1251
};

}  // namespace grostan
