// private_x_server.h: an X server of one test's own, so that what the test does there (a window
// manager, a window covering the whole screen) touches no other test.
//
//     PrivateXServer x(1024, 768);                    // Xvfb on a free display number
//     ASSERT_FALSE(x.name().empty());
//     ASSERT_TRUE(x.startWindowManager());            // openbox, once it manages the screen
//     PlayerProcess player({}, {{"DISPLAY", x.name()}});
//
// Both processes end with the object.
#pragma once

#include <sys/types.h>

#include <string>

class PrivateXServer {
public:
    // Waits up to `seconds` for the server to take connections; name() is empty when it did not.
    PrivateXServer(int width, int height, double seconds = 60);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const std::string& name() const { return name_; }  // ":N", for DISPLAY
    // Starts openbox and waits until it has taken the screen: it then names its check window in
    // _NET_SUPPORTING_WM_CHECK on the root window. A window mapped before that would not be
    // managed.
    bool startWindowManager(double seconds = 60);

private:
    pid_t server_ = -1;
    pid_t manager_ = -1;
    std::string name_;
};
