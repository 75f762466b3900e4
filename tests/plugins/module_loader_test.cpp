#include "platform/module_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    SetModuleOpener([](const char* path, void* user) -> void* {
        static_cast<std::vector<std::string>*>(user)->push_back(path);
        return nullptr;
    }, &tried);
    EXPECT_EQ(OpenModule("fx\\glow.dll"), nullptr);
    EXPECT_EQ(OpenModule("cube.so"), nullptr);
    EXPECT_EQ(OpenModule(""), nullptr);
    SetModuleOpener(nullptr, nullptr);
    EXPECT_EQ(tried, (std::vector<std::string>{"fx/glow.dll", "fx/glow.so", "./cube.so"}));

    // Back on the system loader, an existing library loads again.
    void* module = OpenModule(TEST_PLUGIN_DIR "/recorder.so");
    EXPECT_NE(module, nullptr);
    EXPECT_NE(ModuleSymbol(module, "ExecuteDLL"), nullptr);
}

}  // namespace
