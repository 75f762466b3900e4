// The libraries that travel: each need followed from the player and the plug-ins, resolved
// against the build machine's libraries, and copied unless the desktop has it.
#include <glob.h>

#include <deque>
#include <fstream>
#include <set>

#include "lib/release_bundle/release_bundle.h"

namespace fs = std::filesystem;

namespace {

// The folders of ld.so.conf, whose "include" lines name further files by pattern.
void readLoaderConfig(const fs::path& file, std::vector<fs::path>& dirs, int depth) {
    // A file that cannot be opened makes the first getline fail, so it adds no folders and raises
    // no error.
    std::ifstream in(file);
    std::string line;
    // The depth limit ends include cycles: the top file is depth 0, and files at depth 8 are
    // opened but not read.
    while (depth < 8 && std::getline(in, line)) {
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
        // A blank must follow the word, so "includes" does not match. The line is already trimmed,
        // so a pattern is sure to follow that blank.
        if (line.starts_with("include") && line.size() > 7 && (line[7] == ' ' || line[7] == '\t')) {
            std::string pattern = line.substr(line.find_first_not_of(" \t", 7));
            if (!pattern.starts_with("/")) pattern = (file.parent_path() / pattern).string();
            glob_t found{};
            if (glob(pattern.c_str(), 0, nullptr, &found) == 0)
                for (size_t i = 0; i < found.gl_pathc; ++i) readLoaderConfig(found.gl_pathv[i], dirs, depth + 1);
            globfree(&found);
        } else if (line.starts_with("/")) {
            dirs.emplace_back(line);
        }
    }
}

// The order matters, because resolve() takes the first folder with a fitting file.
std::vector<fs::path> systemLibraryDirs() {
    std::vector<fs::path> dirs;
    readLoaderConfig("/etc/ld.so.conf", dirs, 0);
    // The loader's own folders, searched after the configured ones.
    for (const char* dir : {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64", "/usr/lib64", "/lib", "/usr/lib"})
        dirs.emplace_back(dir);
    return dirs;
}

// Replaces each token with the object's folder: "$ORIGIN/../lib" for an object in /opt/app/bin
// gives "/opt/app/bin/../lib".
std::string expandOrigin(std::string dir, const fs::path& origin) {
    for (const std::string token : {"${ORIGIN}", "$ORIGIN"}) {
        for (auto at = dir.find(token); at != std::string::npos; at = dir.find(token, at))
            dir.replace(at, token.size(), origin.string());
    }
    return dir;
}

// Walks the needs breadth first: follow() copies an object's libraries and queues them, and run()
// follows the queue until nothing new turns up. An instance serves for one run, since run() moves
// the result out.
class Bundler {
public:
    explicit Bundler(const BundleDesc& desc)
        : desc_(desc), searchDirs_(desc.searchDirs.empty() ? systemLibraryDirs() : desc.searchDirs) {}

    BundleResult run() {
        if (desc_.destination.empty()) throw BundleError("the bundle: expected a destination folder");
        std::error_code error;
        fs::create_directories(desc_.destination, error);
        if (error) throw BundleError(desc_.destination.string() + ": cannot be made: " + error.message());
        follow(desc_.executable);
        for (const auto& plugin : desc_.plugins) follow(plugin);
        // Ends even when libraries need each other, because seen_ lets a name into the queue once.
        while (!pending_.empty()) {
            const fs::path next = pending_.front();
            pending_.pop_front();
            follow(next);
        }
        // Coming from a set, the names are sorted and free of duplicates.
        result_.fromDesktop.assign(desktop_.begin(), desktop_.end());
        return std::move(result_);
    }

private:
    void follow(const fs::path& object) {
        const ElfDynamic elf = readElfDynamic(object);
        for (const std::string& name : elf.needed) {
            if (isDesktopLibrary(name)) {
                desktop_.insert(name);
                continue;
            }
            // The first object to need a name decides which file is copied; later objects share
            // that copy, even if their own run path would lead elsewhere.
            if (!seen_.insert(name).second) continue;
            const fs::path source = resolve(object, elf, name);
            const fs::path copy = desc_.destination / fs::path(name).filename();
            std::error_code error;
            // The real file is copied under the needed name: if libfoo.so.1 links to
            // libfoo.so.1.2, the bundle gets a plain file called libfoo.so.1, the name the loader
            // asks for.
            fs::copy_file(fs::canonical(source), copy, fs::copy_options::overwrite_existing, error);
            if (error) throw BundleError(copy.string() + ": cannot be written: " + error.message());
            result_.copied.push_back({name, fs::canonical(source), object.filename().string()});
            // The source is queued, not the copy, so that $ORIGIN in its run path still means the
            // folder it was found in.
            pending_.push_back(source);
        }
    }

    // As the loader looks: a name with a slash as it is, else the object's run path (DT_RPATH
    // only when it has no DT_RUNPATH), then the search folders; a file of another class or
    // machine is passed over, as the loader passes it over.
    fs::path resolve(const fs::path& object, const ElfDynamic& elf, const std::string& name) const {
        std::vector<fs::path> dirs;
        if (name.find('/') != std::string::npos) {
            // No folder is searched for such a name; dirs stays empty, and the error below then
            // shows the name itself.
            if (isElfFor(name, elf.machine)) return name;
        } else {
            // Made absolute so that an object given by a relative path still yields full folders
            // for $ORIGIN.
            const fs::path origin = fs::absolute(object).parent_path();
            for (const auto& dir : elf.runPath.empty() ? elf.rPath : elf.runPath)
                dirs.emplace_back(expandOrigin(dir, origin));
            dirs.insert(dirs.end(), searchDirs_.begin(), searchDirs_.end());
            for (const auto& dir : dirs)
                if (isElfFor(dir / name, elf.machine)) return dir / name;
        }
        std::string where;
        for (const auto& dir : dirs) where += (where.empty() ? "" : ", ") + dir.string();
        throw BundleError(object.string() + ": expected its library " + name +
                          " (not one a desktop has) in one of: " + (where.empty() ? name : where));
    }

    // Held by reference: the description must outlive the Bundler, which it does in
    // bundleLibraries, where the temporary ends with the call.
    const BundleDesc& desc_;
    std::vector<fs::path> searchDirs_;
    BundleResult result_;
    // seen_ holds the names already taken for copying, desktop_ those left to the desktop.
    std::set<std::string> seen_, desktop_;
    std::deque<fs::path> pending_;
};

}  // namespace

BundleResult bundleLibraries(const BundleDesc& desc) { return Bundler(desc).run(); }

std::vector<fs::path> BundleResult::checkedFiles(const BundleDesc& desc) const {
    std::vector<fs::path> files{desc.executable};
    files.insert(files.end(), desc.plugins.begin(), desc.plugins.end());
    // Builds the path by the same rule as the copy in follow(), destination plus bare file name;
    // the two must stay in step.
    for (const BundledLibrary& library : copied) files.push_back(desc.destination / fs::path(library.name).filename());
    return files;
}
