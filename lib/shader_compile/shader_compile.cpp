#include "lib/shader_compile/shader_compile.h"

#include "examples/plugins/shader/gl_functions.h"
#include "examples/plugins/shader/shader_program.h"
#include "examples/plugins/shader/shader_source.h"

ShaderCompile CompileShaderOnCurrentContext(const std::string& file, const std::string& text) {
    ShaderCompile result;
    std::string why;
    const GlFunctions* gl = GlFunctionsLoad(&why);
    if (!gl) {
        result.unavailable = why;
        return result;
    }
    const GLuint program = LinkShaderProgram(*gl, AssembleShader(text, gl->glslVersion), file, result.messages);
    result.compiles = program != 0;
    if (program) gl->DeleteProgram(program);
    return result;
}
