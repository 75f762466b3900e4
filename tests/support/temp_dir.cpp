/*
 * Gives a test its own working directory and helpers to fill it with files and plug-ins. The
 * working directory belongs to the whole process, so relative paths resolve inside it until the
 * destructor switches back.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

TempWorkDir::TempWorkDir() {
    previous_ = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "vantor-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    fs::current_path(path_);
}

TempWorkDir::~TempWorkDir() {
    std::error_code ignored;
    // The error_code overloads report failures without throwing, as a destructor must not.
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

void writeFile(const std::string& path, std::string_view content) {
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened yields an empty string, not an exception.
    text << in.rdbuf();
    return text.str();
}

void installTestPlugin(const std::string& builtName, const std::string& asPath) {
    fs::path to(asPath);
    if (to.has_parent_path()) fs::create_directories(to.parent_path());
    fs::copy_file(builtTestPlugin(builtName), to, fs::copy_options::overwrite_existing);
}

std::string builtTestPlugin(const std::string& builtName) { return std::string(TEST_PLUGIN_DIR) + "/" + builtName; }
