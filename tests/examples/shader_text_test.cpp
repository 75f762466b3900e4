// The shader text's includes read from files the test holds in memory: each file put in once at
// its own lines, a file that cannot be read named in one line whatever its name holds, and lines
// of any length.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "examples/plugins/shader/shader_text.h"

namespace {

struct MemoryFiles {
    std::map<std::string, std::string> files;
    ShaderFiles seam() const {
        return {[](const std::string& written) { return NamedFile{written, true, false}; },
                [this](const std::string& path, std::string& text, std::string& why) {
                    const auto found = files.find(path);
                    if (found == files.end()) {
                        why = "cannot read it: No such file or directory";
                        return false;
                    }
                    text = found->second;
                    return true;
                }};
    }
};

TEST(ShaderText, IncludesComeFromTheFilesGivenEachOnceAtItsOwnLines) {
    MemoryFiles m;
    m.files["data/lib/a.glsl"] = "#include \"b.glsl\"\nfloat a;\n";
    m.files["data/lib/b.glsl"] = "\xEF\xBB\xBF#include \"a.glsl\"\nfloat b;\n";
    m.files["data/common.glsl"] = "#include \"lib/b.glsl\"\nfloat c;\n";
    const ShaderText t = ReadShaderText("data/x.frag", "// common: data/common.glsl\n#include \"lib/a.glsl\"\nvoid main() {}\n", m.seam());
    ASSERT_EQ(t.error, "");
    // The common part first, which brings both library files (a.glsl through b.glsl), so the
    // shader's own #include of a.glsl puts nothing in.
    EXPECT_EQ(t.text, "float a;\nfloat b;\nfloat c;\n// common: data/common.glsl\nvoid main() {}\n");
    const std::vector<std::pair<std::string, int>> expected = {
        {"data/lib/a.glsl", 2}, {"data/lib/b.glsl", 2}, {"data/common.glsl", 2}, {"data/x.frag", 1}, {"data/x.frag", 3}};
    ASSERT_EQ(t.lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(t.lines[i].file, expected[i].first) << i;
        EXPECT_EQ(t.lines[i].line, expected[i].second) << i;
    }
    EXPECT_TRUE(t.ownMain);
}

TEST(ShaderText, AFileThatCannotBeReadIsNamedInOneLine) {
    const MemoryFiles m;
    // A carriage return inside a line is no line break for the reader, but would be one on a terminal.
    const ShaderText t = ReadShaderText("x.frag", "float x;\n#include \"a\rb.glsl\"\n", m.seam());
    EXPECT_EQ(t.error, "x.frag:2: #include \"a\\x0db.glsl\": cannot read it: No such file or directory");
}

// Lines as long as a file may hold: each read by scanning, none by recursing once a character.
TEST(ShaderText, LongCommentsIncludesAndBlanksReadWithoutOverflowingTheStack) {
    const std::string run(300000, 'x');
    const std::string blanks(300000, ' ');
    EXPECT_TRUE(DefinesMain("/*" + run + "*/\nvoid main() {}\n"));
    EXPECT_FALSE(DefinesMain("//" + run + "\n// void main() {}\n"));
    EXPECT_TRUE(DefinesMain("void" + blanks + "main(" + blanks + "void" + blanks + ")" + blanks + "{}"));
    EXPECT_EQ(WithoutComments("a/*" + run + "*/b//" + run + "\nc"), "a b \nc");
    const MemoryFiles m;
    const ShaderText t = ReadShaderText("x.frag", "#include \"" + run + "\"\n", m.seam());
    EXPECT_EQ(t.error, "x.frag:1: #include \"" + run + "\": cannot read it: No such file or directory");
}

}  // namespace
