// file_flags.h: the flags for open() that every reader and writer of demo files uses.
//
// Files are read and written byte for byte (on Windows the C library would otherwise turn CR LF
// into LF and stop at 0x1A) and are never handed on to a program started meanwhile.
#pragma once

#include <fcntl.h>

#ifdef _WIN32
inline constexpr int kFileBinaryNoInherit = O_BINARY | O_NOINHERIT;
#else
inline constexpr int kFileBinaryNoInherit = O_CLOEXEC;
#endif
