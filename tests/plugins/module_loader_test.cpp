/*
 * Checks how a written module name becomes an open library, and what is said when it does not. A
 * name yields a first path and perhaps a retry path; OpenModule tries them in that order, and
 * ModuleSymbol then looks up exports in the handle it returned. A replaced opener stays in force
 * between calls, so the test that sets one must also put the system loader back. The failure tests
 * write whole, damaged and foreign files into a temporary working directory and compare the exact
 * reasons, first loading in place and then through a copier.
 */
#include "platform/modules/module_loader.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fixtures/binary_files.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

// A bare name gets "./" because dlopen searches the system's library directories for a name
// without a slash. The retry swaps a .dll ending, in any letter case, for .so, or adds .so when
// there is no extension; other extensions get no retry. Only the last path component counts, so
// the dot in "data.d/glow" is not taken for an extension.
TEST(ModuleLoader, PathsStayRelativeAndUseForwardSlashes) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // written name, first path, retry path ("" = none)
        {"cube", "./cube", "./cube.so"},
        {"cube.dll", "./cube.dll", "./cube.so"},
        {"Cube.DLL", "./Cube.DLL", "./Cube.so"},
        {"cube.so", "./cube.so", ""},
        {"fx\\glow.dll", "fx/glow.dll", "fx/glow.so"},
        {"data.d/glow", "data.d/glow", "data.d/glow.so"},
        {"./cube.ext", "./cube.ext", ""},
        {"/abs/cube", "/abs/cube", "/abs/cube.so"},
    };
    for (const auto& [written, first, retry] : cases) {
        EXPECT_EQ(ModuleLoadPath(written), first) << written;
        EXPECT_EQ(ModuleRetryPath(written), retry) << written;
    }
}

TEST(ModuleLoader, AReplacedOpenerIsHandedEachPathInTurnInsteadOfTheSystem) {
    std::vector<std::string> tried;
    // Returning null makes every attempt fail, which drives OpenModule on to the retry path. The
    // function captures nothing, so the list reaches it through the user pointer.
    SetModuleOpener([](const char* path, void* user) -> void* {
        static_cast<std::vector<std::string>*>(user)->push_back(path);
        return nullptr;
    }, &tried);
    EXPECT_EQ(OpenModule("fx\\glow.dll"), nullptr);
    EXPECT_EQ(OpenModule("cube.so"), nullptr);
    // An empty name must fail before the opener is asked: the list expected below has two paths
    // for glow.dll, one for cube.so and none for this.
    EXPECT_EQ(OpenModule(""), nullptr);
    // A null opener brings back the system loader; without this, later loads in the process would
    // still go to the function above and its list.
    SetModuleOpener(nullptr, nullptr);
    EXPECT_EQ(tried, (std::vector<std::string>{"fx/glow.dll", "fx/glow.so", "./cube.so"}));

    // Back on the system loader, an existing library loads again.
    void* module = OpenModule(builtTestPlugin("recorder.so").c_str());
    EXPECT_NE(module, nullptr);
    EXPECT_NE(ModuleSymbol(module, "ExecuteDLL"), nullptr);
}

TEST(ModuleLoader, AnExportCountsOnlyWhenTheModuleItselfDefinesIt) {
    TempWorkDir dir;
    installTestPlugin("uses_helper.so", "uses_helper.so");
    // The helper is loaded first as the plug-in's dependency, under its real path, then opened
    // as a module of its own through a link: the same object under another name.
    std::filesystem::create_symlink(builtTestPlugin("libplugin_helper.so"), "helper_alias.so");
    void* plugin = OpenModule("uses_helper.so");
    void* helper = OpenModule("helper_alias.so");
    ASSERT_NE(plugin, nullptr);
    ASSERT_NE(helper, nullptr);

    EXPECT_NE(ModuleSymbol(plugin, "ExecuteDLL"), nullptr);
    EXPECT_EQ(ModuleSymbol(helper, "ExecuteDLL"), nullptr);
    for (const char* name : {"InitDLL", "AssignController", "setTimeDLL", "getBlockInfo", "FreeDLL"}) {
        // dlsym on a handle also searches the libraries that the module depends on, so a plain
        // lookup would credit the plug-in with the helper's functions. This line proves the trap
        // is really there before the next one expects ModuleSymbol to avoid it.
        ASSERT_NE(dlsym(plugin, name), nullptr) << name << ": the system finds the helper's through the plug-in";
        EXPECT_EQ(ModuleSymbol(plugin, name), nullptr) << name;
        EXPECT_NE(ModuleSymbol(helper, name), nullptr) << name;
        // The helper was opened through a link, so its handle's name differs from the path it was
        // first loaded by. Deciding ownership by comparing names would wrongly reject these.
        EXPECT_EQ(ModuleSymbol(helper, name), dlsym(helper, name)) << name;
    }
}

// Where the last segment of a library ends in its file.
size_t segmentsEnd(const std::string& library) {
    // Headers are copied out because bytes inside a string need not be aligned for these
    // structures. The input must be a complete library of the host's own width, as nothing here
    // checks its size.
    ElfW(Ehdr) header;
    std::memcpy(&header, library.data(), sizeof header);
    size_t end = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment;
        std::memcpy(&segment, library.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        // Counts the bytes stored in the file, not the size in memory, which can be larger where a
        // segment ends in zero-filled data.
        end = std::max<size_t>(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}

TEST(ModuleLoader, ALibraryCutShortIsRefusedInsteadOfCrashingTheLoader) {
    TempWorkDir dir;
    const std::string library = readFile(builtTestPlugin("recorder.so"));
    const size_t end = segmentsEnd(library);
    // Also keeps end - 4096 below from wrapping round, as sizes are unsigned.
    ASSERT_GT(end, 4096u);
    // dlopen itself would die of SIGBUS on most of these.
    for (size_t kept : {size_t{0}, size_t{40}, size_t{64}, size_t{600}, end / 2, end - 4096, end - 1}) {
        writeFile("cut.so", library.substr(0, kept));
        EXPECT_EQ(OpenModule("cut.so"), nullptr) << kept << " of " << end << " bytes";
    }
    writeFile("whole.so", library.substr(0, end));  // what follows the segments is not needed
    EXPECT_NE(OpenModule("whole.so"), nullptr);
}

TEST(ModuleLoader, SaysWhyAModuleDoesNotLoad) {
    TempWorkDir dir;
    const std::string library = readFile(builtTestPlugin("recorder.so"));
    writeFile("cut.so", library.substr(0, segmentsEnd(library) / 2));
    writeFile("text.so", "not a library\n");
    std::filesystem::create_directory("folder.so");
    // Its headers are sound, so it passes the check made beforehand and fails only in the system
    // loader, whose own words then appear in the reason.
    std::filesystem::copy_file(builtTestPlugin("undefined_symbol.so"), "needs.so");
    writeFile("loads.so", library);
    writeFile("short.so", library.substr(0, 30));
    writeFile("tunnel.so", craftElf({.machine = 183, .exports = {"ExecuteDLL"}}));
    writeFile("old.so", craftElf({.machine = 3, .bits = 32}));
    writeFile("fade.dll", craftPe({.exports = {"ExecuteDLL"}}));
    // With no extension, this name is tried as "./tool" and then "./tool.so", and the two reasons
    // are joined by a semicolon.
    writeFile("tool", craftPe({.machine = 0x14c, .bits = 32, .dll = false}));
    const struct {
        const char* name;
        const char* why;  // "" when it loads
    } cases[] = {
        {"missing", "./missing: No such file or directory; ./missing.so: No such file or directory"},
        {"cut.so", "./cut.so: cut short: a segment reaches past the end of the file"},
        {"text.so", "./text.so: not a shared library (no ELF header)"},
        {"folder.so", "./folder.so: a directory, not a library"},
        {"needs.so", "./needs.so: undefined symbol: vantor_test_function_nobody_defines"},
        {"short.so", "./short.so: cut short: its ELF header is incomplete"},
        // Libraries for another machine or system: dlopen's own words for them mislead.
        {"tunnel.so", "./tunnel.so: an AArch64 library; this player runs x86-64 code"},
        {"old.so", "./old.so: a 32-bit x86 library; this player runs x86-64 code"},
        {"fade.dll", "./fade.dll: a 64-bit x86-64 DLL for Windows; this player loads Linux libraries; "
                     "./fade.so: No such file or directory"},
        {"tool", "./tool: a 32-bit x86 program for Windows; this player loads Linux libraries; "
                 "./tool.so: No such file or directory"},
        {"loads", ""},  // the retry, "./loads.so", loads: nothing is said of the first path
    };
    for (const auto& c : cases) {
        // Starting with text in it shows that the reason is overwritten on failure and emptied on
        // success, as the "loads" row expects.
        std::string why = "left over";
        const bool loaded = OpenModule(c.name, &why) != nullptr;
        EXPECT_EQ(loaded, *c.why == '\0') << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }

    // Loaded from copies, every reason still names the path tried, never the copy; the library
    // that loads is the copy, a file the system loader has not seen.
    struct Copies {
        int made = 0;
    } copies;
    // A copier returns the path to load instead of the given one, or an empty string after putting
    // its reason in whyNot. The number in the name gives every copy a path of its own.
    const ModuleCopier copier{[](const std::string& path, std::string* whyNot, void* user) -> std::string {
        const std::string copy = "copies/" + std::to_string(++static_cast<Copies*>(user)->made) + ".so";
        std::filesystem::create_directories("copies");
        std::error_code error;
        std::filesystem::copy_file(path, copy, error);
        if (error) *whyNot = error.message();
        return error ? std::string() : copy;
    }, &copies};
    for (const auto& c : cases) {
        std::string why = "left over";
        void* module = OpenModule(c.name, &why, copier);
        EXPECT_EQ(module != nullptr, *c.why == '\0') << c.name << ", copied";
        EXPECT_EQ(why, c.why) << c.name << ", copied";
        // The loader's own record of the module holds the path it was opened by, which proves that
        // the copy was loaded and not the original.
        link_map* map = nullptr;
        if (module && dlinfo(module, RTLD_DI_LINKMAP, &map) == 0) {
            EXPECT_NE(std::string(map->l_name).find("copies/"), std::string::npos) << map->l_name;
        }
    }
    // In table order, needs.so becomes copies/1.so and fails on its symbol, then loads.so becomes
    // copies/2.so. Missing, cut and foreign files are turned away before the copier is called.
    EXPECT_EQ(copies.made, 2) << "only files that pass the check are copied: needs.so and loads.so";
}

}  // namespace
