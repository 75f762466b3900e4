// playback.h: the demo clock and the per-frame scene scheduler.
//
// They are methods of TDemo (playback/demo.h): Prepare compiles every effect and runs every scene
// once; Start starts the clock; each PlayFrame reads the clock for every scene, broadcasts the
// time, finds the scene's active block and, when there is one, broadcasts the block and runs
// the scene's compiled lines. The time conversions they use are the model's (model/demo_time.h).
#pragma once

#include "model/demo_time.h"
