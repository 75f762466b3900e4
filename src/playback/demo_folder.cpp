/*
 * Tries the candidate folders in order until one holds the demo file, and words the list of
 * folders tried as the tail of an error message.
 */
#include "playback/demo_folder.h"

#include <algorithm>
#include <system_error>

DemoFolder FindDemoFolder(const std::string& demoFile, const std::vector<std::filesystem::path>& candidates) {
    DemoFolder where;
    for (const std::filesystem::path& folder : candidates) {
        if (folder.empty()) continue;
        // The same folder written twice (a link, a trailing separator) is looked in once.
        const bool seen = std::any_of(where.searched.begin(), where.searched.end(), [&](const auto& other) {
            // For a folder that does not exist equivalent gives false instead of throwing, so the
            // plain comparison is what catches a missing folder listed twice.
            std::error_code unknown;
            return other == folder || std::filesystem::equivalent(other, folder, unknown);
        });
        if (seen) continue;
        where.searched.push_back(folder);
        std::error_code unknown;
        if (std::filesystem::exists(folder / demoFile, unknown)) {
            where.folder = folder;
            break;
        }
    }
    return where;
}

std::string LookedInNote(const std::vector<std::filesystem::path>& searched) {
    if (searched.empty()) return "";
    std::string note = " (looked in ";
    for (size_t i = 0; i < searched.size(); ++i) {
        // With three folders, i = 1 puts a comma before the second and i = 2, the last, puts " and
        // ".
        if (i > 0) note += i + 1 == searched.size() ? " and " : ", ";
        note += searched[i].string();
    }
    return note + ")";
}
