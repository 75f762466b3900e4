// background_priority.h: the writing threads' lower priority.
//
//     LowerThisThreadsPriority();  // this thread, and every thread it starts from then on
//
// Mesa's renderer spreads each frame over a thread per core and the capture waits for the last
// of them; encoder and compressor threads that preempt one delay the whole frame. At a lower
// priority they take the cores the renderer leaves idle, and the bounded frame queue still
// makes the renderer wait for them when they fall behind, so nothing starves.
#pragma once

void LowerThisThreadsPriority();
