// The Windows build makes no headless OpenGL context yet (the capture's, on SDL's offscreen
// driver, is Linux-only): every shader check says so once, and the rest is still checked.
#include "shader_compile.h"

class HeadlessGL {};

HeadlessShaderCompiler::HeadlessShaderCompiler() = default;
HeadlessShaderCompiler::~HeadlessShaderCompiler() = default;

ShaderCompile HeadlessShaderCompiler::operator()(const std::string&, const std::string&) {
    return ShaderCompile::Unavailable("no OpenGL context (the Windows build compiles no shaders headless)");
}
