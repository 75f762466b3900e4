// demo_time.h: the demo's two time conversions, shared by the player's scheduler and by every
// tool that reasons about a demo's blocks without playing it.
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
