/*
 * Passes shader texts from waiting threads to the drawing thread and the answers back. Compile
 * queues a pointer to a request on its own stack and sleeps until done is set, by serve with a
 * result or by close with a refusal. One mutex guards the queue, the closed flag and the requests'
 * answers.
 */
#include "programs/preview/shader_compile_queue.h"

#include "lib/shader_compile/shader_compile.h"

namespace {
constexpr const char* kClosed = "the preview is ending";
}

ShaderCompile ShaderCompileQueue::Compile(const std::string& file, const std::string& text) {
    Request request{&file, &text, {}};
    std::unique_lock lock(mutex_);
    if (closed_) return ShaderCompile::notAvailable(kClosed);
    waiting_.push_back(&request);
    anyWaiting_ = true;
    served_.wait(lock, [&] { return request.done; });
    return std::move(request.result);
}

void ShaderCompileQueue::serve() {
    if (!anyWaiting_) return;
    std::unique_lock lock(mutex_);
    while (!waiting_.empty()) {
        Request* request = waiting_.front();
        waiting_.pop_front();
        // The requester waits for this answer, so its file and text stay valid meanwhile.
        lock.unlock();
        ShaderCompile result = CompileShaderOnCurrentContext(*request->file, *request->text);
        // Locked again before the answer is written: the requester checks done under this mutex,
        // and its request is gone once Compile returns.
        lock.lock();
        request->result = std::move(result);
        request->done = true;
        served_.notify_all();
    }
    anyWaiting_ = false;
}

void ShaderCompileQueue::close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    for (Request* request : waiting_) {
        request->result = ShaderCompile::notAvailable(kClosed);
        request->done = true;
    }
    waiting_.clear();
    anyWaiting_ = false;
    served_.notify_all();
}
