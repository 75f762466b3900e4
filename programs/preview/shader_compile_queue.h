// shader_compile_queue.h: shaders that the preview's inspection thread wants compiled, compiled
// on the thread that draws, whose OpenGL context is the one the shader plug-in compiles them on.
//
//     ShaderCompileQueue queue;
//     options.lineChecks = {ShaderLineCheck([&queue](auto& file, auto& text) { return queue.Compile(file, text); })};
//     ... the drawing thread, every frame:  queue.serve();
//     ... before waiting for the inspection thread:  queue.close();
//
// Compile waits until the drawing thread has served it; once the queue is closed it answers at
// once that nothing compiles there, so no thread waits for a loop that has ended.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

#include "lib/shader_compile/shader_compile.h"

class ShaderCompileQueue {
public:
    // Any thread but the drawing one.
    ShaderCompile Compile(const std::string& file, const std::string& text);
    // The drawing thread, its context current: compiles what waits. Reads one atomic flag when
    // nothing does.
    void serve();
    void close();
    bool anyWaiting() const { return anyWaiting_; }

private:
    struct Request {
        const std::string* file;
        const std::string* text;
        ShaderCompile result;
        bool done = false;
    };
    std::mutex mutex_;
    std::condition_variable served_;
    std::deque<Request*> waiting_;
    std::atomic<bool> anyWaiting_{false};
    bool closed_ = false;
};
