// player_process.h: runs a program of ours (the player, the preview, an installed player) for
// end-to-end tests, waits for its exit, and looks at its window.
//
//     TempWorkDir dir;
//     DemoText().scene("Intro", 0, 100000, {"cube frame"}).write();   // demo_text.h
//     PlayerProcess player(PLAYER_PATH, {"-w"});            // SDL_AUDIODRIVER=dummy
//     ASSERT_TRUE(player.waitForWindow());
//     ASSERT_TRUE(player.waitForDemoTime(500));             // the title shows "Time: 500" or later
//     player.signal(SIGTERM);
//     EXPECT_EQ(player.waitExit(), 0);                      // -1: still running at the bound
//
// The program runs in the current working directory; its standard output and error go to files
// there. A program that Wine runs detached (a 32-bit Windows one, whose own process is not the
// launcher started here but a child of process 1) is named by its file name:
//
//     PlayerProcess player(WINE_RUN_PATH, {"vantor2-player.exe", "-w"}, {}, "vantor2-player.exe");
//
// Its process is then the one of that name that carries this object's tag (every process the
// launcher starts inherits it, tagged_processes.h), its window the one of that class (Wine's
// class for a program's windows is its file name) whose process carries the tag. Signals go to
// that process, and a player still running at the end is ended with every tagged process. The
// exit code is the launcher's, which waits for the program and hands on its code.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/displays/gl_test_window.h"
#include "tests/support/processes/spawn_program.h"

class PlayerProcess {
public:
    // `environment`: variables to set (a value) or to remove (nullopt) for the program.
    PlayerProcess(const std::string& program, const std::vector<std::string>& arguments,
                  const EnvironmentChanges& environment = {}, const std::string& detachedProgram = {});
    ~PlayerProcess();  // kills a player still running
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The program's own process: pid(), or for a detached program the tagged process of its name;
    // -1 when none is found (yet).
    pid_t programPid() const;
    void signal(int number) const;  // to programPid()
    // The exit code, or -1 when it is still running after `seconds` (it is then killed), or
    // 128 + the signal when a signal ended it.
    int waitExit(double seconds = 60);
    bool hasExited();  // without waiting; waitExit then gives its code at once
    std::string standardError() const;
    std::string standardOutput() const;
    // Once it has exited: the most memory it ever had resident, in KiB (for a detached program,
    // its launcher's).
    long peakMemoryKiB() const { return peakMemoryKiB_; }
    // Whether it turns SIGTERM into a close request yet (SDL catches it from its start on);
    // before that, the signal would simply kill it.
    bool catchesTermination() const;

    // Its mapped top-level window on its X display (DISPLAY as it was given), or its child's (the
    // preview draws in a child process), within `seconds`; found anew on each call.
    bool waitForWindow(double seconds = 60);
    unsigned long window() const { return window_; }
    std::string title() const;
    // Its window (waitForWindow) showing a demo time of at least `ms` in its title
    // ("... Time: 5120"), within `seconds`.
    bool waitForDemoTime(long ms, double seconds = 60);
    void requestClose() const;                       // what a window manager's close button sends
    Image captureScreen(int width, int height) const;  // from the root window, top left

    // A mapped top-level window captioned "Error" on the X display, or 0. SDL shows its message
    // box from a process of its own, so the window says nothing of which player it belongs to.
    static unsigned long errorBox();
    // The same on the program's own X display (DISPLAY as it was given), for any caption.
    unsigned long boxCaptioned(const std::string& caption) const;
    // Ends the X client that owns `window`: a box that a failing test left behind.
    static void killClientOf(unsigned long window);

private:
    std::string display_;  // empty: the test's own
    pid_t pid_ = -1;
    bool exited_ = false;
    int exitCode_ = -1;
    long peakMemoryKiB_ = 0;
    unsigned long window_ = 0;
    std::string detached_;  // the detached program's file name; empty: the process started here
    std::string tag_;

    void endEveryTaggedProcess();
};

// Polls `done` every 10 ms for up to `seconds`: a bound for what never happens, not a time
// anything is expected to take.
bool waitUntil(const std::function<bool()>& done, double seconds = 60);
// Runs a command line with the shell and returns its exit status.
int runCommand(const std::string& command);
