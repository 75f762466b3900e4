// playback.h: the demo clock and the per-frame scene scheduler are methods of TDemo
// (playback/demo.h); the time conversions they use are the model's (model/demo_time.h).
#pragma once

#include "model/demo_time.h"
