// demo_source_check.h: one demo file, from memory, through vantor2-demo's unbuild and build, and
// what must hold whatever the file holds.
//
//     bool compared = false;
//     std::string broken = CheckDemoSourceRoundTrip(bytes, size, &compared);   // "" when every check held
//
// A file the reader refuses is passed over (`compared` stays false). For any other file F: its
// source, unbuild(F), builds without error; build(unbuild(F)) reads into the same model as F,
// both as the player reads (into a model that starts with "New Scene") and into an empty model,
// and compiled, or refused by compiling with the same error; and that file unbuilt and built
// again gives the same bytes. Crashes are for the sanitizers to find.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string CheckDemoSourceRoundTrip(const uint8_t* data, size_t size, bool* compared = nullptr);
