#include "programs/preview/preview_session.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <set>
#include <thread>

#include "programs/preview/read_demo.h"
#include "programs/preview/controller_sync.h"
#include "demo_source/controller_tracks.h"
#include "demo_source/demo_input.h"
#include "programs/preview/folder_watch.h"
#include "programs/preview/private_modules.h"
#include "programs/preview/sync_play.h"
#include "diagnostics/checks.h"
#include "plugins/description/plugin_description.h"
#include "platform/audio/music_probe.h"
#include "platform/files/find_file.h"
#include "platform/modules/module_loader.h"
#include "plugins/plugin_call.h"
#include "playback/demo.h"
#include "model/demo_time.h"

namespace fs = std::filesystem;

namespace {
constexpr int32_t kSeekMs = 1000;
constexpr int32_t kLongSeekMs = 10000;
// Page Up from just after a block's start goes to the start before it, so that pressing it
// again while the demo plays walks back.
constexpr int32_t kPreviousStartGraceMs = 250;

std::string normalPath(const std::string& path) { return fs::path(path).lexically_normal().string(); }

std::string folderOf(const std::string& path) { return fs::path(normalPath(path)).parent_path().string(); }

// The paths a written plug-in name may load from (platform/modules/module_loader.h): the two it
// is tried by, and each as found in another case where that is the file there.
std::vector<std::string> modulePaths(std::string_view name) {
    std::vector<std::string> tried{ModuleLoadPath(name)};
    if (std::string retry = ModuleRetryPath(name); !retry.empty()) tried.push_back(std::move(retry));
    std::vector<std::string> paths;
    for (const std::string& path : tried) {
        paths.push_back(normalPath(path));
        if (const FoundFile file = FindFile(path); file.caseDiffers) paths.push_back(normalPath(file.path));
    }
    return paths;
}

using ModuleProbes = std::map<std::string, ModuleProbe, std::less<>>;

// The demo an inspection checks: the demo file or source at `file` as the inspector reads it, or,
// with `model`, what a reload read and compiled from it, copied.
struct InspectedDemo {
    std::string file;  // as the author names it
    std::optional<DemoModel> model;
    std::string path;  // what the reader read the model from
    DemoSourceLines lines;
    DemoLinePlace place;
};

// What the inspector finds in `demo`, with the plug-ins as `modules` says they loaded and shaders
// compiled through `shaders`. A source that does not build, or any other failure, is its one
// problem: on a thread of its own, nothing else may catch it.
DemoReport inspectDemo(InspectedDemo demo, const ModuleProbes& modules, ShaderCompileQueue& shaders) {
    const std::string& file = demo.file;
    InspectOptions options;
    options.lineChecks = {ShaderLineCheck([&shaders](const std::string& shader, const std::string& text) {
        return shaders.Compile(shader, text);
    })};
    options.probeMusic = [](const std::string& music) { return ProbeMusicFile(music.c_str()); };
    options.probeModule = [&modules](std::string_view name) {
        const auto found = modules.find(name);
        return found != modules.end() ? found->second : ModuleProbe{};
    };
    DemoReport failed;
    try {
        if (demo.model) {
            options.place = std::move(demo.place);
            return InspectCompiledDemo(demo.path, std::move(*demo.model), std::move(demo.lines), options);
        }
        const DemoInput input = OpenDemoInput(file);
        options.place = input.places();
        return InspectDemo(input.path(), options);
    } catch (const DemoSourceError& error) {
        const SourcePlace at = error.place();
        std::string where = error.file();
        if (at.line > 0) where += ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
        failed.problems = {{Problem::Severity::Error, where, error.message()}};
    } catch (const std::exception& error) {
        failed.problems = {{Problem::Severity::Error, file, error.what()}};
    }
    return failed;
}

// From now on a plug-in crash report names a script line by its place in `input`, for as long as
// `input` lives; null goes back to the demo file's own lines.
void nameCrashLinesBy(const DemoInput* input) {
    pluginCallInProgress().writePlace = input ? writeCrashLine : nullptr;
    pluginCallInProgress().placeData = input;
}
}  // namespace

PreviewSession::PreviewSession(TDemo& demo, PreviewClock& clock, PrivateModules& modules, std::string demoFile,
                               std::function<void(const std::string&)> say)
    : demo_(demo), clock_(clock), modules_(modules), demoFile_(std::move(demoFile)), say_(std::move(say)),
      controllers_(std::make_unique<ControllerSync>()) {
    inspect();
}

PreviewSession::~PreviewSession() {
    sync_.reset();
    // An inspection still running may wait for a compile that no frame will serve now.
    shaderCompiles_->close();
    if (read_ && pluginCallInProgress().placeData == &read_->input) nameCrashLinesBy(nullptr);
}

int32_t PreviewSession::timeNow() const { return clock_.timeNow(demo_); }

bool PreviewSession::key(uint32_t key, bool shift) {
    using namespace preview_keys;
    const int32_t now = timeNow();
    const int32_t step = shift ? kLongSeekMs : kSeekMs;
    switch (key) {
    case kSpace: setPaused(!paused()); return true;
    case kLeft: seekTo(std::max(now - step, 0)); return true;
    case kRight: seekTo(now + step); return true;
    case kHome: seekTo(0); return true;
    case kPageUp: {
        const std::vector<int32_t> starts = blockStarts();
        auto before = std::lower_bound(starts.begin(), starts.end(), now - kPreviousStartGraceMs);
        seekTo(before == starts.begin() ? 0 : *std::prev(before));
        return true;
    }
    case kPageDown: {
        const std::vector<int32_t> starts = blockStarts();
        auto after = std::upper_bound(starts.begin(), starts.end(), now);
        if (after != starts.end()) seekTo(*after);
        return true;
    }
    case kLoop:
        if (shift && grid_.hasBeats()) loopBars();
        else toggleLoop();
        return true;
    case kPreviousBeat:
    case kNextBeat:
        if (const std::optional<int32_t> to = beatStep(now, shift ? grid_.beatsPerBar() : 1, key == kNextBeat)) seekTo(*to);
        return true;
    case kPreviousRow:
    case kNextRow:
        if (const std::optional<int32_t> to = rowStep(now, key == kNextRow)) seekTo(*to);
        return true;
    case kReload: reloadDemo(); return true;
    case kTab: overlay_ = !overlay_; return true;
    case kPreviousScene:
    case kNextScene: {
        // From the scene chosen, or from the one L would loop now when none is.
        const int32_t scenes = demo_.SceneCount();
        if (scenes == 0) return true;
        const int32_t from = chosenScene_ >= 0 ? chosenScene_ : std::max(lastActiveScene(now), 0);
        chosenScene_ = std::clamp(from + (key == kNextScene ? 1 : -1), 0, scenes - 1);
        return true;
    }
    default:
        if (key >= '0' && key <= '9') {
            chosenScene_ = static_cast<int32_t>(key - '0');
            return true;
        }
        return false;
    }
}

void PreviewSession::startWithoutDemo(std::string error) {
    demoError_ = std::move(error);
    hasGoodDemo_ = false;
}

void PreviewSession::seekTo(int32_t ms) {
    clock_.seekTo(demo_, ms);
    demo_.controlMusic().Seek(ms, paused());
    atExitLine_ = false;
    if (ms < exitPausedAt_) exitPausedAt_ = -1;  // the exit line pauses there again
}

void PreviewSession::setPaused(bool paused) {
    clock_.setPaused(paused);
    demo_.controlMusic().SetPaused(paused);
    if (!paused) atExitLine_ = false;
}

void PreviewSession::demoEnded() {
    // The frame just drawn ran the exit line at the demo's time; once gone on past it (Space),
    // the exit line is passed by until the time goes back before it.
    const int32_t frameTime = demo_.time();
    if (exitPausedAt_ >= 0 && frameTime >= exitPausedAt_) return;
    setPaused(true);
    seekTo(frameTime);  // the frames to come show the moment the exit line ran
    exitPausedAt_ = frameTime;
    atExitLine_ = true;
}

void PreviewSession::restore(int32_t ms, std::vector<std::string> crashReport,
                             std::function<void(const std::string&)> back) {
    setPaused(true);
    seekTo(ms);
    musicToPlace_ = true;  // the first frame starts the music from its beginning
    crashReport_ = std::move(crashReport);
    pluginBack_ = std::move(back);
}

void PreviewSession::beforeFrame() {
    shaderCompiles_->serve();
    if (watch_)
        for (const std::string& path : watch_->takeChanges()) changed(path);
    if (sync_) sync_->beforeFrame(*this);
    if (musicToPlace_ && demo_.music().Playing()) {
        demo_.controlMusic().Seek(timeNow(), paused());
        musicToPlace_ = false;
    }
    if (loop_.on && loop_.bars > 0 ? timeNow() >= loop_.endMs : loop_.on && HundredthsFromMilliseconds(timeNow()) > loop_.end)
        seekTo(loop_.startMs);
}

int32_t PreviewSession::lastActiveScene(int32_t time) const {
    for (int32_t i = demo_.SceneCount() - 1; i >= 0; --i)
        if (demo_.model().Scenes[i]->FindBlock(HundredthsFromMilliseconds(time), 1) >= 0) return i;
    return -1;
}

void PreviewSession::toggleLoop() {
    if (loop_.on) {
        loop_ = {};
        return;
    }
    const int32_t now = timeNow();
    const int32_t scene = chosenScene_ >= 0 ? chosenScene_ : lastActiveScene(now);
    if (scene < 0 || scene >= demo_.SceneCount()) return;  // no scene there, no loop
    const TDemoScene& chosen = *demo_.model().Scenes[scene];
    const int32_t block = chosen.FindBlock(HundredthsFromMilliseconds(now), 1);
    if (block < 0) return;
    const RDemoBlock& range = chosen.Blocks[block];
    loop_ = {.on = true, .scene = scene, .start = range.BlockStart, .end = range.BlockEnd,
             .startMs = BlockBoundToMilliseconds(range.BlockStart), .endMs = BlockBoundToMilliseconds(range.BlockEnd)};
}

namespace {
constexpr double kSameBeat = 1e-6;  // beats apart that are one: a time seeked to is whole milliseconds

// A musical time to seek to: the first whole millisecond at or after it, so that the position
// shown there is the beat or row itself, not a hair before it.
std::optional<int32_t> seekable(std::optional<double> ms) {
    if (!ms || *ms > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(std::max(0.0, std::ceil(*ms - 1e-6)));
}
}  // namespace

void PreviewSession::loopBars() {
    int32_t firstBar = 0, bars = 1;
    if (loop_.on && loop_.bars > 0) {
        firstBar = loop_.firstBar;
        bars = loop_.bars * 2;
    } else {
        const std::optional<double> beats = grid_.beatsAt(timeNow());
        if (!beats) return;
        firstBar = static_cast<int32_t>(std::floor(*beats / grid_.beatsPerBar() + kSameBeat)) + 1;
    }
    const double perBar = grid_.beatsPerBar();
    const std::optional<int32_t> start = seekable(grid_.msOfBeats((firstBar - 1) * perBar));
    const std::optional<int32_t> end = seekable(grid_.msOfBeats((firstBar - 1 + bars) * perBar));
    if (!start || !end || *end <= *start) return;  // past the module's song: the loop stays as it was
    loop_ = {.on = true, .firstBar = firstBar, .bars = bars, .startMs = *start, .endMs = *end};
}

std::optional<int32_t> PreviewSession::beatStep(int32_t now, int32_t beats, bool forward) const {
    const std::optional<double> at = grid_.beatsAt(now);
    if (!at || beats < 1) return std::nullopt;
    const double units = *at / beats;
    if (forward) return seekable(grid_.msOfBeats((std::floor(units + kSameBeat) + 1) * beats));
    // Back to the start of the beat or bar playing; from just after it (a key pressed again while
    // the demo plays), to the one before.
    double unit = std::ceil(units - kSameBeat) - 1;
    const std::optional<double> start = grid_.msOfBeats(unit * beats), next = grid_.msOfBeats((unit + 1) * beats);
    if (start && next && now - *start < std::min<double>(kPreviousStartGraceMs, (*next - *start) / 4)) unit -= 1;
    return seekable(grid_.msOfBeats(unit * beats)).value_or(0);
}

std::optional<int32_t> PreviewSession::rowStep(int32_t now, bool forward) const {
    std::vector<double> starts;
    for (const MusicalGrid::Row& row : grid_.rows()) starts.push_back(row.ms);
    if (starts.empty()) return std::nullopt;
    std::sort(starts.begin(), starts.end());
    if (forward) {
        const auto after = std::upper_bound(starts.begin(), starts.end(), now + 1e-6);
        return after == starts.end() ? std::nullopt : seekable(*after);
    }
    auto playing = std::upper_bound(starts.begin(), starts.end(), now + 1e-6);  // just past the row playing
    if (playing == starts.begin()) return 0;
    --playing;
    const double length = std::next(playing) != starts.end() ? *std::next(playing) - *playing : 0;
    if (now - *playing < std::min<double>(kPreviousStartGraceMs, length / 4) && playing != starts.begin()) --playing;
    return seekable(*playing);
}

void PreviewSession::setSourceTempo(const MusicalTempo& tempo) {
    // The grid keeps what it needs of the module's rows.
    const std::string& music = demo_.model().MusicFile;
    ModuleRowTimes rows;
    if (music.empty()) rows.error = "no music";
    else rows = ProbeModuleRows(music.c_str());
    MusicalTempo withRows = tempo;
    withRows.module = [&rows]() -> const ModuleRowTimes* { return rows.error.empty() ? &rows : nullptr; };
    grid_ = MusicalGrid(withRows);
}

std::string PreviewSession::positionText(int32_t ms) const {
    const MusicalPosition at = grid_.positionAt(ms);
    const std::string bars = BarsAndBeatsText(at, 2), rows = OrderAndRowText(at);
    return bars.empty() || rows.empty() ? bars + rows : bars + "   " + rows;
}

std::vector<int32_t> PreviewSession::blockStarts() const {
    std::vector<int32_t> starts;
    for (const auto& scene : demo_.model().Scenes)
        for (const RDemoBlock& block : scene->Blocks)
            if (block.BlockEnd >= block.BlockStart) starts.push_back(BlockBoundToMilliseconds(block.BlockStart));
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

void PreviewSession::reloadDemo() {
    try {
        std::optional<DemoInput> input;
        DemoSourceLines lines;
        DemoModel old = demo_.replaceModel(ReadDemo(demoFile_, input, &lines));
        // The lines of the plans made from now on are its lines. Assigned in place, so that the
        // crash report's pointer to the input stays good throughout.
        read_ = Reading{std::move(*input), std::move(lines)};
        nameCrashLinesBy(&read_->input);
        setSourceTempo(read_->input.tempo());
        // New music is opened as the player opens it; the music player starts it with the next
        // frame, from its beginning, and the frame after puts it at the demo's time.
        if (demo_.model().MusicFile != old.MusicFile && !demo_.model().MusicFile.empty()) {
            demo_.controlMusic().Load(demo_.model().MusicFile);
            musicToPlace_ = true;
        }
        // A large demo takes a while to free, which no frame, and not the end, needs to wait for.
        std::thread([old = std::move(old)]() mutable { old = DemoModel(); }).detach();
        demoError_.clear();
        hasGoodDemo_ = true;
    } catch (const std::exception& error) {
        demoError_ = error.what();
        if (say_) say_(demoError_ + (hasGoodDemo_ ? " (the last good demo plays on)" : " (waiting for it to be mended)"));
        return;
    }
    // A source's tracks go to data/controllers.txt, and from there to the plug-ins at once; the
    // tracks a linked editor holds keys of stay the editor's.
    if (!read_->input.tracks().empty()) {
        if (sync_) sync_->setDemoTracks(read_->input.tracks());
        playTracks(sync_ ? sync_->playedTracks() : read_->input.tracks());
    }
    updateTrackNames();
    updateWatch();
    inspect();
}

void PreviewSession::changed(const std::string& path) {
    const std::string changed = normalPath(path);
    if (changed == ControllerSync::kPath) {
        if (controllers_->refresh()) {
            ControllerSync::reassign(demo_.editPlugins());
            inspect();
            // Edited by someone else while an editor is linked: the file's tracks are the demo's
            // own now, and the editor's stay in front of them.
            if (sync_) {
                try {
                    sync_->setDemoTracks(ReadControllersFile(ControllerSync::kPath));
                    playTracks(sync_->playedTracks());
                } catch (const std::exception&) {
                    // A file with a problem plays as the plug-ins read it until it is mended.
                }
            }
            updateTrackNames();
        }
        return;
    }
    if (changed == normalPath(demoFile_)) {
        reloadDemo();
        return;
    }
    const TPlugins& registry = demo_.plugins();
    for (int32_t i = 0; i < registry.ModuleCount(); ++i) {
        const std::vector<std::string> paths = modulePaths(registry.Names.Items()[i]);
        if (std::find(paths.begin(), paths.end(), changed) != paths.end()) reloadPlugin(i, path);
    }
    // The shader plug-in builds a changed shader again by itself; its problems are found again.
    if (std::find(shaderFiles_.begin(), shaderFiles_.end(), changed) != shaderFiles_.end()) inspect();
}

bool PreviewSession::reloadPlugin(int32_t slot, const std::string& path) {
    const std::string name(demo_.plugins().Names.Items()[slot]);
    // A plug-in left out after a crash is taken back once its file changes.
    const bool wasLeftOut = modules_.isLeftOut(name);
    modules_.takeBack(name);
    // Loaded from a private copy (private_modules.h): the system loader hands back a library it
    // already holds, so the new file must come under a path it has never seen.
    const bool loaded = demo_.editPlugins().replace(slot, path);
    inspect();
    if (loaded) {
        pluginErrors_.erase(slot);
        if (wasLeftOut) {
            crashReport_.clear();
            if (pluginBack_) pluginBack_(name);
        }
        return true;
    }
    pluginErrors_[slot] = "plug-in '" + name + "' does not load after its rebuild: " + demo_.plugins().Modules()[slot]->loadError();
    if (say_) say_(pluginErrors_[slot]);
    return false;
}

void PreviewSession::watch(int settleMs) {
    settleMs_ = settleMs;
    updateWatch();
}

void PreviewSession::updateWatch() {
    if (settleMs_ < 0) return;
    std::set<std::string> folders{folderOf(demoFile_)};
    std::error_code noFolder;
    if (fs::is_directory(folderOf(ControllerSync::kPath), noFolder)) folders.insert(folderOf(ControllerSync::kPath));
    const TPlugins& registry = demo_.plugins();
    for (int32_t i = 0; i < registry.ModuleCount(); ++i)
        for (const std::string& path : modulePaths(registry.Names.Items()[i])) folders.insert(folderOf(path));
    for (const std::string& path : shaderFiles_) folders.insert(folderOf(path));
    std::vector<std::string> wanted(folders.begin(), folders.end());
    if (watch_ && wanted == watchedFolders_) return;
    watch_ = std::make_unique<FolderWatch>(wanted, settleMs_);
    watchedFolders_ = wanted;
    if (!watch_->error().empty() && say_) say_("cannot watch " + watch_->error());
}

void PreviewSession::playTracks(const std::vector<ControllerTrack>& tracks) {
    std::string problem;
    if (ControllerSync::writeTracks(tracks, problem) && controllers_->refresh()) {
        ControllerSync::reassign(demo_.editPlugins());
        inspect();
    }
    if (!problem.empty() && say_) say_(problem);
}

void PreviewSession::linkSync(const SyncLinkDesc& link, const SyncTiming& timing) {
    sync_ = std::make_unique<SyncPlay>(link, timing);
    std::vector<ControllerTrack> own;
    try {
        own = ReadControllersFile(ControllerSync::kPath);
    } catch (const std::exception&) {
        // A file with a problem plays as the plug-ins read it; the editor's tracks go in front.
    }
    sync_->setDemoTracks(std::move(own));
    updateTrackNames();
}

void PreviewSession::updateTrackNames() {
    if (!sync_) return;
    std::vector<std::string> names;
    std::set<std::string> seen;
    const vantor2_controllers* set = controllers_->tracks();
    for (int t = 0; t < vantor2_controllers_count(set); ++t)
        if (seen.insert(vantor2_controllers_name(set, t)).second) names.emplace_back(vantor2_controllers_name(set, t));
    std::vector<TrackMention> mentions;
    for (const auto& scene : demo_.model().Scenes)
        for (const auto& layer : scene->Layers)
            for (int32_t i = 0; i < layer->Effect.MainStack.Count(); ++i)
                FindTrackMentions(layer->Effect.MainStack.Items()[static_cast<size_t>(i)], 0, mentions);
    for (TrackMention& mention : mentions)
        if (seen.insert(mention.track).second) names.push_back(std::move(mention.track));
    // And each track a loaded plug-in says it reads, by its whole name (a pattern names none).
    const TPlugins& registry = demo_.plugins();
    for (int32_t i = 0; i < registry.ModuleCount(); ++i) {
        const TPlugin& module = *registry.Modules()[static_cast<size_t>(i)];
        const Vantor2Describe describe = module.isloaded() && !registry.retired(i) ? module.describeEntry() : nullptr;
        const char* text = describe ? describe() : nullptr;
        PluginDescription description;
        if (!text || !ParsePluginDescription(text, description)) continue;
        for (std::string& track : description.tracks)
            if (track.find('*') == std::string::npos && seen.insert(track).second) names.push_back(std::move(track));
    }
    // The editor knows a track by the index it was asked for with: those asked keep their places
    // for as long as the connection lasts, and the link asks for the rest after them.
    std::vector<std::string> ordered = sync_->link().asked();
    for (std::string& name : names)
        if (std::find(ordered.begin(), ordered.end(), name) == ordered.end()) ordered.push_back(std::move(name));
    trackNames_ = std::move(ordered);
}

std::vector<std::string> PreviewSession::pluginErrors() const {
    std::vector<std::string> errors;
    for (const auto& [slot, error] : pluginErrors_) errors.push_back(error);
    return errors;
}

struct PreviewSession::Inspection {
    std::atomic<bool> done{false};
    std::vector<Problem> problems;         // written by the thread before `done`
    std::vector<std::string> shaderFiles;  // normal paths, watched for changes
    std::optional<DemoPlayLength> length;
};

void PreviewSession::inspect() { problemsStale_ = true; }

void PreviewSession::startInspecting() {
    problemsStale_ = false;
    ++inspections_;
    // The registry knows how each plug-in loaded; the inspector is told so instead of loading
    // them again in child processes.
    ModuleProbes modules;
    const TPlugins& registry = demo_.plugins();
    for (int32_t i = 0; i < registry.ModuleCount(); ++i) {
        const TPlugin& module = *registry.Modules()[i];
        ModuleProbe probe;
        const FoundFile file = FindModule(registry.Names.Items()[i]);
        probe.path = normalPath(file.path);
        probe.caseDiffers = file.caseDiffers;
        probe.found = module.isloaded();
        probe.outcome = module.isloaded() ? ModuleProbe::Outcome::Loaded : ModuleProbe::Outcome::NotLoaded;
        probe.error = module.loadError();
        for (PluginExport e : kPluginExports)
            if (module.entryOf(e)) probe.exports.push_back(PluginExportName(e));
        if (const Vantor2Describe describe = module.isloaded() ? module.describeEntry() : nullptr)
            if (const char* text = describe()) probe.description = text, probe.described = true;
        modules.emplace(std::string(registry.Names.Items()[i]), std::move(probe));
    }
    InspectedDemo demo;
    demo.file = demoFile_;
    if (read_) {
        // The demo plays on meanwhile, so the thread gets a copy of what the reload read.
        demo.model = demo_.model().copy();
        demo.path = read_->input.path();
        demo.lines = read_->lines;
        demo.place = read_->input.places();
    }
    inspecting_ = std::make_shared<Inspection>();
    // Detached: the inspection decodes whole music files, which a loaded machine may take
    // seconds over; neither a frame nor the end of the session waits for it.
    std::thread([job = inspecting_, demo = std::move(demo), modules = std::move(modules), queue = shaderCompiles_]() mutable {
        DemoReport report = inspectDemo(std::move(demo), modules, *queue);
        job->problems = std::move(report.problems);
        job->length = report.length;
        for (const std::string& shader : report.checkedFiles) job->shaderFiles.push_back(normalPath(shader));
        job->done.store(true, std::memory_order_release);
    }).detach();
}

const std::vector<Problem>& PreviewSession::problems() {
    if (inspecting_) {
        if (!inspecting_->done.load(std::memory_order_acquire)) return problems_;
        problems_ = std::move(inspecting_->problems);
        length_ = inspecting_->length;
        if (inspecting_->shaderFiles != shaderFiles_) {
            shaderFiles_ = std::move(inspecting_->shaderFiles);
            updateWatch();
        }
        inspecting_.reset();
    }
    if (problemsStale_) startInspecting();  // one inspection at a time; a later change waits for it
    return problems_;
}
