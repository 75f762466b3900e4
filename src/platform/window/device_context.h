// device_context.h: the window's drawing surface as the renderer sees it.
//
// The window layer fills one in; the renderer presents frames through it. A test can make one
// with its own swap function, or none.
#pragma once

struct DeviceContext {
    void* window = nullptr;                       // the platform's window, or null
    void (*swapBuffers)(void* window) = nullptr;  // shows the back buffer; null: nothing to show
};
