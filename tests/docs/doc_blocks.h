// doc_blocks.h: the parts of a document in docs/ that its tests hold against the code.
//
//     std::string block = MarkedBlock(text, "errors");    // the fenced block after <!-- errors -->
//     std::vector<std::string> lines = AnnotatedDemoFile(MarkedBlock(text, "demo-file: annotated"));
#pragma once

#include <string>
#include <vector>

std::string ReadDocument(const std::string& path);
std::vector<std::string> SplitLines(const std::string& text);
std::string JoinLines(const std::vector<std::string>& lines);  // each with its LF
// The body of the fenced block that follows "<!-- marker -->", with its line ends; a test failure
// when there is none.
std::string MarkedBlock(const std::string& document, const std::string& marker);
// An annotated demo file ("  1 │ text │ note" rows) as the file it shows: the middle column of each
// row, without the blank after the first column mark and the padding before the second. The line
// numbers of the first column must count from 1.
std::vector<std::string> AnnotatedDemoFile(const std::string& block);
