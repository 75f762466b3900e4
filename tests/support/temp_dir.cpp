/*
 * Gives a test a new folder as its working directory, with helpers that write, read and copy files
 * by paths relative to it. The constructor remembers the old directory before moving, and the
 * destructor goes back and deletes the folder. The working directory belongs to the whole process,
 * so threads share it, and nested TempWorkDir objects must end in reverse order.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// A new folder under the system's temporary folder, made by this call alone.
std::string makeTemporaryFolder() {
#ifdef _WIN32
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path path = fs::temp_directory_path() / ("vantor-test-" + std::to_string(random()));
        std::error_code error;
        // create_directory returns false for a folder that already exists, so a clash draws
        // another number instead of sharing that folder.
        if (fs::create_directory(path, error)) return path.string();
    }
    throw std::runtime_error("cannot make a temporary folder");
#else
    std::string pattern = (fs::temp_directory_path() / "vantor-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
#endif
}
}  // namespace

TempWorkDir::TempWorkDir() {
    previous_ = fs::current_path().string();
    path_ = makeTemporaryFolder();
    fs::current_path(path_);
}

TempWorkDir::~TempWorkDir() {
    // A destructor must not throw, so errors are dropped. Leaving the folder comes first because
    // some systems refuse to delete a current directory.
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

void writeFile(const std::string& path, std::string_view content) {
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // A failed open sets the stream's state too, so it is reported here as well.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A missing file is not an error here: the result is an empty string.
    text << in.rdbuf();
    return text.str();
}

void installTestPlugin(const std::string& builtName, const std::string& asPath) {
    fs::path to(asPath);
    if (to.has_parent_path()) fs::create_directories(to.parent_path());
    fs::copy_file(builtTestPlugin(builtName), to, fs::copy_options::overwrite_existing);
}

// The plug-ins are built with the system's suffix; tests name them all ".so".
std::string builtTestPlugin(const std::string& builtName) {
#ifdef _WIN32
    std::string name = builtName;
    // "recorder.so" becomes "recorder.dll"; other endings stay as they are.
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0) name.replace(name.size() - 3, 3, ".dll");
    return std::string(TEST_PLUGIN_DIR) + "/" + name;
#else
    return std::string(TEST_PLUGIN_DIR) + "/" + builtName;
#endif
}
