// Every error a demo source can have, each in a small source: the message names the file, the
// line and the column, what was expected there and what was found.
#include <gtest/gtest.h>

#include "demo_source/demo_source.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

// One faulty source and the exact error it must give. The faults are small enough that the place
// can be counted by hand from the source text, which is how a new row gets its line and column.
struct ErrorRow {
    // Streamed into the failure output, since the rows share one test and have no other label.
    const char* what;
    std::string source;
    std::string message;  // without "demo.toml:"
};

// Builds a layer whose one script line grows beyond the limit when its variables are filled in.
// Variable v0 holds "v1[0]v1[0]", v1 holds "v2[0]v2[0]" and so on, so k steps turn one reference
// into 2^k. From v10 on a reference is 6 bytes long, so 18 steps give 262144 * 6 = 1572864 bytes,
// more than the 1048576 that the message names. The depth of 25 used below is therefore well past
// the limit, while the source itself stays short.
std::string doubling(int depth) {  // variables that double a line at every step
    std::string vars;
    // Each variable refers to the next by number, so the last one names v followed by depth, which
    // the list does not define. The growth passes the limit long before that name matters.
    for (int i = 0; i < depth; ++i)
        vars += "  {name = \"v" + std::to_string(i) + "\", values = [\"v" + std::to_string(i + 1) + "[0]v" +
                std::to_string(i + 1) + "[0]\"]},\n";
    return "[[scenes]]\n[[scenes.layers]]\nvariables = [\n" + vars + "]\nlines = [\"cube v0[0]\"]\n";
}

// The part between the place and ", found" for a quoted time that has no unit. It must match the
// reader's wording to the letter. A time without quotes gets a different, shorter message, so that
// row spells out its own text.
const std::string kTimeExpected = "expected a time with its unit, such as \"14s\", \"1:02.5\", \"250ms\" or \"1400cs\"";

// Returns a fresh list on each call. Most sources hold a single fault; where one holds two unknown
// keys, zz and script, the first in the text must be the one reported. The row in bars past the
// clock works by size: at bpm 1 a beat lasts 60 s, so bar 9000000 starts at least 8999999 * 60 s
// in, far above 2147483.647 s.
std::vector<ErrorRow> errorRows() {
    // Lines and columns count from 1. A wrong value is placed at its first character, quote
    // included: in blocks = [{from = "14" the quote is column 19. An unknown key is placed at the
    // key, a missing one at the brace of its table (2:11 for a block without to), and a list that
    // is too long at the first item over the limit, so the fifth value gives 3:57. When two keys
    // contradict each other, such as variable_count = -1 beside variables, the place is the
    // count's value, even though the variables come after it.
    return {
        {"a time without a unit", "[[scenes]]\nblocks = [{from = \"14\", to = \"20s\"}]\n",
         "2:19: " + kTimeExpected + ", found \"14\""},
        {"a time as a number", "[[scenes]]\nblocks = [{from = \"0s\", to = 20}]\n",
         "2:30: expected a time with its unit in double quotes, such as \"14s\", found an integer"},
        {"a time with a unit but no quotes", "[[scenes]]\nblocks = [{from = 14s, to = \"20s\"}]\n",
         "2:21: expected TOML, found a syntax error: error while parsing decimal integer: expected digit, saw 's'"},
        {"a time that is not whole hundredths", "[[scenes]]\nblocks = [{from = \"0.125s\", to = \"1s\"}]\n",
         "2:19: expected a whole number of hundredths of a second, found \"0.125s\""},
        {"a block without its end", "[[scenes]]\nblocks = [{from = \"0s\"}]\n",
         "2:11: expected a block with from and to, found none for 'to'"},
        {"a block with a third key", "[[scenes]]\nblocks = [{from = \"0s\", to = \"1s\", until = \"2s\"}]\n",
         "2:36: expected a key of a block (from or to), found 'until'"},
        {"blocks that are not a list", "[[scenes]]\nblocks = {from = \"0s\", to = \"1s\"}\n",
         "2:10: expected a list of blocks ({from = \"0s\", to = \"10s\"}), found a table"},
        {"a variable with five values",
         "[[scenes]]\n[[scenes.layers]]\nvariables = [{name = \"v\", values = [\"1\", \"2\", \"3\", \"4\", \"5\"]}]\n",
         "3:57: expected at most four values, found 5"},
        {"a variable's values as one text", "[[scenes]]\n[[scenes.layers]]\nvariables = [{name = \"v\", values = \"1\"}]\n",
         "3:36: expected a list of up to four values, found a text"},
        {"a value that is a number", "[[scenes]]\n[[scenes.layers]]\nvariables = [{name = \"v\", values = [1.5]}]\n",
         "3:37: expected a text in double quotes, found a number with a fraction"},
        {"five side texts",
         "[[scenes]]\n[[scenes.layers]]\nvariables = [{name = \"v\", side_texts = [\"\", \"\", \"\", \"\", \"\"]}]\n",
         "3:57: expected at most four side texts, found 5"},
        {"a last index above 255", "[[scenes]]\n[[scenes.layers]]\nvariables = [{name = \"v\", last_index = 256}]\n",
         "3:40: expected a last index from 0 to 255, found 256"},
        {"a flag as a number", "[[scenes]]\n[[scenes.layers]]\nvariables = [{name = \"v\", flag_a = 1}]\n",
         "3:36: expected true or false, found an integer"},
        {"an unknown key of a variable", "[[scenes]]\n[[scenes.layers]]\nvariables = [{name = \"v\", value = \"1\"}]\n",
         "3:27: expected a key of a variable (name, values, last_index, side_texts, flag_a or flag_b), found 'value'"},
        {"an unknown key of the document", "title = \"T\"\ntilte = \"T\"\n",
         "2:1: expected a key of the document (title, music, loading_music, loading_text, note, bpm, beats_per_bar, "
         "first_beat, rows_per_beat, scene_count, scenes, track or release), found 'tilte'"},
        {"an unknown key of the release table", "[release]\ndisplay = \"desktop\"\nscreen = \"1\"\n",
         "3:1: expected a key of the release table (display, aspect, vsync or choose), found 'screen'"},
        {"a display that is neither a choice nor a mode", "[release]\ndisplay = \"1280\"\n",
         "2:11: expected mode, desktop or WIDTHxHEIGHT (such as 1280x720), found '1280'"},
        {"a display mode with a side of 0", "[release]\ndisplay = \"0x600\"\n",
         "2:11: expected mode, desktop or WIDTHxHEIGHT (such as 1280x720), found '0x600'"},
        {"an aspect that is not keep or fill", "[release]\naspect = \"stretch\"\n",
         "2:10: expected keep or fill, found 'stretch'"},
        {"vsync as a number", "[release]\nvsync = 1\n", "2:9: expected a text in double quotes, found an integer"},
        {"choose as another word", "[release]\nchoose = \"yes\"\n", "2:10: expected on or off, found 'yes'"},
        {"a display given as true", "[release]\ndisplay = true\n",
         "2:11: expected a text in double quotes, found true or false"},
        {"release as a text", "release = \"desktop\"\n",
         "1:11: expected the release table ([release]), found a text"},
        {"a time in bars without a tempo", "[[scenes]]\nblocks = [{from = \"bar 2\", to = \"20s\"}]\n",
         "2:19: expected bpm at the top of the source (or a module as its music) for a time in bars and beats, found \"bar 2\""},
        {"bar 0", "bpm = 120\n[[scenes]]\nblocks = [{from = \"bar 0\", to = \"20s\"}]\n",
         "3:19: expected a bar counted from 1, as in \"bar 12\" or \"bar 12 beat 3\", found \"bar 0\""},
        {"a beat past the bar", "bpm = 120\nbeats_per_bar = 3\n[[scenes]]\nblocks = [{from = \"bar 2 beat 4\", to = \"20s\"}]\n",
         "4:19: expected a beat from 1 to below 4 (3 beats a bar), found \"bar 2 beat 4\""},
        {"a beat misspelt", "bpm = 120\n[[scenes]]\nblocks = [{from = \"bar 2 bet 3\", to = \"20s\"}]\n",
         "3:19: expected \"bar N beat B\", a beat counted from 1, found \"bar 2 bet 3\""},
        {"bpm as a text", "bpm = \"120\"\n", "1:7: expected bpm as a number above 0, found a text"},
        {"a key in bars past the clock", "bpm = 1\n[[track]]\nname = \"t\"\nkeys = [[\"bar 9000000\", 1.0]]\n",
         "4:10: expected a time within the demo's clock (up to 2147483.647s), found \"bar 9000000\""},
        {"an unknown quoted key that holds a line feed", "\"a\\nb\" = 1\n",
         "1:1: expected a key of the document (title, music, loading_music, loading_text, note, bpm, beats_per_bar, "
         "first_beat, rows_per_beat, scene_count, scenes, track or release), found 'a\\nb'"},
        {"an unknown key of a scene", "[[scenes]]\nname = \"A\"\nlayer = []\n",
         "3:1: expected a key of a scene (name, blocks or layers), found 'layer'"},
        {"an unknown key of a layer, the first of two", "[[scenes]]\n[[scenes.layers]]\nzz = 1\nscript = []\n",
         "3:1: expected a key of a layer (name, variables, variable_count, lines, plugins or loading_lines), found 'zz'"},
        {"a name that is a number", "[[scenes]]\nname = 3\n", "2:8: expected a text in double quotes, found an integer"},
        {"a text on two lines", "[[scenes]]\nname = \"\"\"two\nlines\"\"\"\n",
         "2:8: expected a text on one line, found a line feed (it would end the text's line in the demo file)"},
        {"a carriage return", "title = \"a\\rb\"\n",
         "1:9: expected a text on one line, found a carriage return (the reader drops it from the line)"},
        {"the end-of-file byte", "title = \"a\\u001Ab\"\n",
         "1:9: expected a text without the byte 0x1A, found it (it ends the demo file where it stands)"},
        {"a character above U+00FF", "music = \"\xE2\x82\xAC.ogg\"\n",
         "1:9: expected characters from U+0000 to U+00FF, one byte each (write the byte 0xNN as \\u00NN), found "
         "'\xE2\x82\xAC' (U+20AC)"},
        {"an empty script line", "[[scenes]]\n[[scenes.layers]]\nlines = [\"cube 1\", \"\"]\n",
         "3:20: expected a script line, found an empty text (the reader drops empty lines)"},
        {"script lines as one text", "[[scenes]]\n[[scenes.layers]]\nlines = \"cube 1\"\n",
         "3:9: expected a list of script lines, found a text"},
        {"an empty loading line", "[[scenes]]\n[[scenes.layers]]\nloading_lines = [\"\"]\n",
         "3:18: expected a loading line, found an empty text (the reader drops empty lines)"},
        {"a plug-in listed twice", "[[scenes]]\n[[scenes.layers]]\nplugins = [\"cube.so\", \"box.so\", \"cube.so\"]\n",
         "3:33: expected each plug-in once, found \"cube.so\" again"},
        {"a scene count of 0 or more", "scene_count = 2\n",
         "1:15: expected a scene count below 0 (a count of 0 or more is the number of scenes listed), found 2"},
        {"a scene count below 0 beside scenes", "scene_count = -1\n[[scenes]]\n",
         "1:15: expected no scenes beside a scene_count below 0, found 1"},
        {"a scene count beyond 32 bits", "scene_count = -2147483649\n",
         "1:15: expected a scene count below 0 (a count of 0 or more is the number of scenes listed), found -2147483649"},
        {"a variable count other than -1", "[[scenes]]\n[[scenes.layers]]\nvariable_count = -2\n",
         "3:18: expected -1, the one variable count that differs from the number of variables listed, found -2"},
        {"a variable count of -1 beside variables",
         "[[scenes]]\n[[scenes.layers]]\nvariable_count = -1\nvariables = [{name = \"v\"}]\n",
         "3:18: expected no variables beside a variable_count of -1, found 1"},
        {"scenes that are not tables", "scenes = [\"Intro\"]\n",
         "1:11: expected a list of scenes ([[scenes]] tables), found a text in the list"},
        {"layers that are not a list", "[[scenes]]\nlayers = \"L\"\n",
         "2:10: expected a list of layers ([[scenes.layers]] tables), found a text"},
        {"a key given twice", "title = \"A\"\ntitle = \"B\"\n",
         "2:9: expected TOML, found a syntax error: error while parsing key-value pair: cannot redefine existing "
         "string 'title'"},
        {"a text without its closing quote", "title = \"A\n",
         "1:11: expected TOML, found a syntax error: error while parsing string: unescaped control characters other "
         "than TAB (U+0009) are explicitly prohibited"},
        {"bytes that are not UTF-8", "title = \"caf\xE9\"\n",
         "1:12: expected TOML, found a syntax error: encountered invalid utf-8 sequence"},
        {"a syntax error whose text the parser quotes with its line feed", "n = t\n",
         "1:6: expected TOML, found a syntax error: error while parsing boolean: expected 'true', saw 't\\n'"},
        // Characters that the TOML parser mishandles outside texts (é, U+00E9, and U+FC7F here),
        // refused where they stand and named as they were typed.
        {"a letter above U+00A0 in a key", "titl\xC3\xA9 = \"A\"\n",
         "1:5: expected TOML, found a syntax error: error while parsing key-value pair: expected '=', saw '\xC3\xA9'"},
        {"a letter above U+00A0 after a value", "[[scenes]]\nname = \"A\"\xEF\xB1\xBF\n",
         "2:11: expected TOML, found a syntax error: error while parsing key-value pair: expected a comment or "
         "whitespace, saw '\xEF\xB1\xBF'"},
        {"a letter above U+00A0 after a backslash", "title = \"a\\\xC3\xA9\"\n",
         "1:12: expected TOML, found a syntax error: error while parsing string: unknown escape sequence '\\\xC3\xA9'"},
        {"a private-use character of U+F0000-U+FFFFF", "# \xF3\xB0\x83\xA9\n",
         "1:3: expected a character outside U+F0000-U+FFFFF (private use, which the reader keeps for its own), found "
         "'\xF3\xB0\x83\xA9' (U+F00E9)"},
        {"plug-ins that cannot be found for lines that grow too much", doubling(25),
         "2:1: expected lines whose plug-ins can be found, found lines whose variables, filled in, make too much text "
         "(its variables, filled in, make a script line longer than 1048576 bytes): list the layer's plug-ins with "
         "plugins = [...]"},
    };
}

// Messages are compared whole, so changed wording in the reader fails here. The rows for syntax
// errors also carry the TOML parser's own words after "found a syntax error:", so a parser that
// phrases them differently needs those rows updated too.
TEST(DemoSourceErrors, EachNamesItsPlaceWhatWasExpectedAndWhatWasFound) {
    for (const ErrorRow& row : errorRows()) {
        // A new model for each row, so that what a refused source had already filled in cannot
        // reach the next one.
        DemoModel model;
        try {
            // No release object is passed, yet the rows about the release table must still throw:
            // the table is checked even when the caller does not ask for its settings.
            ReadDemoSourceText(row.source, "demo.toml", model);
            // Records the failure without leaving the loop, so one source that is wrongly accepted
            // does not hide the rows after it.
            ADD_FAILURE() << row.what << ": no error";
        } catch (const DemoSourceError& e) {
            // The file name and its colon are added here because the rows start at the line
            // number. A line feed inside a quoted key must come out as the two characters \n,
            // which keeps the message on one line.
            EXPECT_EQ(e.what(), "demo.toml:" + row.message) << row.what;
            EXPECT_EQ(e.file(), "demo.toml");
            EXPECT_GT(e.place().line, 0) << row.what;
        }
    }
}

// Those characters stay what they are in texts and comments, after a line-ending backslash too.
TEST(DemoSourceErrors, LettersAboveA0StayReadableInTextsAndComments) {
    DemoModel model;
    // Covers comments, both kinds of quotes and multi-line texts. A backslash at a line's end
    // drops the line break and the blanks that follow, so loading_text joins a to the letter on
    // the next line. The literal is split before b because b is a hex digit and would otherwise be
    // taken into the \xA9 escape.
    ReadDemoSourceText("# caf\xC3\xA9 \xEF\xB1\xBF\ntitle = \"caf\xC3\xA9\" # \xC3\xA9\nnote = '\xC3\xBC'\n"
                       "loading_text = \"\"\"a\\\n  \xC3\xA9" "b\\u00E9\"\"\"\nmusic = \"\"\"\\\n\xEF\xBB\xBF\xC3\xA9.ogg\"\"\"\n",
                       "demo.toml", model);
    // The source is UTF-8 and the model holds one byte per character, so the two bytes C3 A9
    // become the single byte E9.
    EXPECT_EQ(model.HeaderText1, "caf\xE9");
    EXPECT_EQ(model.HeaderText5, "\xFC");
    EXPECT_EQ(model.LoadingText, "a\xE9" "b\xE9");
    // The source has U+FEFF between the line-ending backslash and the letter. The expected name
    // starts at the letter, so that character goes with the dropped line break.
    EXPECT_EQ(model.MusicFile, "\xE9.ogg");
}

TEST(DemoSourceErrors, AFileThatCannotBeReadIsNamedWithTheReason) {
    TempWorkDir dir;
    DemoModel model;
    try {
        // This overload of the work opens the file itself, and nothing has written missing.toml,
        // so the error comes from opening and not from parsing.
        ReadDemoSource("missing.toml", model);
        ADD_FAILURE() << "no error";
    } catch (const DemoSourceError& e) {
        // The name is followed directly by the system's reason, with no line or column between
        // them.
        EXPECT_STREQ(e.what(), "missing.toml: No such file or directory");
        EXPECT_EQ(e.place().line, 0);
    }
    // Writing a file below folder.toml makes folder.toml a directory.
    writeFile("folder.toml/x", "");
    // On Linux a directory can be opened for reading and only the read fails, so this reaches a
    // different failure from the missing file. Just the exception's type is checked, not its text.
    EXPECT_THROW(ReadDemoSource("folder.toml", model), DemoSourceError);
}

}  // namespace
