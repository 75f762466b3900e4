// window_messages.h: the messages the window layer delivers to the window procedure.
//
//     WindowMessage message;
//     if (PeekWindowMessage(message) && message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) ...
//
// Numbers and meanings follow the classic desktop window messages, because the player's window
// procedure is written against them: a size message packs the client width in the low 16 bits of
// lParam and the height in the next 16; key messages carry a virtual-key code in wParam; a timer
// message carries the timer's identifier in wParam; the quit request carries its exit code.
#pragma once

#include <cstdint>

struct GLWindow;
using WindowHandle = GLWindow*;

struct WindowMessage {
    WindowHandle window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Message numbers.
inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;  // a key pressed while Alt is held
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_TIMER = 0x0113;

// lParam of a size message.
constexpr intptr_t MakeSizeParam(int width, int height) {
    return static_cast<intptr_t>((static_cast<uint32_t>(height) & 0xFFFF) << 16 |
                                 (static_cast<uint32_t>(width) & 0xFFFF));
}
constexpr int SizeParamWidth(intptr_t lParam) { return static_cast<int>(lParam & 0xFFFF); }
constexpr int SizeParamHeight(intptr_t lParam) { return static_cast<int>((lParam >> 16) & 0xFFFF); }
