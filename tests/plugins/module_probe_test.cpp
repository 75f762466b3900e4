// Probing a module in a child process: what loading it gives, without loading it here.
#include <gtest/gtest.h>

#include <algorithm>

#include <dlfcn.h>

#include "platform/modules/module_probe.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {
// The exports are compared as vectors, so order counts as well as content: the first row passes
// only if the probe gives the found names in this order.
const std::vector<std::string> kSix = {"InitDLL", "AssignController", "setTimeDLL", "getBlockInfo", "ExecuteDLL", "FreeDLL"};
using Outcome = ModuleProbe::Outcome;

// One module file, the name it is probed by, and what the probe must answer. A row whose built is
// null installs nothing, so the probe meets a missing file.
struct ProbeCase {
    const char* written;     // the name as a demo writes it
    const char* built;       // the test plug-in installed for it, or null
    const char* installedAs;
    Outcome outcome;
    bool found;
    // The path tried last: backslashes become slashes, .dll or no ending becomes .so, and a name
    // without a folder gets "./". When nothing is found the written ending stays, as in
    // ./missing.dll.
    const char* path;
    std::vector<std::string> exports;
    const char* errorHas;  // a part of the reason
};

const ProbeCase kCases[] = {
    {"fx\\rec.dll", "recorder.so", "fx/rec.so", Outcome::Loaded, true, "fx/rec.so", kSix, ""},
    {"exec", "execute_only.so", "exec.so", Outcome::Loaded, true, "./exec.so", {"ExecuteDLL"}, ""},
    // Its helper library exports the other five; they are not the module's own.
    {"uses_helper.so", "uses_helper.so", "uses_helper.so", Outcome::Loaded, true, "./uses_helper.so", {"ExecuteDLL"}, ""},
    {"none.so", "no_exports.so", "none.so", Outcome::Loaded, true, "./none.so", {}, ""},
    {"missing.dll", nullptr, nullptr, Outcome::NotLoaded, false, "./missing.dll", {}, "No such file or directory"},
    {"text.so", "not_a_module.so", "text.so", Outcome::NotLoaded, true, "./text.so", {}, "not a shared library"},
    {"needs.so", "undefined_symbol.so", "needs.so", Outcome::NotLoaded, true, "./needs.so", {}, "undefined symbol"},
    {"crash.so", "crash_on_load.so", "crash.so", Outcome::Crashed, true, "./crash.so", {}, "SIGSEGV"},
};

TEST(ModuleProbe, ReportsWhatLoadingGivesWhileTheModuleStaysOutOfThisProcess) {
    for (const ProbeCase& c : kCases) {
        SCOPED_TRACE(c.written);
        TempWorkDir dir;
        if (c.built) installTestPlugin(c.built, c.installedAs);
        const ModuleProbe probe = ProbeModule(c.written, kSix);
        EXPECT_EQ(probe.outcome, c.outcome) << probe.error;
        EXPECT_EQ(probe.found, c.found);
        EXPECT_EQ(probe.path, c.path);
        EXPECT_EQ(probe.exports, c.exports);
        // An empty errorHas is found at position 0 of any text, so this line proves nothing for
        // the loaded rows; the check below demands an empty error for them.
        EXPECT_NE(probe.error.find(c.errorHas), std::string::npos) << probe.error;
        if (c.outcome == Outcome::Loaded) {
            EXPECT_EQ(probe.error, "");
        }
        if (c.built) {
            // RTLD_NOLOAD gives a handle only for a library already in this process, so null shows
            // that the load happened elsewhere.
            EXPECT_EQ(dlopen(c.path, RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded in the caller";
        }
    }
}

// The description is called for in the child, and the module's other functions are listed, so
// that a name spelt nearly as one of the six can be pointed out.
TEST(ModuleProbe, HandsBackTheDescriptionAndTheOtherExports) {
    TempWorkDir dir;
    installTestPlugin("described.so", "described.so");
    installTestPlugin("misspelt.so", "misspelt.so");
    installTestPlugin("recorder.so", "recorder.so");
    const ModuleProbe described = ProbeModule("described.so", kSix, 10000, "DescribeDLL");
    EXPECT_TRUE(described.described);
    EXPECT_EQ(described.description.rfind("args: count:integer[1..100], size:number(0..]=1?\n", 0), 0u) << described.description;
    EXPECT_EQ(described.exports, (std::vector<std::string>{"setTimeDLL", "ExecuteDLL"}));
    EXPECT_EQ(described.otherExports, std::vector<std::string>{});  // DescribeDLL was asked for

    const ModuleProbe misspelt = ProbeModule("misspelt.so", kSix);  // not asked for DescribeDLL
    EXPECT_FALSE(misspelt.described);
    EXPECT_EQ(misspelt.exports, std::vector<std::string>{"ExecuteDLL"});
    std::vector<std::string> others = misspelt.otherExports;
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, (std::vector<std::string>{"DescribeDLL", "SetTimeDLL"}));

    const ModuleProbe plain = ProbeModule("recorder.so", kSix, 10000, "DescribeDLL");
    EXPECT_FALSE(plain.described);
    EXPECT_EQ(plain.description, "");
}

TEST(ModuleProbe, AModuleThatNeverFinishesLoadingIsReportedAsHung) {
    TempWorkDir dir;
    installTestPlugin("hang_on_load.so", "hang.so");
    const ModuleProbe probe = ProbeModule("hang.so", kSix, 300);
    EXPECT_EQ(probe.outcome, Outcome::Hung);
    // Searching backwards from position 0 can match only there, so this tests that the reason
    // begins with "hung".
    EXPECT_EQ(probe.error.rfind("hung", 0), 0u) << probe.error;
}
}  // namespace
