/*
 * Deletes a video's single part file by name, or scans a frame folder for matching ones; file
 * system errors are swallowed, so a failed removal goes unreported.
 */
#include "programs/capture/stale_parts.h"

#include <filesystem>
#include <regex>
#include <system_error>

namespace fs = std::filesystem;

void RemoveStaleParts(const CaptureOptions& options) {
    std::error_code ignored;
    if (options.kind == CaptureOptions::Kind::Video) {
        fs::remove(options.output + ".part", ignored);
        return;
    }
    if (options.kind != CaptureOptions::Kind::Frames || !fs::is_directory(options.output, ignored)) return;
    // Six digits or more: frame numbers are padded to six but grow past 999999.
    static const std::regex ours(R"((frame-\d{6,}\.png|audio\.wav)\.part)");
    for (fs::directory_iterator it(options.output, ignored), end; !ignored && it != end; it.increment(ignored))
        if (std::regex_match(it->path().filename().string(), ours) && it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
}
