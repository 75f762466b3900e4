#include "platform/module_loader.h"

#include <gtest/gtest.h>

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

}  // namespace
