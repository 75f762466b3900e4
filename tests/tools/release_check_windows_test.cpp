// The release check on releases made of the Windows builds' own files: what the cross builds
// import is all on the clean-Windows list or in the release, and a 64-bit plug-in among the
// 32-bit build's files is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "programs/release/check/release_check.h"
#include "tests/support/fixtures/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string kBuilds = WINDOWS_BUILD_DIR "/..";  // x86_64/ and i686/ beside each other

// The example demo as a release of one build: its player, the MinGW-built library it needs,
// the demo's data (the same for both) and the build's plug-ins.
void assemble(const std::string& arch, const std::string& folder) {
    const fs::path build = kBuilds + "/" + arch;
    fs::create_directories(folder);
    fs::copy_file(build / "vantor2-player.exe", folder + "/vantor2-player.exe");
    fs::copy_file(build / "libmpg123.dll", folder + "/libmpg123.dll");
    fs::copy(kBuilds + "/x86_64/example-demo/data", folder + "/data", fs::copy_options::recursive);
    fs::copy(build / "example-demo/plugins", folder + "/plugins", fs::copy_options::recursive);
}

std::string checked(const std::string& folder, int& status) {
    testing::internal::CaptureStdout();
    status = runReleaseCheck({folder});
    return testing::internal::GetCapturedStdout();
}

TEST(ReleaseCheckOfTheWindowsBuilds, EveryImportIsAllowedAndAForeignPluginIsNamed) {
    TempWorkDir dir;
    for (const char* arch : {"x86_64", "i686"}) {
        assemble(arch, arch);
        int status = -1;
        const std::string out = checked(arch, status);
        EXPECT_EQ(out.find(" needs "), std::string::npos) << out;
        EXPECT_EQ(out.find(" is a 64-bit"), std::string::npos) << out;
        EXPECT_EQ(out.find(" is a 32-bit"), std::string::npos) << out;
        EXPECT_NE(out.find("demo: ends by itself at 46.0 s"), std::string::npos) << out;
    }
    fs::copy_file(kBuilds + "/x86_64/example-demo/plugins/fade.dll", "i686/plugins/fade.dll", fs::copy_options::overwrite_existing);
    int status = -1;
    const std::string out = checked("i686", status);
    EXPECT_EQ(status, 2) << out;
    EXPECT_NE(out.find("error: plugins/fade.dll is a 64-bit x86-64 DLL; the player is a 32-bit x86 program"), std::string::npos) << out;
}

}  // namespace
