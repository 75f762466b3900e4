// shader_mistakes.h: a demo holding the four mistakes an author meets first with shaders, written
// into the working directory, with what the inspector reports for each and where.
//
//     const ShaderMistakes demo = WriteShaderMistakes();   // data/demo.file, data/*.frag, shader.so
//     for (const ShaderMistakes::Expected& e : demo.expected) ... e.where, e.messageHas ...
//
// A shader that does not compile (the compiler names its line 2), a shader file that does not
// exist, a shader whose iChannel0 image does not exist, and a block inside an earlier block of
// its scene. The shader plug-in is the recording test plug-in under the name shader.so, since
// the checks go by the name.
#pragma once

#include <string>
#include <vector>

#include "demo_text.h"

struct ShaderMistakes {
    DemoText demo;  // as written to data/demo.file
    struct Expected {
        std::string where;       // "data/demo.file:27"
        std::string messageHas;
    };
    std::vector<Expected> expected;  // in the order the inspector lists them
};

ShaderMistakes WriteShaderMistakes();
