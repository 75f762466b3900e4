// The Linux release's libraries: what travels beside the player and what stays the desktop's, the
// errors (each naming the file and what was expected), the version ceiling; and the built player
// and example plug-ins as a release takes them, so a regression shows without the clean root.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "lib/release_bundle/release_bundle.h"
#include "tests/support/fixtures/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path fixtures = BUNDLE_FIXTURES;

std::vector<std::string> copiedNames(const BundleResult& result) {
    std::vector<std::string> names;
    for (const BundledLibrary& library : result.copied) names.push_back(library.name);
    return names;
}

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string errorOf(const BundleDesc& desc) {
    try {
        bundleLibraries(desc);
    } catch (const BundleError& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(ReleaseBundle, copiesEveryNeedTheDesktopLacksAndFollowsTheirNeeds) {
    TempWorkDir dir;
    BundleDesc desc;
    desc.executable = fixtures / "vt_program";
    desc.destination = "release/lib";
    desc.searchDirs = {fixtures};
    const BundleResult result = bundleLibraries(desc);

    EXPECT_EQ(copiedNames(result), (std::vector<std::string>{"libvt_middle.so.1", "libvt_leaf.so.1"}));
    EXPECT_EQ(result.copied.at(0).neededBy, "vt_program");
    EXPECT_EQ(result.copied.at(1).neededBy, "libvt_middle.so.1");
    // The copy is the file, under the name it is needed by, not the build's symbolic link.
    EXPECT_EQ(result.copied.at(1).source, fs::canonical(fixtures / "libvt_leaf.so.1.0.0"));
    EXPECT_FALSE(fs::is_symlink("release/lib/libvt_leaf.so.1"));
    EXPECT_EQ(fs::file_size("release/lib/libvt_leaf.so.1"), fs::file_size(fixtures / "libvt_leaf.so.1.0.0"));
    // The desktop's libraries are named and never copied.
    EXPECT_TRUE(contains(result.fromDesktop, "libc.so.6"));
    EXPECT_TRUE(contains(result.fromDesktop, "libm.so.6"));
    EXPECT_EQ(std::distance(fs::directory_iterator("release/lib"), fs::directory_iterator()), 2);
    EXPECT_EQ(result.checkedFiles(desc),
              (std::vector<fs::path>{desc.executable, "release/lib/libvt_middle.so.1", "release/lib/libvt_leaf.so.1"}));
}

TEST(ReleaseBundle, passesOverALibraryOfAnotherMachineAsTheLoaderDoes) {
    TempWorkDir dir;
    // A copy of the leaf marked as an arm64 file, in a folder searched first.
    std::ifstream in(fixtures / "libvt_leaf.so.1", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes[18] = static_cast<char>(183);  // e_machine: EM_AARCH64
    bytes[19] = 0;
    writeFile("arm64/libvt_leaf.so.1", bytes);
    BundleDesc desc;
    desc.executable = fixtures / "libvt_middle.so.1";
    desc.destination = "lib";
    desc.searchDirs = {fs::absolute("arm64"), fixtures};
    const BundleResult result = bundleLibraries(desc);
    ASSERT_EQ(copiedNames(result), std::vector<std::string>{"libvt_leaf.so.1"});
    EXPECT_EQ(result.copied[0].source, fs::canonical(fixtures / "libvt_leaf.so.1.0.0"));
}

TEST(ReleaseBundle, errorsNameTheFileAndWhatWasExpected) {
    TempWorkDir dir;
    fs::create_directory("empty");
    writeFile("notes.txt", std::string(100, 'x'));  // long enough for a header, but no ELF file
    std::ifstream in(fixtures / "libvt_leaf.so.1", std::ios::binary);
    std::string head(200, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    writeFile("cut.so", head);  // the ELF header, but the tables it points at are gone

    struct Case {
        fs::path executable;
        std::vector<fs::path> searchDirs;
        std::vector<std::string> expected;
    } cases[] = {
        {fixtures / "vt_program", {fs::absolute("empty")},
         {"vt_program: expected its library libvt_middle.so.1", fs::absolute("empty").string()}},
        {"notes.txt", {fixtures}, {"notes.txt: expected a 64-bit little-endian ELF file"}},
        {"cut.so", {fixtures}, {"cut.so: expected an ELF file read to its end, but the program headers lie past"}},
        {"missing.so", {fixtures}, {"missing.so: cannot be opened"}},
    };
    for (const Case& c : cases) {
        BundleDesc desc;
        desc.executable = c.executable;
        desc.destination = "lib";
        desc.searchDirs = c.searchDirs;
        const std::string error = errorOf(desc);
        for (const std::string& part : c.expected)
            EXPECT_NE(error.find(part), std::string::npos) << c.executable << ": " << error;
    }
}

TEST(VersionCeiling, comparesEachFamilyByNumber) {
    struct Case {
        const char* version;
        bool passes;
    } cases[] = {
        {"GLIBC_2.35", true},    {"GLIBC_2.36", false},   {"GLIBC_2.4", true},  // 4 < 35, not as text
        {"GLIBC_2.3.4", true},   {"GLIBC_2.35.1", false}, {"GLIBC_3.0", false},
        {"GLIBC_PRIVATE", false}, {"GLIBC_ABI_DT_RELR", false},
        {"GLIBCXX_3.4.30", true}, {"GLIBCXX_3.4.9", true}, {"GLIBCXX_3.4.31", false},
        {"CXXABI_1.3.13", true}, {"CXXABI_1.3.14", false}, {"CXXABI_TM_1", true},
        {"GCC_12.0.0", true},    {"GCC_3.0", true},       {"GCC_13.0.0", false},
        {"OPENSSL_3.0.0", true},  // no ceiling of ours
    };
    for (const Case& c : cases) EXPECT_EQ(!ceilingProblem(c.version), c.passes) << c.version;
}

TEST(VersionCeiling, namesTheFileTheSymbolAndTheVersion) {
    const fs::path file = fixtures / "libvt_new_glibc.so.1";
    const auto findings = findVersionsAboveCeiling({fixtures / "vt_program", file});
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].file, file);
    EXPECT_EQ(findings[0].symbol, "arc4random");
    EXPECT_EQ(findings[0].version, "GLIBC_2.36");
    EXPECT_EQ(findings[0].library, "libc.so.6");
    EXPECT_EQ(findings[0].text(), file.string() + ": needs arc4random@GLIBC_2.36 from libc.so.6, above GLIBC_2.35");
}

// The player and the example plug-ins as this machine built them, with the libraries a release
// copies for them: all of them run on the oldest desktop a release is meant for.
TEST(LinuxRelease, thePlayerPluginsAndCopiesNeedNothingAboveTheCeiling) {
    TempWorkDir dir;
    BundleDesc desc;
    desc.executable = PLAYER;
    for (const auto& entry : fs::directory_iterator(EXAMPLE_PLUGIN_DIR)) desc.plugins.push_back(entry.path());
    ASSERT_FALSE(desc.plugins.empty());
    desc.destination = "lib";
    const BundleResult result = bundleLibraries(desc);

    std::string found;
    for (const VersionFinding& finding : findVersionsAboveCeiling(result.checkedFiles(desc)))
        found += finding.text() + "\n";
    EXPECT_EQ(found, "");
    // What the desktop lacks travels, the needs of the copies and of the plug-ins too.
    const auto names = copiedNames(result);
    for (const char* name : {"libSDL2-2.0.so.0", "libopenmpt.so.0", "libogg.so.0", "libstb.so.0"})
        EXPECT_TRUE(contains(names, name)) << name;
    EXPECT_FALSE(contains(names, "libGL.so.1"));
}

TEST(LinuxRelease, thePlayerLooksForLibrariesBesideItselfForEveryObjectItLoads) {
    const ElfDynamic player = readElfDynamic(PLAYER);
    // DT_RPATH, which serves the copies' and the plug-ins' needs too; DT_RUNPATH would not, and an
    // empty entry would search the working folder.
    // (A sanitizer build's runtime folder may stand beside it.)
    EXPECT_TRUE(contains(player.rPath, "$ORIGIN/lib"));
    EXPECT_FALSE(contains(player.rPath, ""));
    EXPECT_TRUE(player.runPath.empty());
}
