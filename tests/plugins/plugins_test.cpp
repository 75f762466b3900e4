/*
 * Checks how the plug-in registry loads modules, finds them by name and passes calls on to them.
 * Add loads and initialises a module at once, so a test installs its files first; after that a
 * module is reached through IndexOf and Modules, or all of them through a broadcast. The test
 * plug-ins record the calls they receive, and readPluginCalls gives them back in order. That
 * record also holds the calls made while loading, so some tests clear it before the part they
 * check.
 */
#include "plugins/plugins.h"

#include <gtest/gtest.h>

#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

using Calls = std::vector<PluginCall>;

// Every test runs in a fresh working directory, where the recording plug-ins leave their calls.
class PluginRegistry : public testing::Test {
protected:
    // gtest builds a new fixture for each test, and this member outlives the test body's locals,
    // so the directory is still there when the registry is destroyed.
    TempWorkDir dir;
};

TEST_F(PluginRegistry, LoadsInOrderAndInitialisesEachModuleBeforeTheNext) {
    // The files are installed in the opposite order to the Add calls, so the recorded order can
    // only come from Add.
    installTestPlugin("recorder.so", "first.so");
    installTestPlugin("recorder.so", "second.so");
    TPlugins registry;
    registry.Add("second.so");
    registry.Add("first.so");
    EXPECT_EQ(readPluginCalls(), (Calls{{"second.so", "InitDLL", ""},
                                        {"second.so", "AssignController", "data/controllers.txt"},
                                        {"first.so", "InitDLL", ""},
                                        {"first.so", "AssignController", "data/controllers.txt"}}));
    EXPECT_EQ(registry.ModuleCount(), 2);
    EXPECT_EQ(registry.IndexOf("first.so"), 1);
    EXPECT_TRUE(registry.Modules()[0]->isloaded());
    EXPECT_NE(registry.Modules()[0]->FreeEntry, nullptr);  // looked up, never called
}

TEST_F(PluginRegistry, ANameIsLoadedOncePerRun) {
    installTestPlugin("recorder.so", "a.so");
    TPlugins registry;
    registry.Add("a.so");
    registry.Add("a.so");
    // An empty name is ignored: it takes no slot, unlike a name that fails to load.
    registry.Add("");
    EXPECT_EQ(registry.ModuleCount(), 1);
    // The two records are InitDLL and AssignController from the one load; initialising the module
    // again would make four.
    EXPECT_EQ(readPluginCalls().size(), 2u);
}

TEST_F(PluginRegistry, NamesDifferingInCaseAreTwoModulesAddressedExactly) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows' file names ignore case: A.so and a.so are one file there";
#endif
    installTestPlugin("recorder.so", "A.so");
    installTestPlugin("recorder.so", "a.so");
    TPlugins registry;
    registry.Add("A.so");
    registry.Add("a.so");
    clearPluginCalls();
    // a.so has index 1 and is called first. A look-up that ignored case would find A.so at index 0
    // for both names, and the records would differ.
    registry.Modules()[registry.IndexOf("a.so")]->Execute("lower");
    registry.Modules()[registry.IndexOf("A.so")]->Execute("upper");
    EXPECT_EQ(readPluginCalls(), (Calls{{"a.so", "ExecuteDLL", "lower"}, {"A.so", "ExecuteDLL", "upper"}}));
    EXPECT_EQ(registry.IndexOf("A.SO"), -1);
}

TEST_F(PluginRegistry, AFailedNameKeepsItsSlotAndIsNeverRetried) {
    // Two kinds of failure: missing.so has no file, while broken.so has one that can't be loaded.
    installTestPlugin("not_a_module.so", "broken.so");
    TPlugins registry;
    registry.Add("missing.so");
    registry.Add("broken.so");
    ASSERT_EQ(registry.ModuleCount(), 2);
    EXPECT_FALSE(registry.Modules()[0]->isloaded());
    // A failed module has an empty name, so IndexOf no longer finds it by the written one,
    // although Names still counts it.
    EXPECT_EQ(registry.Modules()[0]->Name(), "");
    EXPECT_EQ(registry.IndexOf("missing.so"), -1);
    EXPECT_EQ(registry.Names.Count(), 2);

    // Even once the file exists, the name is not loaded again.
    installTestPlugin("recorder.so", "missing.so");
    registry.Add("missing.so");
    EXPECT_EQ(registry.ModuleCount(), 2);
    EXPECT_TRUE(readPluginCalls().empty());
    // An empty name finds the first failed module, which receives nothing.
    ASSERT_EQ(registry.IndexOf(""), 0);
    // Neither Execute on a failed module nor a broadcast that passes over two of them makes a
    // call.
    registry.Modules()[0]->Execute("x");
    registry.BroadcastTime("1");
    EXPECT_TRUE(readPluginCalls().empty());
}

TEST_F(PluginRegistry, AModuleWithOnlyExecuteReceivesOnlyItsCommands) {
    installTestPlugin("execute_only.so", "exec.so");
    installTestPlugin("recorder.so", "full.so");
    TPlugins registry;
    registry.Add("exec.so");
    registry.Add("full.so");
    registry.BroadcastTime("1234");
    registry.BroadcastBlockInfo("0,5000,1234");
    registry.Modules()[0]->Execute("1,2,0,0");
    // exec.so is added first, yet the record starts with full.so: functions a module lacks are
    // skipped, while its ExecuteDLL still works.
    EXPECT_EQ(readPluginCalls(), (Calls{{"full.so", "InitDLL", ""},
                                        {"full.so", "AssignController", "data/controllers.txt"},
                                        {"full.so", "setTimeDLL", "1234"},
                                        {"full.so", "getBlockInfo", "0,5000,1234"},
                                        {"exec.so", "ExecuteDLL", "1,2,0,0"}}));
}

TEST_F(PluginRegistry, ALibraryThatPluginsShareReceivesNothingMeantForThem) {
#ifdef _WIN32
    GTEST_SKIP() << "GetProcAddress reads the module's own exports alone; the helper library is built on Linux only";
#endif
    // Both plug-ins define ExecuteDLL alone and link one helper that exports the other five.
    installTestPlugin("uses_helper.so", "a.so");
    // dlsym on a module's handle also searches the libraries it depends on. Without a check that a
    // symbol is the module's own, the helper would be initialised and sent the time once for each
    // plug-in.
    installTestPlugin("uses_helper.so", "b.so");
    TPlugins registry;
    registry.Add("a.so");
    registry.Add("b.so");
    registry.BroadcastTime("1234");
    registry.BroadcastBlockInfo("0,5000,1234");
    registry.Modules()[1]->Execute("2,0,0");
    registry.Modules()[0]->Execute("1,0,0");
    EXPECT_EQ(readPluginCalls(), (Calls{{"b.so", "ExecuteDLL", "2,0,0"}, {"a.so", "ExecuteDLL", "1,0,0"}}));
    // The helper exports FreeDLL as well, so a null entry shows that the check covers functions
    // that are only looked up.
    EXPECT_EQ(registry.Modules()[0]->FreeEntry, nullptr);
}

TEST_F(PluginRegistry, TheWrittenNameIsKeptWhenTheRetryLoads) {
    // The demo names the other system's files; this system's are loaded in their place.
#ifdef _WIN32
    const std::string own = ".dll", other = ".so", otherInCapitals = ".SO";
#else
    const std::string own = ".so", other = ".dll", otherInCapitals = ".DLL";
#endif
    installTestPlugin("recorder.so", "cube" + own);
    installTestPlugin("recorder.so", "fx/glow" + own);
    TPlugins registry;
    registry.Add("cube" + other);                 // loads ./cube + own
    // Slots go by the written name, not the file, so "cube" gets a second slot for the file
    // already loaded for the first.
    registry.Add("cube");                         // the same file under another name
    registry.Add("fx\\glow" + otherInCapitals);  // loads fx/glow + own
    ASSERT_EQ(registry.ModuleCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(registry.Modules()[i]->isloaded()) << i;
    EXPECT_EQ(registry.IndexOf("cube" + other), 0);
    EXPECT_EQ(registry.IndexOf("cube"), 1);
    EXPECT_EQ(registry.IndexOf("fx\\glow" + otherInCapitals), 2);
    // The name of the file that was really loaded finds nothing, since no Add call wrote it.
    EXPECT_EQ(registry.IndexOf("cube" + own), -1);
}

TEST_F(PluginRegistry, ABareNameIsNeverLookedUpOnTheSystemSearchPath) {
    // libm is on every system's search path, but not in the working directory.
    TPlugins registry;
    // On Linux dlopen finds both libraries when given the bare name, so the load must be tied to
    // the working directory to fail here.
    registry.Add("libm.so.6");
    registry.Add("libc.so.6");
    EXPECT_FALSE(registry.Modules()[0]->isloaded());
    EXPECT_FALSE(registry.Modules()[1]->isloaded());
}

TEST_F(PluginRegistry, WhatAPluginWritesIntoItsTextNeverReachesLaterCalls) {
    installTestPlugin("scribbler.so", "scribbler.so");
    installTestPlugin("recorder.so", "witness.so");
    TPlugins registry;
    // The scribbler goes first so that it has the broadcast text before the witness does; the
    // other way round, the witness would get it unspoilt in any case.
    registry.Add("scribbler.so");
    registry.Add("witness.so");
    clearPluginCalls();
    registry.BroadcastTime("1,2,3");
    registry.Modules()[0]->Execute("a,b");
    // The same text is sent twice, because damage done by the first call would show only in the
    // second record.
    registry.Modules()[0]->Execute("a,b");
    EXPECT_EQ(readPluginCalls(), (Calls{{"scribbler.so", "setTimeDLL", "1,2,3"},
                                        {"witness.so", "setTimeDLL", "1,2,3"},
                                        {"scribbler.so", "ExecuteDLL", "a,b"},
                                        {"scribbler.so", "ExecuteDLL", "a,b"}}));
}

TEST_F(PluginRegistry, AnEmptyRegistryFindsNothingAndBroadcastsNothing) {
    TPlugins registry;
    EXPECT_EQ(registry.IndexOf("x"), -1);
    registry.BroadcastTime("1");
    registry.BroadcastBlockInfo("1,2,3");
    // No plug-in has run in this directory, so readPluginCalls has to give an empty list when
    // nothing was ever recorded.
    EXPECT_TRUE(readPluginCalls().empty());
}

}  // namespace
