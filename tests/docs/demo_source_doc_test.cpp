// docs/demo-source.md against the demo source's reader and writer: its annotated example is the
// demo file reference's example, its table of times reads as it says, and every error it lists
// is what build says.
#include <gtest/gtest.h>

#include "demo_source/demo_source.h"
#include "demo_source/source_text.h"
#include "tests/fuzz/demo_source_check.h"
#include "tests/docs/doc_blocks.h"

namespace {

// Read once, on the first call; later calls hand out a reference to the same text, which lives
// until the program ends.
const std::string& sourceDoc() {
    static const std::string text = ReadDocument(DEMO_SOURCE_DOC);
    return text;
}

std::string referenceExample() {
    static const std::string text =
        JoinLines(AnnotatedDemoFile(MarkedBlock(ReadDocument(DEMO_FILE_DOC), "demo-file: annotated")));
    return text;
}

// A whole build in memory: source text to model to demo file text. A DemoSourceError is not caught
// here, so it reaches the test that expects it.
std::string build(const std::string& source) {
    DemoModel model;
    ReadDemoSourceText(source, "demo.toml", model);
    return WriteDemoFile(model);
}

// The cells of a table row "| a | b |", without the backticks around a cell.
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    size_t at = row.find('|');
    while (at != std::string::npos) {
        // In "| a | b |" the first search stops at 3, giving "a", and the loop moves to the bar at
        // 4. The last bar has no blank after it, so the second search fails and rfind supplies the
        // end, 7, giving "b".
        const size_t next = row.find(" | ", at + 1);
        const size_t end = next == std::string::npos ? row.rfind(" |") : next;
        // A row without its closing bar loses its last cell: in "| a | b" rfind gives 3, which
        // lies before the bar at 4.
        if (end == std::string::npos || end <= at) break;
        std::string cell = row.substr(at + 2, end - at - 2);
        if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') cell = cell.substr(1, cell.size() - 2);
        out.push_back(cell);
        at = next == std::string::npos ? std::string::npos : next + 1;
    }
    return out;
}

// The rows of the table that follows "<!-- marker -->", header and rule left out.
std::vector<std::vector<std::string>> tableRows(const std::string& marker) {
    const std::string& doc = sourceDoc();
    const size_t at = doc.find("<!-- " + marker + " -->\n");
    EXPECT_NE(at, std::string::npos) << marker;
    std::vector<std::vector<std::string>> rows;
    if (at == std::string::npos) return rows;
    const std::vector<std::string> lines = SplitLines(doc.substr(doc.find('\n', at) + 1));
    // Entries 0 and 1 are the header and the rule; the first line that does not begin with "| "
    // ends the table.
    for (size_t i = 2; i < lines.size() && lines[i].rfind("| ", 0) == 0; ++i) rows.push_back(cells(lines[i]));
    return rows;
}

TEST(DemoSourceDocument, TheAnnotatedExampleBuildsIntoTheReferencesExample) {
    const std::string example = referenceExample();
    EXPECT_EQ(SplitLines(example).size(), 92u);
    EXPECT_EQ(build(MarkedBlock(sourceDoc(), "demo-source: annotated")), example);
}

TEST(DemoSourceDocument, TheReferencesExampleGoesThroughUnbuildAndBuild) {
    const std::string example = referenceExample();
    // Starts false, so an empty answer from the check passes only if the check also set this.
    bool compared = false;
    EXPECT_EQ(CheckDemoSourceRoundTrip(reinterpret_cast<const uint8_t*>(example.data()), example.size(), &compared), "");
    EXPECT_TRUE(compared);
}

TEST(DemoSourceDocument, TimesReadAsTheTableSays) {
    const auto rows = tableRows("times");
    // Without a minimum, a table that yields no rows would pass the loop with nothing compared.
    EXPECT_GE(rows.size(), 10u);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 2u);
        const std::string written = row[0].substr(1, row[0].size() - 2);  // without its quotes
        int32_t hundredths = 0;
        std::string problem;
        const bool read = ParseSourceTime(written, hundredths, problem);
        if (row[1].rfind("error", 0) == 0) {
            EXPECT_FALSE(read) << written;
        } else {
            EXPECT_TRUE(read) << written << ": " << problem;
            EXPECT_EQ(std::to_string(hundredths), row[1]) << written;
        }
    }
}

TEST(DemoSourceDocument, EveryErrorListedIsWhatBuildSays) {
    const std::vector<std::string> example = SplitLines(MarkedBlock(sourceDoc(), "demo-source: annotated"));
    const auto rows = tableRows("errors");
    EXPECT_GE(rows.size(), 10u);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 3u);
        std::vector<std::string> lines = example;
        // The table counts lines from 1, so "1" replaces index 0 of this row's fresh copy; at()
        // throws if the example has no such line.
        lines.at(static_cast<size_t>(std::stoi(row[0]) - 1)) = row[1];
        try {
            build(JoinLines(lines));
            ADD_FAILURE() << row[1] << ": no error";
        } catch (const DemoSourceError& e) {
            EXPECT_EQ(e.what(), row[2]) << row[1];
        }
    }
}

}  // namespace
