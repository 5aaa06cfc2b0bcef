#pragma once
// What the page's listeners (web_host.js) queue for the web host: one record
// of eight integers per event. The kinds of event are listed here and nowhere
// else: the host hands their names to the page when it starts, and the page
// numbers them in this order (the build checks that every kind the page
// names is in this list and that it names every one).

#include <cstdint>

// The pointer moved; pressed or let go a button; a key went down (code: its
// USB HID usage); a character was typed (code: its code point); the page got
// the focus back or lost it (hidden, or another window's); the browser left a
// full screen the game had asked for.
#define GROSTAN_WEB_EVENT_KINDS(KIND) \
    KIND(Move)                        \
    KIND(Press)                       \
    KIND(Release)                     \
    KIND(Key)                         \
    KIND(Typed)                       \
    KIND(FocusBack)                   \
    KIND(FocusLost)                   \
    KIND(FullScreenLeft)

namespace grostan {

enum class WebEventKind : int32_t {
#define GROSTAN_WEB_EVENT_ENUM(name) k##name,
    GROSTAN_WEB_EVENT_KINDS(GROSTAN_WEB_EVENT_ENUM)
#undef GROSTAN_WEB_EVENT_ENUM
};

// The names as the page reads them, in order, one space after each.
inline constexpr const char* kWebEventKindNames =
#define GROSTAN_WEB_EVENT_NAME(name) #name " "
    GROSTAN_WEB_EVENT_KINDS(GROSTAN_WEB_EVENT_NAME)
#undef GROSTAN_WEB_EVENT_NAME
    ;

// One event as the page writes it. Buttons are numbered as the game numbers
// them (0 left, 1 right, 2 middle); modifiers are bits (1 Shift, 2 Alt,
// 4 Ctrl, 8 touch: a finger moved or pressed, or the page's touch control
// gave the key); the buttons held are the DOM's bits (1 left, 2 right,
// 4 middle).
struct WebEventRecord {
    int32_t kind;
    int32_t button;
    int32_t x, y;  // surface pixels
    int32_t code;
    int32_t modifiers;
    int32_t buttonsHeld;
    int32_t numLock;  // 1 while Num Lock is on
};
static_assert(sizeof(WebEventRecord) == 8 * sizeof(int32_t), "the page writes eight integers an event");

}  // namespace grostan
