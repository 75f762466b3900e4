// The player as its users get it: `cmake --install` into a temporary prefix, then only what lies
// under that prefix. A plug-in project outside the source tree builds the guide's plug-in (read
// from the installed guide) against the installed SDK, with find_package(Vantor2) and with
// pkg-config and make, and the installed player plays a small demo with each build; the
// installed launcher plays the installed example demo. Everything runs under the X display.
#include <gtest/gtest.h>

#include <signal.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "tests/support/fixtures/demo_text.h"
#include "tests/support/processes/player_process.h"
#include "tests/support/fixtures/temp_dir.h"
#include "lib/window_grab/window_grab.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A shell command's exit status and output (kept in `log`).
struct Ran {
    int status = -1;
    std::string command, output;
    std::string describe() const { return command + "\n" + output; }
};
Ran run(const std::string& command, const fs::path& log) {
    const int status = std::system((command + " >'" + log.string() + "' 2>&1").c_str());
    return {status, command, slurp(log)};
}

// Every file and link under `root`, as paths relative to it.
std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
    return files;
}

std::vector<std::string> splitList(const std::string& list) {
    std::vector<std::string> items;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) items.push_back(item);
    return items;
}

// The player's window once its title shows a demo time of at least `ms`; none when it never
// does within the bound, which only a player that hangs reaches.
std::optional<RgbImage> frameAfter(PlayerProcess& player, long ms) {
    if (!player.waitForDemoTime(ms, 120)) return std::nullopt;
    return WindowGrab(player.pid()).grabPlayer();
}

// The exit code after `signal`, or -1 when it still runs at the bound.
int endWith(PlayerProcess& program, int signal) {
    program.signal(signal);
    return program.waitExit(120);
}

std::string outputOf(const PlayerProcess& program) { return program.standardOutput() + program.standardError(); }

std::array<int, 3> pixel(const RgbImage& image, int x, int y) {
    const uint8_t* p = &image.rgb[(size_t(y) * image.width + x) * 3];
    return {p[0], p[1], p[2]};
}

// One endless scene whose line goes to the guide's plug-in: a red square of half size 1.
const DemoText kPulseDemo = DemoText{.title = "Pulse test", .loadingText = "Please wait"}
    .scene("Pulse", 0, 1000000, {"plugins/pulse.so 1,1,0,0"}, {"plugins/pulse.so"});

class InstalledPlayer : public ::testing::Test {
protected:
    // One install for the whole suite, into a fresh folder outside the source tree.
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "vantor2-installed-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        prefix_ = root_ / "prefix";
        installed_ = run(std::string("'") + CMAKE_COMMAND + "' --install '" + BUILD_DIR + "' --prefix '" +
                             prefix_.string() + "'",
                         root_ / "install.log");
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    void SetUp() override { ASSERT_EQ(installed_.status, 0) << installed_.describe(); }

    // Plays kPulseDemo with `plugin` as plugins/pulse.so and checks that the square is drawn.
    static void playsThePulseDemo(const fs::path& plugin) {
        TempWorkDir dir;
        kPulseDemo.write();
        fs::create_directories("plugins");
        fs::copy_file(plugin, "plugins/pulse.so");
        PlayerProcess player((prefix_ / "bin/vantor2-player").string(), {"-w"});
        ASSERT_GT(player.pid(), 0);
        const std::optional<RgbImage> frame = frameAfter(player, 500);
        ASSERT_TRUE(frame) << "no window showing the demo's time: " << outputOf(player);
        EXPECT_EQ(pixel(*frame, frame->width / 2, frame->height / 2), (std::array<int, 3>{255, 0, 0}))
            << "the red square in the middle";
        EXPECT_EQ(pixel(*frame, 5, 5), (std::array<int, 3>{128, 128, 128})) << "the clear grey around it";
        EXPECT_EQ(endWith(player, SIGTERM), 0) << outputOf(player);
    }

    static inline fs::path root_, prefix_;
    static inline Ran installed_;
};

TEST_F(InstalledPlayer, InstallsProgramsSdkDocumentsAndExampleAndHonoursDestdir) {
    const std::set<std::string> files = filesUnder(prefix_);
    std::vector<std::string> expected = {
        "bin/vantor2-player", "bin/vantor2-example", "bin/vantor2-demo", "bin/vantor2-inspect",
        "include/vantor2/vantor2_plugin.h", "include/vantor2/vantor2_controllers.h", "include/vantor2/vantor2_files.h",
        "lib/cmake/Vantor2/Vantor2Config.cmake", "lib/cmake/Vantor2/Vantor2ConfigVersion.cmake",
        "lib/cmake/Vantor2/Vantor2Targets.cmake", "lib/cmake/Vantor2/vantor2_plugin.cmake",
        "share/pkgconfig/vantor2-plugin.pc",
        "share/doc/vantor2/GUIDE.md", "share/doc/vantor2/LICENSE", "share/doc/vantor2/README.md",
        "share/doc/vantor2/demo-file.md", "share/doc/vantor2/demo-source.md", "share/doc/vantor2/controllers.md",
        "share/man/man1/vantor2-player.1.gz", "share/man/man1/vantor2-example.1.gz", "share/man/man1/vantor2-demo.1.gz",
        "share/vantor2/example-demo/data/demo.file", "share/vantor2/example-demo/data/controllers.txt", "share/vantor2/example-demo/demo.toml",
        "bin/vantor2-release", "share/vantor2/release-kit/linux-x86_64/LICENSE.txt",
        "share/vantor2/release-kit/linux-x86_64/THIRD-PARTY-LICENSES.txt",
        "share/vantor2/release-kit/cmake/toolchain-mingw-x86_64.cmake", "share/vantor2/release-kit/cmake/toolchain-mingw-i686.cmake"};
    for (const std::string& plugin : splitList(EXAMPLE_PLUGINS))
        expected.push_back("lib/vantor2/example-demo/plugins/" + plugin + ".so");
    for (const std::string& path : expected) EXPECT_TRUE(files.count(path)) << path;
    // Programs only under names of our own: no test helpers, no make-module or grab-window.
    for (const std::string& path : files) {
        if (path.rfind("bin/", 0) == 0) {
            EXPECT_EQ(path.rfind("bin/vantor2-", 0), 0u) << path;
        }
    }

    // The same files again with DESTDIR, all of them below it.
    const fs::path stage = root_ / "stage", other = root_ / "other-prefix";
    const Ran staged = run("DESTDIR='" + stage.string() + "' '" + CMAKE_COMMAND + "' --install '" + BUILD_DIR +
                               "' --prefix '" + other.string() + "'",
                           root_ / "destdir.log");
    ASSERT_EQ(staged.status, 0) << staged.describe();
    EXPECT_FALSE(fs::exists(other)) << "installed outside DESTDIR";
    EXPECT_EQ(filesUnder(stage / other.relative_path()), files);
    EXPECT_EQ(filesUnder(stage).size(), files.size()) << "nothing else under DESTDIR";
}

// The example as installed is its source built: the installed vantor2-demo makes the same bytes
// from the installed source, as the man page of vantor2-example tells a user to do.
TEST_F(InstalledPlayer, InstalledDemoToolBuildsTheInstalledSourceIntoTheInstalledDemoFile) {
    const fs::path out = root_ / "rebuilt.file";
    const Ran built = run("'" + (prefix_ / "bin/vantor2-demo").string() + "' build '" +
                              (prefix_ / "share/vantor2/example-demo/demo.toml").string() + "' -o '" + out.string() + "'",
                          root_ / "demo-build.log");
    ASSERT_EQ(built.status, 0) << built.describe();
    EXPECT_EQ(slurp(out), slurp(prefix_ / "share/vantor2/example-demo/data/demo.file"));
}

// The installed release tool finds its Linux kit under the prefix: the installed player, the
// example plug-ins and the SDK that builds the demo's own plug-in project.
TEST_F(InstalledPlayer, InstalledReleaseToolMakesTheLinuxReleaseFromTheInstalledKit) {
    const fs::path out = root_ / "release";
    const Ran made = run("'" + (prefix_ / "bin/vantor2-release").string() + "' --linux --name tally -o '" + out.string() +
                             "' '" + RELEASE_FIXTURE_DIR + "'",
                         root_ / "release.log");
    ASSERT_EQ(made.status, 0) << made.describe();
    EXPECT_TRUE(fs::exists(out / "tally-linux-x86_64.tar.gz"));
    EXPECT_EQ(slurp(out / ".build/stage/tally-linux-x86_64/LICENSE.txt"), slurp(prefix_ / "share/doc/vantor2/LICENSE"));
    EXPECT_TRUE(fs::exists(out / ".build/stage/tally-linux-x86_64/plugins/Tally.so"));
    EXPECT_NE(slurp(out / ".build/plugins/linux-x86_64/CMakeCache.txt")
                  .find("Vantor2_DIR:UNINITIALIZED=" + (prefix_ / "lib/cmake/Vantor2").string()),
              std::string::npos)
        << "the demo's plug-ins were built against another SDK than the installed one";
    const Ran windows = run("'" + (prefix_ / "bin/vantor2-release").string() + "' --win64 -o '" + out.string() + "' '" +
                                RELEASE_FIXTURE_DIR + "'",
                            root_ / "release-win64.log");
    if (std::string(RELEASE_WINDOWS_KITS).empty()) {
        EXPECT_NE(windows.status, 0);
        EXPECT_NE(windows.output.find("has no Windows players"), std::string::npos) << windows.output;
    } else {  // a build that installs the Windows kits
        EXPECT_EQ(windows.status, 0) << windows.describe();
        EXPECT_TRUE(fs::exists(out / "tally-win64.zip"));
    }
}

TEST_F(InstalledPlayer, GuidePluginBuiltWithFindPackagePlays) {
    const fs::path project = root_ / "pulse-cmake";
    const Ran built = run(std::string("'") + CMAKE_COMMAND + "' -DGUIDE='" +
                              (prefix_ / "share/doc/vantor2/GUIDE.md").string() + "' -DOUT='" + project.string() +
                              "' -DCC='" + C_COMPILER + "' -DPREFIX='" + prefix_.string() + "' -P '" + GUIDE_BUILDER + "'",
                          root_ / "pulse-cmake.log");
    ASSERT_EQ(built.status, 0) << built.describe();
    EXPECT_NE(slurp(project / "build/CMakeCache.txt").find("Vantor2_DIR:PATH=" + (prefix_ / "lib/cmake/Vantor2").string()),
              std::string::npos)
        << "the SDK was found elsewhere than under the prefix";
    playsThePulseDemo(project / "build/pulse.so");
}

TEST_F(InstalledPlayer, GuidePluginBuiltWithPkgConfigAndMakePlays) {
    const fs::path project = root_ / "pulse-make";
    const Ran extracted = run(std::string("'") + CMAKE_COMMAND + "' -DGUIDE='" +
                                  (prefix_ / "share/doc/vantor2/GUIDE.md").string() + "' -DOUT='" + project.string() +
                                  "' -DEXTRACT_ONLY=ON -P '" + GUIDE_BUILDER + "'",
                              root_ / "pulse-extract.log");
    ASSERT_EQ(extracted.status, 0) << extracted.describe();
    const std::string pkgConfigPath = "PKG_CONFIG_PATH='" + (prefix_ / "share/pkgconfig").string() + "' ";
    const Ran flags = run(pkgConfigPath + "pkg-config --cflags vantor2-plugin", root_ / "pkg-config.log");
    ASSERT_EQ(flags.status, 0) << flags.describe();
    EXPECT_NE(flags.output.find("-I" + (prefix_ / "include").string()), std::string::npos) << flags.output;
    const Ran built = run(pkgConfigPath + "make -C '" + project.string() + "' CC='" + C_COMPILER + "'",
                          root_ / "pulse-make.log");
    ASSERT_EQ(built.status, 0) << built.describe();
    playsThePulseDemo(project / "pulse.so");
}

TEST_F(InstalledPlayer, ExampleLauncherPlaysTheInstalledDemoAndRemovesItsFolder) {
    TempWorkDir dir;
    const fs::path temporary = fs::path(dir.path()) / "tmp";
    fs::create_directories(temporary);
    // The launcher becomes the player, so the window belongs to the process started here.
    PlayerProcess launcher((prefix_ / "bin/vantor2-example").string(), {"-w"}, {{"TMPDIR", temporary.string()}});
    ASSERT_GT(launcher.pid(), 0);
    // At 5 s the demo shows its title over the gradient and the stars; without its plug-ins it
    // would show the grey the loading screen clears with.
    const std::optional<RgbImage> frame = frameAfter(launcher, 5000);
    ASSERT_TRUE(frame) << "no window showing the demo's time: " << outputOf(launcher);
    std::set<uint32_t> colours;
    int grey = 0;
    for (size_t i = 0; i + 2 < frame->rgb.size(); i += 3) {
        colours.insert(uint32_t(frame->rgb[i]) << 16 | uint32_t(frame->rgb[i + 1]) << 8 | frame->rgb[i + 2]);
        grey += frame->rgb[i] == 128 && frame->rgb[i + 1] == 128 && frame->rgb[i + 2] == 128;
    }
    EXPECT_GT(colours.size(), 100u);
    EXPECT_LT(grey, frame->width * frame->height / 100);
    // The one folder it plays in, with the installed data and plug-ins.
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(temporary)) folders.push_back(entry.path());
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(folders[0] / "data/demo.file"));
    EXPECT_TRUE(fs::is_directory(folders[0] / "plugins"));

    EXPECT_EQ(endWith(launcher, SIGTERM), 0) << outputOf(launcher);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!fs::is_empty(temporary) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(fs::is_empty(temporary)) << "the temporary folder is left behind";
}

}  // namespace
