// shader_cache.h: every shader file the demo names, built once and rebuilt when it changes.
//
//     ShaderCache cache;
//     const ShaderProgram* p = cache.get(*gl, "data/sky.frag");
//     if (p && p->program) DrawShader(*gl, *p, inputs);
//
// A file is read and compiled on its first use. When it (or an image it names) changes on disk,
// the next get() builds it again. What went wrong while building (an unreadable file, the
// compiler's complaints, a missing image) is written to standard error once per build, one line
// each, starting with "shader.so: ". A file that failed stays failed, and quiet, until it changes;
// one that compiled before and stops compiling keeps drawing its last good build meanwhile.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "file_watch.h"
#include "gl_functions.h"
#include "shader_program.h"

class ShaderCache {
public:
    const ShaderProgram* get(const GlFunctions& gl, const std::string& path);

private:
    struct Entry {
        ShaderProgram program;
        std::vector<int> watches;  // the file's and its images'
        bool stale = true;
    };
    void build(const GlFunctions& gl, const std::string& path, Entry& e);

    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<int, std::string> watchOwners_;  // watch id -> the entry's path
    FileWatch watch_;
};
