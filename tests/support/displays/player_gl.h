// player_gl.h: an OpenGL context in the state the player hands to plug-ins, for drawing tests.
//
//     PlayerGl gl;                    // hidden 800x600 window; fails the test when none opens
//     gl.beginScene();                // clear, identity model-view, push: as before a scene runs
//     execute("1,0,0,0,0,1,0,0");     // the plug-in draws
//     gl.endScene();
//     Picture frame = gl.readFrame();
//     EXPECT_EQ(frame.at(400, 10), (Rgb{255, 0, 0}));
//
// The state matches what the player sets up: viewport 800x600, a 45 degree perspective from 1 to
// 1800, model-view matrix current, depth test on with GL_LESS, smooth shading, and the grey clear
// colour the loading screen leaves behind.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // row 0 is the top row
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int countDifferentFrom(Rgb background) const;  // pixels of another colour
};

// Everything a plug-in should leave as it found it.
struct GlState {
    std::vector<int> enabled;  // one entry per capability checked
    int matrixMode = 0, modelviewDepth = 0, projectionDepth = 0, attribDepth = 0;
    std::array<float, 16> modelview{}, projection{};
    std::array<float, 4> color{};
    int depthMask = 0, blendSrc = 0, blendDst = 0, depthFunc = 0;
    float pointSize = 0;
    int error = 0;  // glGetError
    bool operator==(const GlState&) const = default;
};
std::ostream& operator<<(std::ostream& out, const GlState& s);

class PlayerGl {
public:
    PlayerGl();
    ~PlayerGl();
    PlayerGl(const PlayerGl&) = delete;
    PlayerGl& operator=(const PlayerGl&) = delete;

    static constexpr Rgb kClearGrey{128, 128, 128};

    void beginScene();
    void endScene();
    Picture readFrame() const;  // the back buffer, where the frame being drawn is
    GlState state() const;

private:
    void* window_ = nullptr;
    void* context_ = nullptr;
};
