// shader_compile.h: the shader plug-in as the checks behind the inspector's report see it: its
// lines read as it reads them, and a shader file's text compiled and linked as it does it (its
// header, its main, the driver's log turned to the author's lines).
//
//     InspectOptions options;
//     HeadlessShaderCompiler compiler;                       // a program with no window of its own
//     options.lineChecks = {ShaderLineCheck(std::ref(compiler))};
//     ... or, on a thread whose OpenGL context is current:
//     ShaderCompile result = CompileShaderOnCurrentContext("data/sky.frag", text);
//
// Nothing is drawn and no state a plug-in sees is changed: the shaders and the program are made
// and deleted again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/demo_report.h"

class HeadlessGL;

// What a shader compiler made of one shader file's text, as the shader plug-in compiles it.
struct ShaderCompile {
    std::string unavailable;       // not empty: nothing could compile it (why; no OpenGL context, say)
    bool compiles = false;         // compiled and linked
    // Otherwise what the plug-in would write: "data/sky.frag: does not compile:", then each of
    // the compiler's complaints at the author's own lines ("data/sky.frag:12:5: error: ...").
    std::vector<std::string> messages;

    static ShaderCompile notAvailable(std::string why) {
        ShaderCompile result;
        result.unavailable = std::move(why);
        return result;
    }
};

using ShaderCompiler = std::function<ShaderCompile(const std::string& file, const std::string& text)>;

// The shader plug-in's lines (of a plug-in whose file is shader.so), for InspectOptions::lineChecks:
// each line as the plug-in reads it, its shader file, the images the file names, and the shader
// compiled by `compiler`, each file once, its problems at the first line that names it. Without
// a compiler, or from the first time it says it cannot compile, a note says so once and the
// files and images are still checked.
PluginLineCheck ShaderLineCheck(ShaderCompiler compiler);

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
