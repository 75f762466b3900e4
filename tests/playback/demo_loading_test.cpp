/*
 * Checks how the lines of a demo file turn into scenes, music and loaded plug-ins. Small helpers
 * assemble the records in file order, and the fixture writes them to a temporary data/demo.file
 * and reads it in two passes: the header pass starts the loading music, the full pass fills the
 * model, then opens the demo music and loads the plug-ins. A recording sound library and recording
 * plug-ins log their calls, so the tests can compare order as well as results. Errors arrive as
 * DemoFileError and their texts are compared whole. Tests with several rows give each row its own
 * library and demo.
 */
#include <gtest/gtest.h>

#include "common/demo_file_error.h"
#include "playback/demo.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/fixtures/recording_sound_library.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;
using Calls = std::vector<std::string>;

// Each line, the last too, ends in a newline, so the element at index i is line i + 1 of the file.
// The line numbers in the expected errors rest on this.
std::string joinLines(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

Lines header(const std::string& music = "", const std::string& loadingMusic = "") {
    return {"Title", music, loadingMusic, "Please wait", ""};
}

// Takes the left side by value and extends that copy, so shared pieces such as a header stay
// unchanged.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A layer record with no variables and the given script lines and plug-ins.
Lines layer(const std::string& name, const Lines& script = {}, const Lines& plugins = {}) {
    // A collection is written as its count, that many lines and one closing line: a count of n is
    // followed by n + 1 lines. Without the blank after each list, the reader would take the next
    // count for a line of the list. The last pair is an empty loading list.
    Lines out = {name, "0", std::to_string(script.size())};
    out = out + script + Lines{""};
    out.push_back(std::to_string(plugins.size()));
    out = out + plugins + Lines{""};
    return out + Lines{"0", ""};
}

// One scene 'Intro' from 0 to 10 s, one layer 'Layer 1' with the variable 'speed' = '2.5', the
// line 'cube speed[0]' and the plug-in 'cube'.
const Lines kIntroDemo = {
    "Title", "music.ogg", "loading.xm", "Please wait", "",
    "1", "Intro", "1", "0", "1000", "1", "Layer 1",
    "1", "0", "0", "0", "speed", "", "2.5", "", "", "", "", "", "",
    "1", "cube speed[0]", "", "1", "cube", "", "0", ""};

// Keeps the demo, its library and its working folder together. The demo is declared after the
// library it calls, so it is destroyed first.
class DemoReader : public testing::Test {
protected:
    // The first scene in a file fills this one instead of adding another, so a file with one scene
    // leaves one.
    DemoReader() { demo.AddScene("New Scene"); }

    void load(const Lines& lines) { load(joinLines(lines)); }
    // The header goes first because it is what starts the loading music; the second pass reads the
    // file again from its top.
    void load(const std::string& content) {
        writeFile("data/demo.file", content);
        demo.LoadHeader("data/demo.file");
        demo.LoadFromFile("data/demo.file");
    }
    // Loads and returns the error's text, or "" when there was none.
    std::string loadError(const std::string& content) {
        // Catches only the reader's own error type; another exception fails the test.
        try {
            load(content);
        } catch (const DemoFileError& e) {
            return e.what();
        }
        return "";
    }
    std::string loadError(const Lines& lines) { return loadError(joinLines(lines)); }

    TempWorkDir dir;
    RecordingSoundLibrary library;
    TDemo demo{library};
};

TEST_F(DemoReader, ReadsTheIntroDemo) {
    // The plug-in must be in place before the load, which ends by loading the plug-ins named in
    // the file.
    installTestPlugin("recorder.so", "cube");
    load(kIntroDemo);
    EXPECT_EQ(demo.model().HeaderText1, "Title");
    EXPECT_EQ(demo.model().MusicFile, "music.ogg");
    EXPECT_EQ(demo.model().LoadingMusicFile, "loading.xm");
    EXPECT_EQ(demo.model().LoadingText, "Please wait");
    EXPECT_EQ(demo.model().HeaderText5, "");
    EXPECT_EQ(demo.model().FileSceneCount, 1);
    ASSERT_EQ(demo.SceneCount(), 1);
    const TDemoScene& scene = *demo.model().Scenes[0];
    EXPECT_EQ(scene.Name, "Intro");
    EXPECT_EQ(scene.Blocks, (ADemoBlock{{0, 1000}}));
    ASSERT_EQ(scene.LayerCount(), 1);
    EXPECT_EQ(scene.Layers[0]->Name, "Layer 1");
    const TFX& fx = scene.Layers[0]->Effect;
    ASSERT_EQ(fx.Variables.Count(), 1);
    // One slot more than the count: the single record fills slot 0 and the other is spare.
    EXPECT_EQ(fx.Variables.Variables.size(), 2u);
    EXPECT_EQ(fx.Variables.Variables[0].Name, "speed");
    EXPECT_EQ(fx.Variables.Variables[0].Values[0], "2.5");
    EXPECT_EQ(fx.Variables.Variables[0].LastIndex, 0);
    // Items ends with an empty string after the stored lines, so one stored line compares as two
    // elements.
    EXPECT_EQ(fx.MainStack.Items(), (Lines{"cube speed[0]", ""}));
    EXPECT_EQ(fx.Plugins.Items(), (Lines{"cube", ""}));
    EXPECT_EQ(fx.LoadingStack.Count(), 0);
    EXPECT_EQ(fx.CompiledStack.Count(), 0);
    EXPECT_FALSE(fx.Compiled());

    // The loading music started once, while the header was read; the demo music is opened last
    // and not started; then the plug-in is loaded and initialised.
    EXPECT_EQ(library.calls, (Calls{"setOutput(2)", "setMixer(4)", "init(44100,32,0)", "songLoad(loading.xm)=1",
                                    "songPlay(1)", "songStop(1)", "songFree(1)", "close()", "setOutput(2)",
                                    "init(44100,32,0)", "streamOpen(music.ogg,8193,0,0)=2",
                                    "streamSetSyncCallback(2)"}));
    EXPECT_FALSE(demo.music().Playing());
    // The plug-in is given the controller file only after its InitDLL call.
    EXPECT_EQ(readPluginCalls(), (std::vector<PluginCall>{{"cube", "InitDLL", ""},
                                                          {"cube", "AssignController", "data/controllers.txt"}}));
    EXPECT_EQ(demo.loadSteps(), 0);  // no renderer, no loading frame
}

// The count is kept in the model as read, even when negative, but no scene record follows it: the
// line "ignored" must not become the scene's name.
TEST_F(DemoReader, ASceneCountOfZeroOrLessKeepsTheFirstScene) {
    for (const char* count : {"0", "-5"}) {
        RecordingSoundLibrary lib;
        TDemo d(lib);
        d.AddScene("New Scene");
        writeFile("data/demo.file", joinLines(header() + Lines{count, "ignored"}));
        // Works without LoadHeader too, as this pass reads the header lines itself.
        d.LoadFromFile("data/demo.file");
        EXPECT_EQ(d.model().FileSceneCount, std::stoi(count));
        ASSERT_EQ(d.SceneCount(), 1);
        EXPECT_EQ(d.model().Scenes[0]->Name, "New Scene");
        EXPECT_EQ(d.model().Scenes[0]->Layers[0]->Name, "New Layer");
        EXPECT_EQ(d.plugins().ModuleCount(), 0);
    }
}

// A scene starts with one layer, "New Layer". The first record renames it and the later ones add
// layers, so a count of 3 gives three and not four, while a count of 0 leaves the starting layer
// under its own name.
TEST_F(DemoReader, LayerCountsDecideWhichLayersAreNamedAndAdded) {
    load(header() + Lines{"2", "One", "0", "3"} + layer("A") + layer("B") + layer("C") +
         Lines{"Two", "0", "0"});
    ASSERT_EQ(demo.SceneCount(), 2);
    const TDemoScene& one = *demo.model().Scenes[0];
    ASSERT_EQ(one.LayerCount(), 3);
    EXPECT_EQ(one.Layers[0]->Name, "A");
    EXPECT_EQ(one.Layers[1]->Name, "B");
    EXPECT_EQ(one.Layers[2]->Name, "C");
    const TDemoScene& two = *demo.model().Scenes[1];
    EXPECT_EQ(two.Name, "Two");
    ASSERT_EQ(two.LayerCount(), 1);
    EXPECT_EQ(two.Layers[0]->Name, "New Layer");
    EXPECT_EQ(two.Layers[0]->Effect.MainStack.Count(), 0);
}

// The reader must supply both the scene and its first layer before filling them; the scenes and
// layers then match those of a demo that had its first scene.
TEST_F(DemoReader, ADemoWithoutItsFirstSceneGetsOneInsteadOfFailing) {
    RecordingSoundLibrary lib;
    TDemo bare(lib);  // AddScene was never called
    writeFile("data/demo.file", joinLines(header() + Lines{"2", "One", "0", "2"} + layer("A") + layer("B") +
                                          Lines{"Two", "0", "1"} + layer("C")));
    bare.LoadFromFile("data/demo.file");
    ASSERT_EQ(bare.SceneCount(), 2);
    EXPECT_EQ(bare.model().Scenes[0]->Name, "One");
    ASSERT_EQ(bare.model().Scenes[0]->LayerCount(), 2);
    EXPECT_EQ(bare.model().Scenes[0]->Layers[1]->Name, "B");
    EXPECT_EQ(bare.model().Scenes[1]->Layers[0]->Name, "C");
}

TEST_F(DemoReader, IntegersSkipBlankLinesAndAcceptSignsAndHexadecimal) {
    // The blank line is skipped, then "1" is the scene count and "4" the block count, the words
    // behind them being ignored. "$", "0x" and "x" mark hexadecimal, with a sign in front if any,
    // so $10 and -$10 give the block {16, -16}. The final -1 is the layer count, which leaves the
    // starting layer.
    load(header() + Lines{"", "  1  extra words", "S", "\t4 blocks", "+7", "-3", "$10", "-$10", "0x7fffffff",
                          "x8", "-2147483648", "0", "-1"});
    ASSERT_EQ(demo.SceneCount(), 1);
    EXPECT_EQ(demo.model().Scenes[0]->Blocks,
              (ADemoBlock{{7, -3}, {16, -16}, {2147483647, 8}, {-2147483647 - 1, 0}}));
    EXPECT_EQ(demo.model().Scenes[0]->LayerCount(), 1);
}

TEST_F(DemoReader, VariableRecordsHoldFlagsLastIndexAndAlternatingTexts) {
    struct Case {
        const char* flag;
        bool value;
    };
    // 257 and -255 have a low byte of 1 and read as true; 256 has a low byte of 0 and reads as
    // false, and so does 2.
    const Case flags[] = {{"1", true}, {"257", true}, {"-255", true}, {"2", false}, {"0", false}, {"256", false}};
    for (const Case& c : flags) {
        RecordingSoundLibrary lib;
        TDemo d(lib);
        d.AddScene("New Scene");
        // After the variable count come the first flag, the second flag, the last index, the name
        // and eight texts. The three closing -1 counts give the collections no lines at all.
        writeFile("data/demo.file",
                  joinLines(header() + Lines{"1", "S", "0", "1", "L", "1", c.flag, "0", "260", "v", "a", "b", "c",
                                             "d", "e", "f", "g", "h", "-1", "-1", "-1"}));
        d.LoadFromFile("data/demo.file");
        const RVariable& v = d.model().Scenes[0]->Layers[0]->Effect.Variables.Variables[0];
        EXPECT_EQ(v.FlagA, c.value) << c.flag;
        EXPECT_FALSE(v.FlagB);
        EXPECT_EQ(v.LastIndex, 4);  // the low eight bits of 260
        EXPECT_EQ(v.Name, "v");
        Lines texts;
        // The file alternates an auxiliary text and a value for each slot, so slot 0 holds "a" and
        // "b", slot 1 "c" and "d".
        for (int slot = 0; slot < 4; ++slot) texts = texts + Lines{v.AuxTexts[slot].str(), v.Values[slot].str()};
        EXPECT_EQ(texts,
                  (Lines{"a", "b", "c", "d", "e", "f", "g", "h"}));
    }
}

// A count of 2 reads three lines. The script loses its empty one and keeps both repeats; the
// plug-in list keeps a single "cube". A count of -1 reads none, so "Next" is left over.
TEST_F(DemoReader, CollectionsStoreTheirLinesAsTheirFlagAllows) {
    load(header() + Lines{"1", "S", "0", "1", "L", "-1",  // no variable record at all
                          "2", "cube 1", "", "cube 1",     // MainStack keeps repeats, not empty lines
                          "2", "cube", "cube", "",         // Plugins stores a name once
                          "-1",                            // LoadingStack: no line read
                          "Next"});
    const TFX& fx = demo.model().Scenes[0]->Layers[0]->Effect;
    EXPECT_EQ(fx.Variables.Count(), -1);
    EXPECT_TRUE(fx.Variables.Variables.empty());
    EXPECT_EQ(fx.MainStack.Items(), (Lines{"cube 1", "cube 1", ""}));
    EXPECT_EQ(fx.Plugins.Items(), (Lines{"cube", ""}));
    EXPECT_EQ(fx.LoadingStack.Count(), 0);
}

// Past the end a number reads as 0 and a text as empty. The second block therefore becomes {30,
// 0}, the third {0, 0}, and the two scenes still owed get empty names, no blocks and their
// starting layer.
TEST_F(DemoReader, AFileThatEndsEarlyPadsWhatItStillOwes) {
    // Cut off inside the second block of three, with two more scenes announced.
    load(header() + Lines{"3", "First", "3", "10", "20", "30"});
    ASSERT_EQ(demo.SceneCount(), 3);
    EXPECT_EQ(demo.model().Scenes[0]->Name, "First");
    EXPECT_EQ(demo.model().Scenes[0]->Blocks, (ADemoBlock{{10, 20}, {30, 0}, {0, 0}}));
    for (const auto& scene : demo.model().Scenes) {
        ASSERT_EQ(scene->LayerCount(), 1);
        EXPECT_EQ(scene->Layers[0]->Name, "New Layer");
    }
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(demo.model().Scenes[i]->Name, "");
        EXPECT_EQ(demo.model().Scenes[i]->BlockCount(), 0);
    }
}

TEST_F(DemoReader, TheEndOfFileByteEndsTheFileWhereItStands) {
    // The literal is split because a hexadecimal escape takes every hex digit after it and would
    // swallow the 7. The byte ends the number at 6; the layer count then reads as 0, so the
    // "Layer" record further on is never reached.
    load(header() + Lines{"1", "Scene", "1", "5", "6\x1A" "7", "1", "Layer"});
    EXPECT_EQ(demo.model().Scenes[0]->Blocks, (ADemoBlock{{5, 6}}));
    EXPECT_EQ(demo.model().Scenes[0]->Layers[0]->Name, "New Layer");
}

TEST_F(DemoReader, CountsTheFileCannotFillStopTheReadingBeforeAnythingIsPadded) {
    struct Case {
        Lines lines;
        std::string error;  // "" when the file must load
    };
    const Case cases[] = {
        // Up to 1000 records may be padded; one more is refused, naming the count.
        {header() + Lines{"1000"}, ""},
        {header() + Lines{"1001"}, "data/demo.file:6: expected a count that the file holds (at most 1000 records "
                                   "past its end), found '1001'"},
        {header() + Lines{"$7FFFFFFF", "Only"},
         "data/demo.file:6: expected a count that the file holds (at most 1000 records past its end), "
         "found '$7FFFFFFF'"},
        {header() + Lines{"1", "S", "2147483647", "1", "2"},
         "data/demo.file:8: expected a count that the file holds (at most 1000 records past its end), "
         "found '2147483647'"},
        // The records still owed by every open count add up: 600 scenes and 401 blocks.
        {header() + Lines{"601", "S", "402", "1", "2"},
         "data/demo.file:6: expected a count that the file holds (at most 1000 records past its end), "
         "found '601'"},
        {header() + Lines{"1", "S", "0", "2000000000", "L"},
         "data/demo.file:9: expected a count that the file holds (at most 1000 records past its end), "
         "found '2000000000'"},
        {header() + Lines{"1", "S", "0", "1", "L", "1000000000", "1", "0", "0", "v"},
         "data/demo.file:11: expected a count that the file holds (at most 1000 records past its end), "
         "found '1000000000'"},
        // Lines of a collection past the end store nothing, so a huge line count costs nothing.
        {header() + Lines{"1", "S", "0", "1", "L", "0", "2147483647", "x"}, ""},
    };
    for (const Case& c : cases) {
        RecordingSoundLibrary lib;
        TDemo d(lib);
        d.AddScene("New Scene");
        writeFile("data/demo.file", joinLines(c.lines));
        std::string error;
        try {
            d.LoadFromFile("data/demo.file");
        } catch (const DemoFileError& e) {
            error = e.what();
        }
        // Index 5 is the first line after the header, the scene count, which labels the row.
        EXPECT_EQ(error, c.error) << c.lines[5];
        // The row that pads 1000 records loads by design, so the limit below is for refused files.
        if (c.error.empty()) continue;
        // The refusal has to come before the padding; a reader that padded first would hold about
        // a thousand scenes here.
        EXPECT_LE(d.SceneCount(), 2);
    }
}

TEST_F(DemoReader, MalformedIntegersEndTheReadingAtTheirLine) {
    struct Case {
        const char* text;
        const char* found;
    };
    // Covers trailing letters, values just outside 32 bits, prefixes and signs without digits, and
    // bytes that cannot be printed, which the message shows as escapes.
    const Case cases[] = {
        {"12abc", "12abc"}, {"abc", "abc"}, {"2147483648", "2147483648"}, {"-2147483649", "-2147483649"},
        {"$FFFFFFFF", "$FFFFFFFF"}, {"$", "$"}, {"0x", "0x"}, {"x", "x"}, {"-", "-"}, {"1.5", "1.5"},
        {"\x7f\xff", "\\x7F\\xFF"},
        // A token is cut to its first 32 bytes.
        {"123456789012345678901234567890123456", "12345678901234567890123456789012"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loadError(header() + Lines{"1", "S", c.text}),
                  std::string("data/demo.file:8: expected an integer, found '") + c.found + "'")
            << c.text;
    }
}

TEST_F(DemoReader, AnErrorStillClosesOpensTheDemoMusicAndLoadsThePluginsReadSoFar) {
    installTestPlugin("recorder.so", "cube");
    installTestPlugin("recorder.so", "later");
    const std::string error = loadError(Lines{"T", "music.ogg", "", "", "", "2", "One", "0", "1"} +
                                        layer("L", {"cube 1"}, {"cube"}) +
                                        Lines{"Two", "1", "12abc", "0", "1"} + layer("M", {}, {"later"}));
    EXPECT_EQ(error, "data/demo.file:22: expected an integer, found '12abc'");
    EXPECT_EQ(demo.SceneCount(), 2);  // everything read before the error stays
    EXPECT_EQ(demo.model().Scenes[1]->Name, "Two");
    EXPECT_EQ(library.calls, (Calls{"setOutput(2)", "init(44100,32,0)", "streamOpen(music.ogg,8193,0,0)=1",
                                    "streamSetSyncCallback(1)"}));
    EXPECT_EQ(readPluginCalls(), (std::vector<PluginCall>{{"cube", "InitDLL", ""},
                                                          {"cube", "AssignController", "data/controllers.txt"}}));
}

TEST_F(DemoReader, AnErrorInsideAnEffectStillLoadsThePluginsItNamedBeforeIt) {
    installTestPlugin("recorder.so", "cube");
    // The layer's plug-in list is read; its loading list's count is not a number.
    const std::string error =
        loadError(header() + Lines{"1", "One", "0", "1"} + Lines{"L", "0", "0", "", "0", "cube", "", "bad", ""});
    EXPECT_EQ(error, "data/demo.file:17: expected a line count, found 'bad'");
    EXPECT_EQ(demo.plugins().Names.Items(), (Lines{"cube", ""}));
    EXPECT_EQ(readPluginCalls(), (std::vector<PluginCall>{{"cube", "InitDLL", ""},
                                                          {"cube", "AssignController", "data/controllers.txt"}}));
}

// The file's first scene fills scene 0, "Built" stays scene 1 and "Two" is added behind it. Going
// through the scenes in that order gives first.so, built.so, second.so; the second built.so adds
// nothing.
TEST_F(DemoReader, PluginNamesHeldBeforeTheReadingAreOfferedInTheDemosOrder) {
    demo.AddScene("Built");  // comes before the scenes read after the first
    demo.editModel().Scenes[1]->Layers[0]->Effect.Plugins.Add("built.so");
    load(header() + Lines{"2", "One", "0", "1"} + layer("L", {}, {"first.so"}) + Lines{"Two", "0", "1"} +
         layer("M", {}, {"second.so", "built.so"}));
    EXPECT_EQ(demo.plugins().Names.Items(), (Lines{"first.so", "built.so", "second.so", ""}));
}

// -1 is the lowest count allowed and means no variable record, so -2 is refused on its own line,
// 11.
TEST_F(DemoReader, AVariableCountBelowMinusOneIsAnError) {
    EXPECT_EQ(loadError(header() + Lines{"1", "S", "0", "1", "L", "-2"}),
              "data/demo.file:11: expected a variable count of -1 or more, found '-2'");
}

TEST_F(DemoReader, AMissingFileIsReportedAsMissingAndNothingIsStarted) {
    // The numbers missing from an empty file read as 0 and its texts as empty, so there is no
    // scene record to read and no music to open.
    EXPECT_EQ(loadError(std::string()), "");  // an empty file is no error
    std::remove("data/demo.file");
    try {
        demo.LoadHeader("data/demo.file");
        // Reached only when LoadHeader returns without throwing.
        FAIL() << "no error";
    } catch (const DemoFileError& e) {
        EXPECT_STREQ(e.what(), "data/demo.file: No such file or directory");
    }
    EXPECT_EQ(library.calls, Calls{});
}

// The file must be opened before the loading music is touched: a failed second pass leaves that
// music playing and loads no plug-in.
TEST_F(DemoReader, AFileGoneAfterTheHeaderFinishesNothing) {
    installTestPlugin("recorder.so", "cube");
    writeFile("data/demo.file", joinLines(kIntroDemo));
    demo.LoadHeader("data/demo.file");
    std::remove("data/demo.file");
    // Drops the calls made by the header pass, so the list below holds only what the failed pass
    // did.
    library.calls.clear();
    EXPECT_THROW(demo.LoadFromFile("data/demo.file"), DemoFileError);
    EXPECT_EQ(library.calls, Calls{});  // no demo music
    EXPECT_EQ(demo.plugins().ModuleCount(), 0);
    EXPECT_TRUE(demo.music().Playing());  // the loading music goes on
}

TEST_F(DemoReader, TheHeaderDecidesWhichMusicIsOpenedAndWhen) {
    struct Case {
        const char* music;
        const char* loading;
        // The number after "=" is the handle, so 1 and then 2 for the same file shows that it was
        // really opened a second time.
        Calls calls;
        bool playing;
    };
    const Case cases[] = {
        // The same file for both: opened again at the end, which closes the loading music.
        {"tune.xm", "tune.xm",
         {"setOutput(2)", "setMixer(4)", "init(44100,32,0)", "songLoad(tune.xm)=1", "songPlay(1)", "songStop(1)",
          "songFree(1)", "close()", "setOutput(2)", "setMixer(4)", "init(44100,32,0)", "songLoad(tune.xm)=2"},
         false},
        // No demo music: the loading music goes on into the demo.
        {"", "loading.xm",
         {"setOutput(2)", "setMixer(4)", "init(44100,32,0)", "songLoad(loading.xm)=1", "songPlay(1)"},
         true},
        // A trailing blank is part of the name, and ".ogg " is no known extension.
        {"music.ogg ", "", {}, false},
        {"", "", {}, false},
    };
    for (const Case& c : cases) {
        RecordingSoundLibrary lib;
        TDemo d(lib);
        d.AddScene("New Scene");
        // The third line is the loading music, and the scene count of 0 keeps plug-ins and scenes
        // out of the comparison.
        writeFile("data/demo.file", joinLines(Lines{"T", c.music, c.loading, "", "", "0"}));
        d.LoadHeader("data/demo.file");
        d.LoadFromFile("data/demo.file");
        EXPECT_EQ(lib.calls, c.calls) << c.music << "|" << c.loading;
        EXPECT_EQ(d.music().Playing(), c.playing) << c.music << "|" << c.loading;
        EXPECT_EQ(d.model().MusicFile, c.music);
    }
}

// "b.so" and "a.so" are named again later but are loaded once, at their first place. "missing.so"
// has no file, yet it keeps its name and counts as a module, which makes three; it just receives
// no calls.
TEST_F(DemoReader, PluginsAreLoadedInTheOrderTheirNamesFirstAppear) {
    installTestPlugin("recorder.so", "b.so");
    installTestPlugin("recorder.so", "a.so");
    load(header() + Lines{"2", "One", "0", "2"} + layer("L0", {}, {"b.so"}) + layer("L1", {}, {"a.so", "b.so"}) +
         Lines{"Two", "0", "1"} + layer("L", {}, {"a.so", "missing.so"}));
    EXPECT_EQ(demo.plugins().ModuleCount(), 3);
    EXPECT_EQ(demo.plugins().Names.Items(), (Lines{"b.so", "a.so", "missing.so", ""}));
    EXPECT_EQ(readPluginCalls(), (std::vector<PluginCall>{{"b.so", "InitDLL", ""},
                                                          {"b.so", "AssignController", "data/controllers.txt"},
                                                          {"a.so", "InitDLL", ""},
                                                          {"a.so", "AssignController", "data/controllers.txt"}}));
}

}  // namespace
