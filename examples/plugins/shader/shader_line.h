// shader_line.h: what a script line asks the shader plug-in to draw.
//
//     ShaderLine line;
//     if (!ParseShaderLine("data/sky.frag 0.5,1 blend,0,2", line)) return;  // draw nothing
//     // line.file "data/sky.frag", line.params {0.5, 1, 0, ...}, line.blend true
//
// The text is what ExecuteDLL receives: the file name up to the first blank or comma, then the
// parameters, then ",scene,layer". Parameters are separated by commas or blanks; each is a
// finite number, a controller track's name after "@" ("@glow", whose value at the demo time the
// plug-in puts in its place), or the word "blend". The first kMaxParams numbers and tracks are
// kept, later ones are read and ignored; missing ones are 0. Anything else, an empty field
// between commas included, makes the line unreadable.
#pragma once

#include <string>

// The plug-in's file, which demos name it by; the inspector reads the lines of a plug-in of
// this name as shader lines.
constexpr const char* kShaderPluginFile = "shader.so";

constexpr int kMaxParams = 8;

struct ShaderLine {
    std::string file;
    float params[kMaxParams] = {};
    std::string tracks[kMaxParams];  // the track of each parameter given as "@name", else empty
    int paramCount = 0;  // numbers and tracks given, at most kMaxParams
    bool blend = false;
    long scene = 0, layer = 0;
};

bool ParseShaderLine(const char* text, ShaderLine& out);
