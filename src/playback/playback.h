// playback.h: the demo clock and the per-frame scene scheduler.
//
// They are methods of TDemo (playback/demo.h): Prepare compiles every effect and runs every scene
// once; Start starts the clock; each PlayFrame reads the clock for every scene, broadcasts the
// time, finds the scene's active block and, when there is one, broadcasts the block and runs
// the scene's compiled lines. This header holds the two time conversions they use.
//
//     HundredthsFromMilliseconds(995)  -> 100   (ties go to the even neighbour: 1005 -> 100)
//     BlockBoundToMilliseconds(250)    -> 2500  (saturated at the 32-bit limits)
#pragma once

#include <cstdint>

// Milliseconds to hundredths of a second, to the nearest, ties to the even neighbour.
int32_t HundredthsFromMilliseconds(int32_t milliseconds);
// A block bound in hundredths to the milliseconds sent to plug-ins. Bounds whose product leaves
// the 32-bit range are sent as the nearest 32-bit value, which a plug-in parsing 32-bit
// integers can still read.
int32_t BlockBoundToMilliseconds(int32_t hundredths);
