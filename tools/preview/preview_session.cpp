/*
 * Drives the interactive preview of a running demo: keys and seeks move the clock and the sound
 * together, and changed files are taken up while the demo plays. BeforeFrame is the per-frame
 * step; it serves shader compiles, passes file changes to Changed, places newly loaded music and
 * applies the loop. Changed sorts a path into controller data, the demo, a plug-in or a shader,
 * and reloads or marks the problem list stale. Problems is the polling end: it collects a finished
 * background inspection and starts the next if one is due. The inspection blocks on compiles that
 * BeforeFrame serves, so both have to be called repeatedly for problems to appear.
 */
#include "preview_session.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "read_demo.h"
#include "controller_sync.h"
#include "demo_source/controller_tracks.h"
#include "demo_source/demo_input.h"
#include "folder_watch.h"
#include "platform/audio/music_probe.h"
#include "platform/module_loader.h"
#include "playback/demo.h"
#include "model/demo_time.h"

namespace fs = std::filesystem;

namespace {
constexpr int32_t kSeekMs = 1000;
constexpr int32_t kLongSeekMs = 10000;
// Page Up from just after a block's start goes to the start before it, so that pressing it
// again while the demo plays walks back.
constexpr int32_t kPreviousStartGraceMs = 250;

// Paths are compared as plain strings throughout, so both sides must pass through here first:
// "./data/../demo.txt" and "demo.txt" become equal. The work is purely lexical; links are not
// resolved and the file need not exist.
std::string normalPath(const std::string& path) { return fs::path(path).lexically_normal().string(); }

// For a bare file name the parent is the empty string, not ".".
std::string folderOf(const std::string& path) { return fs::path(normalPath(path)).parent_path().string(); }

// The two paths a written plug-in name may load from (platform/module_loader.h).
std::vector<std::string> modulePaths(std::string_view name) {
    std::vector<std::string> paths{normalPath(ModuleLoadPath(name))};
    // An empty retry name means there is only one place to look, so the result holds one or two
    // paths.
    const std::string retry = ModuleRetryPath(name);
    if (!retry.empty()) paths.push_back(normalPath(retry));
    return paths;
}
}  // namespace

PreviewSession::PreviewSession(TDemo& demo, PreviewClock& clock, std::string demoFile,
                               std::function<void(const std::string&)> say)
    : demo_(demo), clock_(clock), demoFile_(std::move(demoFile)), say_(std::move(say)),
      controllers_(std::make_unique<ControllerSync>()) {
    // Only marks the problems stale; the first inspection starts when Problems is first called.
    inspect();
}

// The order matters: the inspection task holds a pointer to shaderCompiles_, so the queue is
// closed first to release a waiting compile, and the task is then waited for before any member
// goes away.
PreviewSession::~PreviewSession() {
    watch_.reset();
    shaderCompiles_.Close();  // the inspection may wait for a compile no frame will serve now
    if (inspecting_.valid()) inspecting_.wait();
    if (freeing_.valid()) freeing_.wait();
    std::error_code ignored;
    // The copies stay mapped; removing their names changes nothing for the modules loaded.
    if (!copies_.empty()) fs::remove_all(copies_, ignored);
}

int32_t PreviewSession::TimeNow() const { return clock_.TimeNow(demo_); }

// Returns true when the key belongs to the preview, even if it had no effect, such as Page Down
// after the last block start; false leaves the key to the caller.
bool PreviewSession::Key(uint32_t key, bool shift) {
    using namespace preview_keys;
    const int32_t now = TimeNow();
    const int32_t step = shift ? kLongSeekMs : kSeekMs;
    switch (key) {
    case kSpace: SetPaused(!Paused()); return true;
    case kLeft: SeekTo(std::max(now - step, 0)); return true;
    case kRight: SeekTo(now + step); return true;
    case kHome: SeekTo(0); return true;
    case kPageUp: {
        const std::vector<int32_t> starts = blockStarts();
        // Finds the last start earlier than now minus the grace. With starts 0, 4000 and 9000,
        // pressing at 9300 searches from 9050 and goes to 9000; pressing at 9100 searches from
        // 8850 and goes to 4000. With no earlier start it goes to 0.
        auto before = std::lower_bound(starts.begin(), starts.end(), now - kPreviousStartGraceMs);
        SeekTo(before == starts.begin() ? 0 : *std::prev(before));
        return true;
    }
    case kPageDown: {
        const std::vector<int32_t> starts = blockStarts();
        // Strictly later than now, so a demo paused exactly on a block start moves on to the next
        // one instead of staying put.
        auto after = std::upper_bound(starts.begin(), starts.end(), now);
        if (after != starts.end()) SeekTo(*after);
        return true;
    }
    case kLoop: toggleLoop(); return true;
    case kReload: ReloadDemo(); return true;
    case kTab: overlay_ = !overlay_; return true;
    default:
        if (key >= '1' && key <= '9') {
            // Key '3' stores index 2. The index is not checked against the scene count here;
            // toggleLoop does that when the loop is switched on.
            chosenScene_ = static_cast<int32_t>(key - '1');
            return true;
        }
        return false;
    }
}

// Clock and sound get the same time, and the sound also gets the current pause state, so a seek
// while paused does not set the music going.
void PreviewSession::SeekTo(int32_t ms) {
    clock_.SeekTo(demo_, ms);
    demo_.Sound.Seek(ms, Paused());
}

void PreviewSession::SetPaused(bool paused) {
    clock_.SetPaused(paused);
    demo_.Sound.SetPaused(paused);
}

// Runs on the thread that draws, before the frame. File changes come before the loop check, so a
// reload is already in place when the time is compared.
void PreviewSession::BeforeFrame() {
    shaderCompiles_.Serve();
    if (watch_)
        for (const std::string& path : watch_->TakeChanges()) Changed(path);
    // The flag stays set over as many frames as the music player needs to start the new music; the
    // time is read at that moment, not at the reload.
    if (musicToPlace_ && demo_.Sound.Playing()) {
        demo_.Sound.Seek(TimeNow(), Paused());
        musicToPlace_ = false;
    }
    // The end bound still belongs to the loop: with an end of 500 the demo plays through hundredth
    // 500 and jumps back at 501. A seek past the end jumps back too, while a seek before the start
    // plays on into the loop.
    if (loop_.on && HundredthsFromMilliseconds(TimeNow()) > loop_.end) SeekTo(BlockBoundToMilliseconds(loop_.start));
}

// Searches from the highest index down, so when scenes 2 and 5 both have a block at this time the
// answer is 5. Returns -1 when no scene has one.
int32_t PreviewSession::lastActiveScene(int32_t time) const {
    for (int32_t i = demo_.SceneCount() - 1; i >= 0; --i)
        if (demo_.Model.Scenes[i]->FindBlock(HundredthsFromMilliseconds(time), 1) >= 0) return i;
    return -1;
}

void PreviewSession::toggleLoop() {
    if (loop_.on) {
        loop_ = {};
        return;
    }
    const int32_t now = TimeNow();
    // A scene picked with a number key wins over the last active one, even when it has no block at
    // this time; then no loop is set.
    const int32_t scene = chosenScene_ >= 0 ? chosenScene_ : lastActiveScene(now);
    if (scene < 0 || scene >= demo_.SceneCount()) return;  // no scene there, no loop
    const TDemoScene& chosen = *demo_.Model.Scenes[scene];
    const int32_t block = chosen.FindBlock(HundredthsFromMilliseconds(now), 1);
    if (block < 0) return;
    // The bounds are copied, so the loop does not depend on the model, which a reload replaces.
    loop_ = {true, scene, chosen.Blocks[block].BlockStart, chosen.Blocks[block].BlockEnd};
}

// Start times of all scenes in milliseconds, ascending and without repeats; the binary searches in
// Key rely on that order. Blocks that end before they start are left out.
std::vector<int32_t> PreviewSession::blockStarts() const {
    std::vector<int32_t> starts;
    for (const auto& scene : demo_.Model.Scenes)
        for (const RDemoBlock& block : scene->Blocks)
            if (block.BlockEnd >= block.BlockStart) starts.push_back(BlockBoundToMilliseconds(block.BlockStart));
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

void PreviewSession::ReloadDemo() {
    std::vector<ControllerTrack> tracks;
    try {
        // ReadDemo finishes before ReplaceModel is called, so a file that fails to read or build
        // throws while the running model is still untouched.
        DemoModel old = demo_.ReplaceModel(ReadDemo(demoFile_, &tracks));
        // New music is opened as the player opens it; the music player starts it with the next
        // frame, from its beginning, and the frame after puts it at the demo's time.
        if (demo_.Model.MusicFile != old.MusicFile && !demo_.Model.MusicFile.empty()) {
            demo_.Sound.Load(demo_.Model.MusicFile);
            musicToPlace_ = true;
        }
        // A large demo takes a while to free, which no frame needs to wait for.
        if (freeing_.valid()) freeing_.wait();
        // The model is emptied inside the task because the future may keep the closure, and with
        // it the captured model, until the next reload.
        freeing_ = std::async(std::launch::async, [old = std::move(old)]() mutable { old = DemoModel(); });
        demoError_.clear();
    } catch (const std::exception& error) {
        demoError_ = error.what();
        if (say_) say_(demoError_ + " (the last good demo plays on)");
        return;
    }
    // A source's tracks go to data/controllers.txt, and from there to the plug-ins at once.
    std::string problem;
    // The chain stops at the first step that fails: without tracks the file is not written, and
    // the plug-ins are reassigned only after Refresh returns true.
    if (!tracks.empty() && ControllerSync::WriteTracks(tracks, problem) && controllers_->Refresh())
        ControllerSync::Reassign(demo_.PluginRegistry);
    if (!problem.empty() && say_) say_(problem);
    updateWatch();
    inspect();
}

void PreviewSession::Changed(const std::string& path) {
    const std::string changed = normalPath(path);
    if (changed == ControllerSync::kPath) {
        if (controllers_->Refresh()) {
            ControllerSync::Reassign(demo_.PluginRegistry);
            inspect();
        }
        return;
    }
    if (changed == normalPath(demoFile_)) {
        ReloadDemo();
        return;
    }
    const TPlugins& registry = demo_.PluginRegistry;
    for (int32_t i = 0; i < registry.ModuleCount(); ++i) {
        const std::vector<std::string> paths = modulePaths(registry.Names.Items()[i]);
        // The search goes on after a match, since several slots may load from the same file and
        // each needs its own replacement.
        if (std::find(paths.begin(), paths.end(), changed) != paths.end()) ReloadPlugin(i, path);
    }
    // The shader plug-in builds a changed shader again by itself; its problems are found again.
    if (std::find(shaderFiles_.begin(), shaderFiles_.end(), changed) != shaderFiles_.end()) inspect();
}

// Replaces the plug-in in one slot with the rebuilt file. The error is kept per slot, so a later
// failure overwrites it and a successful load removes it. Either outcome marks the problems stale.
bool PreviewSession::ReloadPlugin(int32_t slot, const std::string& path) {
    const std::string name(demo_.PluginRegistry.Names.Items()[slot]);
    // The system loader hands back a library it already holds, and may refuse to unload one,
    // so the new file is loaded under a name it has never seen.
    const std::string copy = privateCopy(path);
    const bool loaded = !copy.empty() && demo_.PluginRegistry.Replace(slot, copy);
    if (loaded) {
        pluginErrors_.erase(slot);
        inspect();
        return true;
    }
    const std::string why = copy.empty() ? "no private copy of " + path : demo_.PluginRegistry.Modules()[slot]->LoadError();
    pluginErrors_[slot] = "plug-in '" + name + "' does not load after its rebuild: " + why;
    if (say_) say_(pluginErrors_[slot]);
    inspect();
    return false;
}

// Returns the path of the new copy, or an empty string on failure. The folder is made on first
// use; if that fails, copies_ stays empty and the next call tries again.
std::string PreviewSession::privateCopy(const std::string& path) {
    std::error_code error;
    if (copies_.empty()) {
        std::string pattern = (fs::temp_directory_path(error) / "vantor2-preview-XXXXXX").string();
        if (error || !mkdtemp(pattern.data())) return {};
        copies_ = pattern;
    }
    // The rising number makes each name new, as in "1-name" and then "2-name" for the same
    // plug-in, while the original file name keeps its extension.
    const fs::path copy = fs::path(copies_) / (std::to_string(++copyCount_) + "-" + fs::path(path).filename().string());
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing, error);
    return error ? std::string() : copy.string();
}

void PreviewSession::Watch(int settleMs) {
    settleMs_ = settleMs;
    updateWatch();
}

void PreviewSession::updateWatch() {
    // A negative settle time means watching is off, so reloads may call this freely.
    if (settleMs_ < 0) return;
    std::set<std::string> folders{folderOf(demoFile_)};
    std::error_code noFolder;
    if (fs::is_directory(folderOf(ControllerSync::kPath), noFolder)) folders.insert(folderOf(ControllerSync::kPath));
    const TPlugins& registry = demo_.PluginRegistry;
    for (int32_t i = 0; i < registry.ModuleCount(); ++i)
        for (const std::string& path : modulePaths(registry.Names.Items()[i])) folders.insert(folderOf(path));
    for (const std::string& path : shaderFiles_) folders.insert(folderOf(path));
    std::vector<std::string> wanted(folders.begin(), folders.end());
    // The set gives the folders sorted and without repeats, so equal lists mean equal folders and
    // the running watch is kept.
    if (watch_ && wanted == watchedFolders_) return;
    watch_ = std::make_unique<FolderWatch>(wanted, settleMs_);
    watchedFolders_ = wanted;
    if (!watch_->Error().empty() && say_) say_("cannot watch " + watch_->Error());
}

std::vector<std::string> PreviewSession::PluginErrors() const {
    std::vector<std::string> errors;
    for (const auto& [slot, error] : pluginErrors_) errors.push_back(error);
    return errors;
}

// Cheap to call many times: several changes before the next Problems call lead to one inspection.
void PreviewSession::inspect() { problemsStale_ = true; }

void PreviewSession::startInspecting() {
    problemsStale_ = false;
    // The registry knows how each plug-in loaded; the inspector is told so instead of loading
    // them again in child processes.
    std::map<std::string, ModuleProbe, std::less<>> modules;
    const TPlugins& registry = demo_.PluginRegistry;
    for (int32_t i = 0; i < registry.ModuleCount(); ++i) {
        const TPlugin& module = *registry.Modules()[i];
        ModuleProbe probe;
        probe.path = normalPath(ModuleLoadPath(registry.Names.Items()[i]));
        probe.found = module.isloaded();
        probe.outcome = module.isloaded() ? ModuleProbe::Outcome::Loaded : ModuleProbe::Outcome::NotLoaded;
        probe.error = module.LoadError();
        const Vantor2Entry entries[] = {module.InitEntry, module.ControllerEntry, module.SetTimeEntry,
                                        module.BlockInfoEntry, module.ExecuteEntry, module.FreeEntry};
        const char* names[] = {"InitDLL", "AssignController", "setTimeDLL", "getBlockInfo", "ExecuteDLL", "FreeDLL"};
        // Names and entries pair up by position, so the two arrays must keep the same order. An
        // entry that is null is left out of the exports.
        for (const std::string& wanted : PluginExportNames())
            for (size_t e = 0; e < std::size(names); ++e)
                if (wanted == names[e] && entries[e]) probe.exports.push_back(wanted);
        modules.emplace(std::string(registry.Names.Items()[i]), std::move(probe));
    }
    // The task works on its own copies of the file name and the module table, so reloads can go on
    // meanwhile; only the compile queue is shared with the frame thread.
    inspecting_ = std::async(std::launch::async, [file = demoFile_, modules = std::move(modules), queue = &shaderCompiles_] {
        InspectOptions options;
        options.compileShader = [queue](const std::string& shader, const std::string& text) {
            return queue->Compile(shader, text);
        };
        options.probeMusic = [](const std::string& music) { return ProbeMusicFile(music.c_str()); };
        options.probeModule = [&modules](std::string_view name) {
            const auto found = modules.find(name);
            // A plug-in the registry does not hold gets a default probe.
            return found != modules.end() ? found->second : ModuleProbe{};
        };
        try {
            const DemoInput input = OpenDemoInput(file);
            options.place = input.places();
            DemoReport report = InspectDemo(input.path(), options);
            Inspection found{std::move(report.problems), {}};
            for (const std::string& shader : report.shaderFiles) found.shaderFiles.push_back(normalPath(shader));
            return found;
        } catch (const DemoSourceError& error) {  // a source that does not build: its one error
            const SourcePlace at = error.place();
            std::string where = error.file();
            if (at.line > 0) where += ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
            return Inspection{{{Problem::Severity::Error, where, error.message()}}, {}};
        }
    });
}

// Never waits for a running inspection: until it is done, callers get the previous list. The
// reference stays the same, but a later call may change what it holds.
const std::vector<Problem>& PreviewSession::Problems() {
    if (inspecting_.valid()) {
        if (inspecting_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return problems_;
        // Taking the result also makes the future invalid, which is how the next call knows that
        // nothing is running.
        Inspection found = inspecting_.get();
        problems_ = std::move(found.problems);
        if (found.shaderFiles != shaderFiles_) {
            shaderFiles_ = std::move(found.shaderFiles);
            updateWatch();
        }
    }
    if (problemsStale_) startInspecting();  // one inspection at a time; a later change waits for it
    return problems_;
}
