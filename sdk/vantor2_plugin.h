/* SPDX-License-Identifier: MIT */
/* vantor2_plugin.h: the whole interface between the player and a plug-in.

   A plug-in is a shared library that exports up to six functions, each taking one
   NUL-terminated text. The player looks each one up by its exact name and never calls one
   the library lacks. Define them with VANTOR2_EXPORT:

       #include <vantor2/vantor2_plugin.h>
       VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) { ... }

   The text belongs to the player and is valid only during the call. A plug-in may write into
   it (tokenising in place is fine); what later calls receive does not change because of that.
   Every call comes from the thread that owns the window, with the player's OpenGL context
   current. The guide (GUIDE.md, installed under share/doc/vantor2/) says what each function
   receives and when.

   A plug-in may also say what its script lines take and which controller tracks it reads, so
   that the inspector and the preview can check a demo's lines against it. The player never
   asks; the tools do (through a seventh export, DescribeDLL). The grammar is in plugins.md:

       VANTOR2_DESCRIBE("args: y:number, size:number[1..32], message:text\n"
                        "tracks: glow\n") */
#ifndef VANTOR2_PLUGIN_H
#define VANTOR2_PLUGIN_H

#include <stddef.h>

/* On 32-bit Windows the player calls with the stdcall convention and looks the names up
   undecorated ("ExecuteDLL", not "_ExecuteDLL@4"); vantor_add_plugin() in vantor2_plugin.cmake
   links accordingly. Elsewhere stdcall does not exist and the calls are plain C calls. */
#if defined(_WIN32)
#  define VANTOR2_CALL __stdcall
#  define VANTOR2_VISIBLE __declspec(dllexport)
#else
#  define VANTOR2_CALL
#  define VANTOR2_VISIBLE __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#  define VANTOR2_EXPORT extern "C" VANTOR2_VISIBLE
#else
#  define VANTOR2_EXPORT VANTOR2_VISIBLE
#endif

/* The form of every export. */
typedef void (VANTOR2_CALL *Vantor2Entry)(const char *text);
/* The form of DescribeDLL: takes nothing, returns a constant UTF-8 text the plug-in owns. */
typedef const char *(VANTOR2_CALL *Vantor2Describe)(void);

/* The programs that run plug-ins (the player, the preview, the capture) export one function of
   their own, which a plug-in may look up in the program by this name (dlsym of dlopen(NULL), or
   GetProcAddress(GetModuleHandle(NULL), ...)) to say which script line a message of its own is
   about: during an ExecuteDLL call it writes the place of the line being run ("data/demo.file:27",
   or the demo source's "demo.toml:40") into `out`, NUL-terminated and cut to `size` bytes, and
   returns 1; otherwise, or when the place is unknown, 0. A program without it (a test that
   loads the plug-in itself) names no place. The controller library's reports use it. */
typedef int (*Vantor2LinePlace)(char *out, size_t size);
#define VANTOR2_LINE_PLACE "vantor2_line_place"

/* Defines DescribeDLL returning `text`, a string literal. Once per plug-in, at file scope. */
#define VANTOR2_DESCRIBE(text) \
    VANTOR2_EXPORT const char *VANTOR2_CALL DescribeDLL(void) { return text; }

#ifdef __cplusplus
extern "C" {
#endif

/* Once, right after the library is loaded: an empty text. */
VANTOR2_VISIBLE void VANTOR2_CALL InitDLL(const char *text);
/* Once, right after InitDLL: the path "data/controllers.txt". */
VANTOR2_VISIBLE void VANTOR2_CALL AssignController(const char *text);
/* Every frame, once per scene: the demo time in milliseconds, e.g. "1234". */
VANTOR2_VISIBLE void VANTOR2_CALL setTimeDLL(const char *text);
/* Every frame, per scene with an active time block: start, end, time in ms, e.g. "0,5000,1234". */
VANTOR2_VISIBLE void VANTOR2_CALL getBlockInfo(const char *text);
/* Per script line addressed to this plug-in: its arguments, scene and layer, e.g. "1,2,0,0". */
VANTOR2_VISIBLE void VANTOR2_CALL ExecuteDLL(const char *text);
/* Looked up but never called by the player. */
VANTOR2_VISIBLE void VANTOR2_CALL FreeDLL(const char *text);
/* Optional, never called by the player: what the script lines take (VANTOR2_DESCRIBE). */
VANTOR2_VISIBLE const char *VANTOR2_CALL DescribeDLL(void);

#ifdef __cplusplus
}
#endif

#endif
