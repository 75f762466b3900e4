// The module loader on Windows: the demo's names mirrored (".so" tried as ".dll"), the DLLs
// loaded with LoadLibrary and their exports found undecorated.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/modules/module_loader.h"
#include "platform/modules/module_probe.h"
#include "tests/support/fixtures/binary_files.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/fixtures/temp_dir.h"
#include "vantor2_plugin.h"

namespace {

TEST(ModuleLoaderOnWindows, ALinuxNameIsTriedAsADllAndABareNameGetsTheSuffix) {
    struct Case {
        const char* written;
        const char* load;
        const char* retry;
    };
    for (const Case& c : std::vector<Case>{
             {"cube", "./cube", "./cube.dll"},
             {"cube.so", "./cube.so", "./cube.dll"},
             {"Cube.SO", "./Cube.SO", "./Cube.dll"},
             {"cube.dll", "./cube.dll", ""},
             {"fx\\glow.so", "fx/glow.so", "fx/glow.dll"},
             {"data.d/glow", "data.d/glow", "data.d/glow.dll"},
         }) {
        EXPECT_EQ(ModuleLoadPath(c.written), c.load) << c.written;
        EXPECT_EQ(ModuleRetryPath(c.written), c.retry) << c.written;
    }
}

TEST(ModuleLoaderOnWindows, ADllNamedSoInTheDemoLoadsAndItsExportsAreCalledAsTheSdkDeclares) {
    TempWorkDir dir;
    installTestPlugin("recorder.so", "plugins/rec.dll");
    installTestPlugin("execute_only.so", "plugins/only.dll");
    void* rec = OpenModule("plugins\\rec.so");
    ASSERT_NE(rec, nullptr);
    for (const char* name : {"InitDLL", "AssignController", "setTimeDLL", "getBlockInfo", "ExecuteDLL", "FreeDLL"})
        EXPECT_NE(ModuleSymbol(rec, name), nullptr) << name;
    // Undecorated names only: nothing answers to the decorated form or another spelling.
    EXPECT_EQ(ModuleSymbol(rec, "_ExecuteDLL@4"), nullptr);
    EXPECT_EQ(ModuleSymbol(rec, "executedll"), nullptr);
    void* only = OpenModule("plugins/only");
    ASSERT_NE(only, nullptr);
    // A file without an extension loads by its own name, which LoadLibrary would give ".dll".
    installTestPlugin("recorder.so", "bare");
    EXPECT_NE(OpenModule("bare"), nullptr);
    EXPECT_EQ(ModuleSymbol(only, "InitDLL"), nullptr);

    reinterpret_cast<Vantor2Entry>(ModuleSymbol(rec, "ExecuteDLL"))("1,2,0,0");
    reinterpret_cast<Vantor2Entry>(ModuleSymbol(only, "ExecuteDLL"))("3,0,0");
    EXPECT_EQ(readPluginCalls(),
              (std::vector<PluginCall>{{"rec.dll", "ExecuteDLL", "1,2,0,0"}, {"only.dll", "ExecuteDLL", "3,0,0"}}));
}

// Windows finds a name in another case by itself; the look-up names the file as stored, and
// that it was found by its case, which the tools warn about as on Linux.
TEST(ModuleLoaderOnWindows, ANameInAnotherCaseLoadsAsTheSystemFindsIt) {
    TempWorkDir dir;
    installTestPlugin("recorder.so", "plugins/rec.dll");
    EXPECT_NE(OpenModule("PLUGINS\\REC.SO"), nullptr);
    const FoundFile file = FindModule("PLUGINS\\REC.SO");
    EXPECT_TRUE(file.found);
    EXPECT_EQ(file.path, "plugins/rec.dll");
    EXPECT_TRUE(file.caseDiffers);
}

TEST(ModuleLoaderOnWindows, SaysWhyAModuleDoesNotLoad) {
    TempWorkDir dir;
    writeFile("text.dll", "not a library\n");
    std::filesystem::create_directory("folder.dll");
    std::string why;
    EXPECT_EQ(OpenModule("missing", &why), nullptr);
    EXPECT_EQ(why, "./missing: No such file or directory; ./missing.dll: No such file or directory");
    EXPECT_EQ(OpenModule("folder.dll", &why), nullptr);
    EXPECT_EQ(why, "./folder.dll: a directory, not a library");
    EXPECT_EQ(OpenModule("text.dll", &why), nullptr);
    EXPECT_EQ(why.rfind("./text.dll: ", 0), 0u) << why;
    EXPECT_GT(why.size(), std::string("./text.dll: ").size()) << "the system's reason is said";

    // Files that are libraries, but not for this player, are named for what they are; the x86
    // DLL of the other width is a 32-bit one for the x86-64 build, a 64-bit one for the x86 build.
    writeFile("tunnel.dll", craftElf({.machine = 183}));
#ifdef _WIN64
    writeFile("other.dll", craftPe({.machine = 0x14c, .bits = 32}));
    const char* otherWidth = "./other.dll: a 32-bit x86 DLL; this player runs x86-64 code";
#else
    writeFile("other.dll", craftPe({.machine = 0x8664, .bits = 64}));
    const char* otherWidth = "./other.dll: a 64-bit x86-64 DLL; this player runs x86 code";
#endif
    const struct {
        const char* name;
        const char* why;
    } foreign[] = {
        {"tunnel.dll", "./tunnel.dll: an AArch64 library for Linux; this player loads Windows DLLs"},
        {"other.dll", otherWidth},
        {"text.dll", "./text.dll: not a DLL (no PE header)"},
    };
    for (const auto& c : foreign) {
        EXPECT_EQ(OpenModule(c.name, &why), nullptr) << c.name;
        EXPECT_EQ(why, c.why);
        // The inspector's probe says the same.
        const ModuleProbe probe = ProbeModule(c.name, {"ExecuteDLL"});
        EXPECT_EQ(probe.outcome, ModuleProbe::Outcome::NotLoaded) << c.name;
        EXPECT_EQ(probe.error, c.why);
    }

    // A real DLL cut short past its headers passes the check of the file and is refused by the
    // system, whose message has its placeholder filled.
    const std::string dll = readFile(builtTestPlugin("recorder.so"));
    writeFile("cut.dll", dll.substr(0, dll.size() / 3));
    EXPECT_EQ(OpenModule("cut.dll", &why), nullptr);
    EXPECT_EQ(why.rfind("./cut.dll: ", 0), 0u) << why;
    EXPECT_EQ(why.find('%'), std::string::npos) << why;
    EXPECT_GT(why.size(), std::string("./cut.dll: ").size()) << why;
}

}  // namespace
