/*
 * Turns an SDL key into a virtual-key code in three stages: ranges of symbols computed by offset,
 * then a linear search of the table, then the key's physical position. The first match wins, and 0
 * makes enqueueKey drop the event. No state is kept between calls.
 */
#include "platform/window/virtual_keys.h"

namespace {

struct KeyCode {
    SDL_Keycode sdl;
    uint32_t vk;
};

// Holds symbols that the range tests in VirtualKeyOf don't catch. Several may share one code, as
// Return and keypad Enter both give 13, so a code can't be mapped back to a single key.
constexpr KeyCode kKeys[] = {
    {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9}, {SDLK_CLEAR, 12}, {SDLK_RETURN, 13},
    {SDLK_LSHIFT, VK_SHIFT}, {SDLK_RSHIFT, VK_SHIFT}, {SDLK_LCTRL, VK_CONTROL}, {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU}, {SDLK_RALT, VK_MENU}, {SDLK_PAUSE, 19}, {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_SPACE, 32}, {SDLK_PAGEUP, 33}, {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35}, {SDLK_HOME, 36}, {SDLK_LEFT, 37}, {SDLK_UP, 38}, {SDLK_RIGHT, 39}, {SDLK_DOWN, 40},
    {SDLK_SELECT, 41}, {SDLK_EXECUTE, 43}, {SDLK_PRINTSCREEN, 44}, {SDLK_INSERT, 45}, {SDLK_DELETE, 46},
    {SDLK_HELP, 47}, {SDLK_LGUI, 91}, {SDLK_RGUI, 92}, {SDLK_APPLICATION, 93}, {SDLK_SLEEP, 95},
    {SDLK_KP_0, 96}, {SDLK_KP_1, 97}, {SDLK_KP_2, 98}, {SDLK_KP_3, 99}, {SDLK_KP_4, 100},
    {SDLK_KP_5, 101}, {SDLK_KP_6, 102}, {SDLK_KP_7, 103}, {SDLK_KP_8, 104}, {SDLK_KP_9, 105},
    {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107}, {SDLK_KP_MINUS, 109}, {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111}, {SDLK_KP_ENTER, 13},
    {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
    {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187}, {SDLK_COMMA, 188}, {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190}, {SDLK_SLASH, 191}, {SDLK_BACKQUOTE, 192}, {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
};

}  // namespace

uint32_t VirtualKeyOf(const SDL_Keysym& key) {
    const SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<uint32_t>('A' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<uint32_t>('0' + (sym - SDLK_0));
    // SDL numbers F1-F12 and F13-F24 as two separate runs, so each has its own base: F12 gives 112
    // + 11 = 123 and F13 continues at 124.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return 112 + static_cast<uint32_t>(sym - SDLK_F1);
    if (sym >= SDLK_F13 && sym <= SDLK_F24) return 124 + static_cast<uint32_t>(sym - SDLK_F13);
    for (const KeyCode& k : kKeys) {
        if (k.sdl == sym) return k.vk;
    }
    // A layout whose key makes a symbol we do not know (an accented letter, say): the position.
    const SDL_Scancode pos = key.scancode;
    if (pos >= SDL_SCANCODE_A && pos <= SDL_SCANCODE_Z) return static_cast<uint32_t>('A' + (pos - SDL_SCANCODE_A));
    // SDL's scancodes put 0 after 9, so 0 needs its own test below; the position of 3 gives 49 + 2
    // = 51.
    if (pos >= SDL_SCANCODE_1 && pos <= SDL_SCANCODE_9) return static_cast<uint32_t>('1' + (pos - SDL_SCANCODE_1));
    if (pos == SDL_SCANCODE_0) return '0';
    return 0;
}
