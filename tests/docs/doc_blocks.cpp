/*
 * Cuts marked examples out of documents and turns them into plain text that tests can compare. A
 * block goes from MarkedBlock to SplitLines, or through AnnotatedDemoFile where it has columns,
 * and JoinLines puts lines back together. Problems are reported as non-fatal gtest failures, so
 * the caller still gets a result, possibly empty.
 */
#include "tests/docs/doc_blocks.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/fixtures/temp_dir.h"

namespace {
const std::string kColumn = "\xe2\x94\x82";  // the "│" between an annotated example's columns

std::string trimRight(std::string s) {
    // For a string of blanks alone, npos + 1 wraps to 0 and everything is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}
}  // namespace

std::string ReadDocument(const std::string& path) { return readFile(path); }

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string MarkedBlock(const std::string& document, const std::string& marker) {
    const std::string tag = "<!-- " + marker + " -->\n```";
    const size_t at = document.find(tag);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no block marked '" << marker << "' in the document";
        return {};
    }
    const size_t from = document.find('\n', at + tag.size()) + 1;
    // Starting at the LF that ends the fence line lets an empty block match: to is then from - 1
    // and the length 0.
    const size_t to = document.find("\n```", from - 1);
    return document.substr(from, to + 1 - from);
}

std::vector<std::string> AnnotatedDemoFile(const std::string& block) {
    std::vector<std::string> file;
    for (const std::string& row : SplitLines(block)) {
        const size_t first = row.find(kColumn);
        const size_t second = row.find(kColumn, first + kColumn.size());
        if (first == std::string::npos || second == std::string::npos) {
            ADD_FAILURE() << "not three columns: '" << row << "'";
            continue;
        }
        EXPECT_EQ(std::stoi(row.substr(0, first)), static_cast<int>(file.size()) + 1) << row;
        // Offsets are bytes and the mark takes three: in "  1 │ ab │ x" it stands at 4, so the
        // text starts at 8.
        const size_t content = first + kColumn.size() + 1;
        file.push_back(trimRight(row.substr(content, second - content)));
    }
    return file;
}
