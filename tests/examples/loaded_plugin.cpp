/*
 * Loads a plug-in from a temporary copy, looks up its exports by name and passes texts to them;
 * the module is never closed, so the entry pointers stay valid.
 */
#include "tests/examples/loaded_plugin.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

LoadedPlugin::LoadedPlugin(const std::string& fileName) {
    static int copies = 0;
    const fs::path built = fs::path(EXAMPLE_PLUGIN_DIR) / fileName;
    // dlopen hands back the already loaded image for a file it knows, so process id and counter
    // give each load a distinct file.
    const fs::path copy = fs::temp_directory_path() /
                          ("vantor-example-" + std::to_string(getpid()) + "-" + std::to_string(++copies) + ".so");
    fs::copy_file(built, copy, fs::copy_options::overwrite_existing);
    void* module = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    fs::remove(copy);  // the loaded image stays; the file is not needed any more
    if (!module) throw std::runtime_error("cannot load " + built.string() + ": " + dlerror());
    auto find = [module](const char* name) { return reinterpret_cast<Vantor2Entry>(dlsym(module, name)); };
    init_ = find("InitDLL");
    controller_ = find("AssignController");
    time_ = find("setTimeDLL");
    block_ = find("getBlockInfo");
    execute_ = find("ExecuteDLL");
    if (!execute_) throw std::runtime_error(fileName + " has no ExecuteDLL");
}

void LoadedPlugin::call(Vantor2Entry entry, const char* text) {
    if (!entry) return;
    // The + 1 copies the terminating zero too; the buffer lasts only for this call.
    std::vector<char> buffer(text, text + std::char_traits<char>::length(text) + 1);
    entry(buffer.data());
}
