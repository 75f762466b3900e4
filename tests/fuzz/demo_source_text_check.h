// demo_source_text_check.h: a demo source as an author might type it, from arbitrary bytes, and
// what must hold whatever it holds.
//
//     std::string broken = CheckDemoSourceText(bytes, size);   // "" when every check held
//
// The text is read as `vantor2-demo build` reads demo.toml. A refusal is one DemoSourceError, a
// single line that starts "demo.toml:LINE:COLUMN: " with a place inside the text. A source that
// reads is then built and taken back: build(S) is a demo file the reader reads; its source,
// with S's controller tracks, reads again and builds into the same bytes and the same tracks; and
// those tracks, written as data/controllers.txt and read by the plug-ins' library, keep every
// key. Crashes, leaks and undefined behaviour are for the sanitizers to find.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string CheckDemoSourceText(const uint8_t* data, size_t size);
