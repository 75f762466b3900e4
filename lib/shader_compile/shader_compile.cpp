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
    // Its includes and common part as the plug-in reads them; one that does not read is the
    // problem, as it is the plug-in's.
    const ShaderText parts = ReadShaderText(file, text);
    if (!parts.error.empty()) {
        result.messages = {parts.error};
        return result;
    }
    const GLuint program = LinkShaderProgram(*gl, AssembleShader(parts, gl->glslVersion), file, result.messages);
    result.compiles = program != 0;
    if (program) gl->DeleteProgram(program);
    return result;
}
