// grab-window [--pid PID] [--at MS] [--timeout S] OUTPUT.png
// Waits until the player's window (of process PID, when given) shows a demo time of at least MS
// in its title (default 0: as soon as it has one), then writes what the window shows as a PNG. Exit code 1 when no
// player window reached that time within the timeout (default 120 s).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <thread>

#include "lib/window_grab/window_grab.h"

int main(int argc, char** argv) {
    long at = 0, pid = 0;
    double timeout = 120;
    const char* output = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--at" && i + 1 < argc) at = std::atol(argv[++i]);
        else if (arg == "--pid" && i + 1 < argc) pid = std::atol(argv[++i]);
        else if (arg == "--timeout" && i + 1 < argc) timeout = std::atof(argv[++i]);
        else if (!output && !arg.starts_with("-")) output = argv[i];
        else {
            output = nullptr;  // anything else: show the usage
            break;
        }
    }
    if (!output) {
        std::fprintf(stderr, "usage: grab-window [--pid PID] [--at MS] [--timeout S] OUTPUT.png\n");
        return 2;
    }
    try {
        WindowGrab grab(pid);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
        while (std::chrono::steady_clock::now() < deadline) {
            auto title = grab.playerTitle();
            if (title && DemoTimeFromTitle(*title) >= at) {
                if (auto image = grab.grabPlayer()) {
                    WritePng(output, *image);
                    std::printf("grabbed '%s' into %s\n", title->c_str(), output);
                    return 0;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::fprintf(stderr, "grab-window: no player window reached demo time %ld\n", at);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "grab-window: %s\n", e.what());
    }
    return 1;
}
