/*
 * Composes the progress text from counts and elapsed time alone, and prints it over the previous
 * one. The count is recorded even when a redraw is skipped, so finishing shows the last state.
 */
#include "programs/capture/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

ProgressBar::ProgressBar(int64_t total, bool shown)
    : total_(std::max<int64_t>(total, 1)), shown_(shown), start_(Clock::now()), lastDraw_(start_) {}

std::string ProgressBar::line(int64_t done, int64_t total, double seconds, const std::string& note) {
    constexpr int kWidth = 30;
    // Rounds down: 120 of 2760 gives 3600 / 2760 = 1 mark.
    const int filled = static_cast<int>(done * kWidth / std::max<int64_t>(total, 1));
    std::string line = "[" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "]";
    const double fps = seconds > 0 ? done / seconds : 0;
    char text[96];
    std::snprintf(text, sizeof text, " %lld/%lld frames  %.1f fps", static_cast<long long>(done),
                  static_cast<long long>(total), fps);
    line += text;
    // Without a rate there is nothing to divide by, so no estimate is shown. With one, 2640 frames
    // at 58.1 fps give 45 s, "0:45".
    if (fps > 0) {
        const long left = std::lround((total - done) / fps);
        std::snprintf(text, sizeof text, "  %ld:%02ld left", left / 60, left % 60);
        line += text;
    }
    if (!note.empty()) line += "  " + note;
    return line;
}

void ProgressBar::draw() {
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    // The escape clears what a longer earlier line left behind.
    std::printf("\r%s\x1b[K", line(done_, total_, seconds, note_).c_str());
    std::fflush(stdout);
}

void ProgressBar::update(int64_t done) {
    done_ = done;
    if (!shown_) return;
    const auto now = Clock::now();
    if (now - lastDraw_ < std::chrono::milliseconds(100)) return;
    lastDraw_ = now;
    draw();
}

void ProgressBar::finish() {
    if (!shown_) return;
    draw();
    std::printf("\n");
    std::fflush(stdout);
}
