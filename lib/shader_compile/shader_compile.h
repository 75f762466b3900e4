// shader_compile.h: a shader file's text compiled and linked as the shader plug-in does it
// (its header, its main, the driver's log turned to the author's lines), for the checks behind
// the inspector's report.
//
//     InspectOptions options;
//     HeadlessShaderCompiler compiler;                       // a program with no window of its own
//     options.compileShader = std::ref(compiler);
//     ... or, on a thread whose OpenGL context is current:
//     ShaderCompile result = CompileShaderOnCurrentContext("data/sky.frag", text);
//
// Nothing is drawn and no state a plug-in sees is changed: the shaders and the program are made
// and deleted again.
#pragma once

#include <memory>
#include <string>

#include "diagnostics/demo_report.h"

class HeadlessGL;

ShaderCompile CompileShaderOnCurrentContext(const std::string& file, const std::string& text);

// Compiles on a headless context (headless_gl.h) made on the first call and kept; where none can
// be made, every call says why in ShaderCompile::unavailable. Calls come from one thread.
class HeadlessShaderCompiler {
public:
    HeadlessShaderCompiler();
    ~HeadlessShaderCompiler();
    HeadlessShaderCompiler(const HeadlessShaderCompiler&) = delete;
    HeadlessShaderCompiler& operator=(const HeadlessShaderCompiler&) = delete;

    ShaderCompile operator()(const std::string& file, const std::string& text);

private:
    std::unique_ptr<HeadlessGL> gl_;
    std::string error_;  // why no context could be made
};
