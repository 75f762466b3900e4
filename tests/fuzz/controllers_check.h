/* controllers_check.h: the controller tracks' library (sdk/vantor2_controllers.h) fed a file's
   text, and what must hold whatever the text holds.

       const char *broken = vantor2_check_controllers(bytes, size);   // NULL when every check held

   The text is read, every track is evaluated at every key, between keys and at the extremes
   (the ends of a demo's time, infinities, NaN), forwards and then backwards; the text is read
   again and every handle must give the same values; an empty text then leaves every handle at
   0. The checks: each problem is reported once, on one line that starts with the file's name and
   its line inside the text; what reads is a list of well-formed tracks (a name, keys in
   increasing time with finite values); a value is the key's own at each key, lies between the
   two keys around it, and does not depend on the order of the evaluations. The first word of the
   text, read as a key's time, reads back from its milliseconds. Crashes, leaks and undefined
   behaviour are for the sanitizers to find. Written in C99, compiled as a plug-in compiles the
   library. */
#ifndef VANTOR2_CONTROLLERS_CHECK_H
#define VANTOR2_CONTROLLERS_CHECK_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

const char *vantor2_check_controllers(const uint8_t *data, size_t size);

#ifdef __cplusplus
}
#endif

#endif
