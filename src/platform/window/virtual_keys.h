// virtual_keys.h: SDL keys as the virtual-key codes that key messages carry.
//
//     uint32_t vk = VirtualKeyOf(event.key.keysym);  // SDLK_ESCAPE -> VK_ESCAPE (27), 'a' -> 65
//
// Letters are 65-90 and digits 48-57 whatever the case or Shift state; F1-F24 are 112-135; the
// arrows 37-40; left and right Shift, Ctrl and Alt share 16, 17 and 18. Letters and digits are
// taken from the key's symbol, so they follow the keyboard layout; a symbol outside the table
// falls back to the key's position. Keys with no code give 0 and send no message.
#pragma once

#include <SDL2/SDL_keyboard.h>
#include <cstdint>

inline constexpr uint32_t VK_SHIFT = 16;
inline constexpr uint32_t VK_CONTROL = 17;
inline constexpr uint32_t VK_MENU = 18;  // Alt
inline constexpr uint32_t VK_ESCAPE = 27;

uint32_t VirtualKeyOf(const SDL_Keysym& key);
