// stale_demo_file.h: a demo file older than the source it is built from, which the author has
// most likely edited since (or whose last build was refused).
//
//     if (std::string note = StaleDemoFileNote("data/demo.file", kDemoSourceFile); !note.empty()) say(note);
//     // "data/demo.file is older than demo.toml: run vantor2-demo build demo.toml"
//
// Nothing else changes: the demo file plays as it is.
#pragma once

#include <string>

inline constexpr const char* kDemoSourceFile = "demo.toml";

// The note, when both files exist and the source was changed after the demo file; else "".
std::string StaleDemoFileNote(const std::string& demoFile, const std::string& source);
