/*
 * Gathers from a demo's folder what a release needs, by one of two routes. With a demo.toml, the
 * demo file, the controllers' text and the player.ini text are made from that source; otherwise
 * data/demo.file is used and those three stay empty. Both routes end in readDemoFile, which takes
 * the texts, plug-in names and length from the finished demo file. Errors of the source and of the
 * demo file leave as std::runtime_error, so a caller has one type to catch.
 */
#include "programs/release/release_demo.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "demo_source/controller_tracks.h"
#include "demo_source/demo_input.h"
#include "demo_source/demo_source.h"
#include "demo_source/release_settings.h"
#include "model/demo_end.h"
#include "model/demo_reader.h"
#include "playback/window/player_ini.h"

namespace fs = std::filesystem;

namespace {

// Whole seconds since 1970, or 0 when the file cannot be examined.
int64_t modified(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_mtime) : 0;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads the demo file as the player reads it, for the plug-in names and the header.
void readDemoFile(const std::string& path, ReleaseDemo& demo, const DemoLinePlace& place) {
    DemoModel model;
    DemoReadHooks hooks;
    // Runs while ReadDemoFile is at work and copies each name it is given, in that order; a name
    // given twice is kept twice.
    hooks.pluginNamed = [&](std::string_view name) { demo.plugins.emplace_back(name); };
    hooks.place = place;
    ReadDemoFile(path, model, hooks);
    demo.title = model.HeaderText1;
    demo.note = model.HeaderText5;
    CompileDemo(model, path);
    // Without an end, lengthMs keeps its -1, which releaseInfoText words as a demo that plays
    // until it is ended.
    if (const std::optional<int32_t> end = DemoEndMs(model)) demo.lengthMs = *end;
}

}  // namespace

ReleaseDemo readReleaseDemo(const std::string& folder) {
    ReleaseDemo demo;
    demo.folder = folder;
    const std::string source = folder + "/demo.toml";
    const std::string file = folder + "/data/demo.file";
    try {
        // The source goes first: data/demo.file is looked for only when there is no demo.toml.
        if (fs::exists(source)) {
            // Built in memory as `vantor2-demo build` builds it; errors name the source's lines.
            const DemoInput input = OpenDemoInput(source);
            demo.fromSource = true;
            demo.demoFile = readBytes(input.path());
            if (!input.tracks().empty()) demo.controllers = WriteControllersText(input.tracks());
            DemoModel model;
            DemoReleaseSettings release;
            // This read is for the release settings alone; the model it fills is local to this
            // branch and not used again.
            ReadDemoSource(source, model, nullptr, nullptr, &release);
            if (release.present) {
                demo.playerIni = PlayerIniText(release);
                // The player's own reader has the last word on what player.ini may hold.
                const PlayerIniRead read = ParsePlayerIni(demo.playerIni, source + " [release], as player.ini");
                if (!read.errors.empty()) throw std::runtime_error(read.errors.front());
            }
            // Values are kept as written, and a key that is absent leaves its field empty, which
            // displayText reads as the player's default. Should a key come twice, the later value
            // stands.
            for (const ReleaseSetting& setting : release.settings) {
                if (setting.key == "display") demo.display = setting.value;
                if (setting.key == "aspect") demo.aspect = setting.value;
                if (setting.key == "vsync") demo.vsync = setting.value;
                if (setting.key == "choose") demo.choose = setting.value;
            }
            demo.time = modified(source);
            readDemoFile(input.path(), demo, input.places());
        } else if (fs::exists(file)) {
            demo.time = modified(file);
            readDemoFile(file, demo, {});
        } else {
            throw std::runtime_error(folder + ": expected demo.toml or data/demo.file, found neither");
        }
    } catch (const DemoSourceError& e) {
        throw std::runtime_error(e.what());
    } catch (const DemoFileError& e) {
        throw std::runtime_error(e.what());
    }
    // The convention for reproducible builds: when set, this number of seconds replaces the file's
    // time, so that two checkouts with different file times can give the same archives. Text that
    // does not begin with a number counts as 0.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) demo.time = std::strtoll(epoch, nullptr, 10);
    return demo;
}
