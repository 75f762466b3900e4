/*
 * Opens a headless OpenGL context on first use and compiles every shader on it; a failed open is
 * remembered and returned without retrying.
 */
#include "lib/headless_gl/headless_gl.h"
#include "lib/shader_compile/shader_compile.h"

// Defaulted here, where HeadlessGL is a complete type, as unique_ptr needs to delete it.
HeadlessShaderCompiler::HeadlessShaderCompiler() = default;
HeadlessShaderCompiler::~HeadlessShaderCompiler() = default;

ShaderCompile HeadlessShaderCompiler::operator()(const std::string& file, const std::string& text) {
    if (!gl_ && error_.empty()) {
        gl_ = std::make_unique<HeadlessGL>();
        // A compiler needs no picture: the smallest surface will do.
        error_ = gl_->open(16, 16);
        if (!error_.empty()) error_ = "no OpenGL context (" + error_ + ")";
    }
    if (!error_.empty()) return ShaderCompile::notAvailable(error_);
    return CompileShaderOnCurrentContext(file, text);
}
