/*
 * Keeps a controller set in step with the text of the tracks file. A change passes through in
 * order: writeTracks replaces the file, refresh compares its text with the last reading and hands
 * new text to the set, then reassign tells the loaded plug-ins.
 */
#include "programs/preview/controller_sync.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "demo_source/controller_tracks.h"
#include "plugins/plugins.h"

namespace {
bool readText(const char* path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}
}  // namespace

ControllerSync::ControllerSync() : set_(vantor2_controllers_create()) {
    vantor2_controllers_set_report(set_, [](void*, int, const char*) {}, nullptr);  // the plug-ins say it
    refresh();
}

ControllerSync::~ControllerSync() { vantor2_controllers_destroy(set_); }

bool ControllerSync::refresh() {
    std::string text;
    const bool exists = readText(kPath, text);
    // Existence is compared as well as text, since a missing file and an empty one both read as
    // "".
    if (exists == exists_ && text == text_) return false;
    text_ = std::move(text);
    exists_ = exists;
    vantor2_controllers_read_text(set_, text_.data(), text_.size(), kPath);
    return true;
}

bool ControllerSync::writeTracks(const std::vector<ControllerTrack>& tracks, std::string& problem) {
    const std::string text = WriteControllersText(tracks);
    std::string now;
    // False with no problem set means the file already holds this text; a caller tells it from a
    // failure by passing in an empty problem.
    if (readText(kPath, now) && now == text) return false;
    // A new file moved over the old one, so no plug-in reads it half written.
    const std::string temporary = std::string(kPath) + ".preview";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        // Flushing brings write errors out here, before the rename could put a partial file in
        // place.
        if (!file.flush()) {
            problem = temporary + ": cannot be written";
            return false;
        }
    }
    if (std::rename(temporary.c_str(), kPath) != 0) {
        problem = std::string(kPath) + ": cannot be written";
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void ControllerSync::reassign(TPlugins& registry) {
    for (int32_t i = 0; i < registry.ModuleCount(); ++i)
        if (!registry.retired(i)) registry.Modules()[static_cast<size_t>(i)]->SendController(kPath);
}
