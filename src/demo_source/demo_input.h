// demo_input.h: what a tool hands the demo file reader when its user may give a demo file or a
// demo source. The one call a tool makes to accept both:
//
//     DemoInput input = OpenDemoInput(path);   // throws DemoSourceError (demo_source.h) for a
//                                              // source that does not build
//     DemoReadHooks hooks;
//     hooks.place = input.places();            // errors name "demo.toml:14:3", not the built file
//     ReadDemoFile(input.path(), model, hooks);  // or TDemo::LoadFromFile, InspectDemo: whatever
//                                              // reads a demo file by its path
//
// A path ending in ".toml" (in any case) is a demo source, anything else a demo file: the
// content cannot tell, since any text reads as a demo file and a broken source must still be
// reported as a source.
//
// A demo file is not opened here: path() is the path given, and a missing file is the reader's
// error, as for the player. A source is built as `vantor2-demo build` builds it, into a memory
// file of this process that path() names for as long as the DemoInput lives (not across an
// exec); nothing is written to disk. Paths inside the demo stay relative to the working directory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/demo_file_error.h"
#include "demo_source/controller_tracks.h"
#include "demo_source/demo_source.h"

class DemoInput {
public:
    DemoInput(const DemoInput&) = delete;
    DemoInput& operator=(const DemoInput&) = delete;
    DemoInput(DemoInput&& other) noexcept;
    DemoInput& operator=(DemoInput&& other) noexcept;
    ~DemoInput();

    const std::string& name() const { return name_; }  // the path given
    const std::string& path() const { return path_; }  // what the reader reads
    bool isSource() const { return fd_ >= 0; }

    // Line `line` of path(): "<name>:<line>" for a demo file, "<name>:<line>:<column>" of the
    // source's part that the line was built from; the name alone for line 0.
    std::string where(int32_t line) const;
    // The source's place of line `line` of path(), {0, 0} when unknown or for a demo file; it
    // neither allocates nor throws, so a signal handler may ask (a crash report).
    SourcePlace placeOfLine(int32_t line) const noexcept;
    // where() as a function, for whatever reads path() and names its lines in messages. It
    // keeps what it needs, so it may outlive this DemoInput.
    DemoLinePlace places() const;
    // A source's controller tracks ([[track]] tables; controller_tracks.h), which `build` would
    // write to data/controllers.txt; empty for a demo file, or a source without tracks.
    const std::vector<ControllerTrack>& tracks() const { return tracks_; }
    // A source's `bpm` and `rows_per_beat`, 0 where it gives none (always for a demo file).
    const SyncTiming& syncTiming() const { return syncTiming_; }
    // A source's tempo for its times in bars, beats, orders and rows (musical_time.h); for a demo
    // file, one without bpm or module, by which no musical time reads.
    const MusicalTempo& tempo() const { return source_.tempo; }
    // What the source built with but its author should hear of (demo_source.h).
    const std::vector<DemoSourcePlaces::Warning>& warnings() const { return source_.warnings; }
    // Where the source's parts stand and how it wrote its times; empty for a demo file.
    const DemoSourcePlaces& sourcePlaces() const { return source_; }

private:
    friend DemoInput OpenDemoInput(const std::string& path);
    friend DemoInput OpenEmptyDemoInput(const std::string& path);
    DemoInput() = default;
    void writeBuilt(const std::string& bytes);  // path() becomes a scratch file holding them

    std::string name_, path_;
    int fd_ = -1;
    // For a source: the place of each line of the built file; shared with the place functions.
    std::shared_ptr<const std::vector<SourcePlace>> lines_;
    std::vector<ControllerTrack> tracks_;
    SyncTiming syncTiming_;
    DemoSourcePlaces source_;
};

DemoInput OpenDemoInput(const std::string& path);
// A demo with nothing in it, named `path`, read as a source that built into it: what a program
// that waits for a broken source to be mended plays meanwhile.
DemoInput OpenEmptyDemoInput(const std::string& path);
// Whether OpenDemoInput takes the path for a source.
bool IsDemoSourcePath(std::string_view path);
