#include "shader_cache.h"

#include <cstdio>

#include "shader_file.h"

const ShaderProgram* ShaderCache::get(const GlFunctions& gl, const std::string& path) {
    for (int id : watch_.changes()) {
        auto owner = watchOwners_.find(id);
        if (owner == watchOwners_.end()) continue;
        auto entry = entries_.find(owner->second);
        if (entry != entries_.end()) entry->second.stale = true;
    }
    Entry& e = entries_[path];
    if (e.stale) build(gl, path, e);
    // Map elements keep their address when the table grows, and a rebuild overwrites the program
    // in place, so this pointer keeps naming the path's current program.
    return &e.program;
}

void ShaderCache::build(const GlFunctions& gl, const std::string& path, Entry& e) {
    for (int id : e.watches) {
        watch_.remove(id);
        watchOwners_.erase(id);
    }
    e.watches.clear();

    // Watching starts before reading, so a change made while the file is read is not missed.
    const int own = watch_.add(FindNamedFile(SplitShaderName(path).file).path);
    e.watches.push_back(own);
    watchOwners_[own] = path;
    std::vector<std::string> messages;
    ShaderProgram fresh = BuildShaderProgram(gl, path, messages);
    // The files it names, also when they do not read yet, so that making or mending one rebuilds.
    std::vector<std::string> watched = fresh.sourceFiles;
    if (!fresh.program && e.program.program) {
        // A file that stops compiling while it is worked on: the last good build draws on, so the
        // scene keeps its picture while the author reads the message.
        messages.push_back(path + ": the last build that compiled draws on until this file compiles");
    } else {
        DeleteShaderProgram(gl, e.program);
        e.program = std::move(fresh);
    }
    watched.insert(watched.end(), e.program.channelFiles.begin(), e.program.channelFiles.end());
    watched.insert(watched.end(), e.program.sourceFiles.begin(), e.program.sourceFiles.end());
    for (const std::string& image : watched) {
        const int id = watch_.add(FindNamedFile(image).path);
        e.watches.push_back(id);
        watchOwners_[id] = path;
    }
    e.stale = false;
    for (const std::string& m : messages) std::fprintf(stderr, "shader.so: %s\n", m.c_str());
    std::fflush(stderr);
}
