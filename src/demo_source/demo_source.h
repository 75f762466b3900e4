// demo_source.h: the demo source, a TOML text that authors write and read, and the demo file the
// player reads, each made from the other through the model.
//
//     DemoModel model;
//     ReadDemoSource("demo.toml", model);          // throws DemoSourceError: file, line, column, what
//     std::string file = WriteDemoFile(model);     // model/demo_writer.h: the bytes of data/demo.file
//
//     DemoModel read;
//     DemoSourceLines lines;
//     ReadDemoFile("data/demo.file", read, {}, &lines);   // model/demo_reader.h
//     std::string source = WriteDemoSource(read, &lines);
//
// or, as `vantor2-demo build` and `unbuild` do, BuildDemoSource and UnbuildDemoFile.
// The header texts are top-level keys, each scene a [[scenes]] table, each layer a
// [[scenes.layers]] table; counts follow from the lists, times carry their unit and texts are
// bytes (source_text.h). A layer without `plugins` gets the plug-ins its lines name, as the
// player would send them. What the player reads but does not use can be written too, and so can
// what some files rely on (scene_count and variable_count below 0), so that build(unbuild(F))
// reads into the same model as F for every file F the reader reads.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "demo_source/musical_time.h"
#include "demo_source/sync_rows.h"
#include "model/demo_model.h"
#include "model/demo_reader.h"
#include "model/demo_writer.h"

struct ControllerTrack;      // controller_tracks.h
struct DemoReleaseSettings;  // release_settings.h

// A place in a source: 1-based line and column (in characters); 0 where there is none.
struct SourcePlace {
    int32_t line = 0;
    int32_t column = 0;
};

// The one error of a source: "<file>:<line>:<column>: expected ..., found ...", or
// "<file>: <reason>" when the file cannot be read at all.
class DemoSourceError : public std::runtime_error {
public:
    DemoSourceError(std::string file, SourcePlace place, const std::string& message);
    const std::string& file() const { return file_; }
    SourcePlace place() const { return place_; }
    const std::string& message() const { return message_; }  // the text after the place

private:
    std::string file_;
    SourcePlace place_;
    std::string message_;
};

// How the source wrote a time: with its unit, in bars and beats, or in a module's orders and rows.
enum class TimeForm : uint8_t { Unit, Bars, Rows };

// Where each part of the model stands in the source it was read from, for messages about the
// demo file written from it. A part the source leaves out (a default) stands where the table
// that would hold it starts; a plug-in that the lines name stands at the first line naming it.
struct DemoSourcePlaces {
    struct Layer {
        SourcePlace table, variableCount;
        std::vector<SourcePlace> variables;                      // each variable's table
        SourcePlace script, plugins, loading;                    // each list, or the layer's table
        std::vector<SourcePlace> scriptItems, pluginItems, loadingItems;
    };
    struct Scene {
        SourcePlace table, name, blocks, layers;
        std::vector<SourcePlace> blockStarts, blockEnds;
        std::vector<TimeForm> blockStartForms, blockEndForms;
        std::vector<Layer> layerPlaces;
    };
    // How a [[track]] table wrote its times, for each track read (in the tracks' order).
    struct TrackTimes {
        TimeForm keys = TimeForm::Unit;  // the first key written musically, if one is
        enum class Repeat : uint8_t { None, Steps, Notes } repeat = Repeat::None;
        double everyMs = 0;  // Steps: the step
        std::string every;   // Steps: the step as written when in beats or bars ("1 beat"), else ""
        bool ofChannel = true;  // Notes: of a channel, or of an instrument
        int32_t notesOf = 0;    // Notes: its number
        std::optional<double> fromMs, toMs;  // the limits given, in milliseconds
        TimeForm from = TimeForm::Unit, to = TimeForm::Unit;
    };
    std::vector<TrackTimes> tracks;
    std::string file;
    std::array<SourcePlace, 5> header;  // the five header texts
    SourcePlace sceneCount;
    std::vector<Scene> scenes;
    // The tempo a sync editor's rows follow: `bpm` and `rows_per_beat` as the source gives them,
    // 0 for what it leaves out (sync_rows.h).
    SyncTiming rows;
    // The tempo its times in bars, beats, orders and rows are counted by (musical_time.h); it
    // reads the music's rows itself when asked, so it outlives the reading.
    MusicalTempo tempo;
    // What builds but may not be what the author meant (a track whose notes are not there).
    struct Warning {
        SourcePlace place;
        std::string message;  // "expected ..., found ..."
    };
    std::vector<Warning> warnings;

    // The place of a line of the demo file that WriteDemoFile wrote from the model.
    SourcePlace placeOf(const DemoFileLine& line) const;
};

// Reads the source into `model`, replacing what it held. The model is as WriteDemoFile wants it:
// a scene the source gives no layer has none. Its controller tracks ([[track]] tables) go to
// `tracks` and its [release] table to `release` when given (both are checked either way).
// Throws DemoSourceError, the model then undefined.
void ReadDemoSource(const std::string& path, DemoModel& model, DemoSourcePlaces* places = nullptr,
                    std::vector<ControllerTrack>* tracks = nullptr, DemoReleaseSettings* release = nullptr);
// The same from the text of a source; `name` is what errors call it.
void ReadDemoSourceText(std::string_view text, const std::string& name, DemoModel& model,
                        DemoSourcePlaces* places = nullptr, std::vector<ControllerTrack>* tracks = nullptr,
                        DemoReleaseSettings* release = nullptr);

// The source of a model read from a demo file, as TOML text. `lines`, when given (the reader's
// record of that reading), lets the source leave out the layer the reader gives a scene that the
// file gives none, and say which scenes the reader made up because the file ended before them.
// `from` names the demo file in the source's first comment.
std::string WriteDemoSource(const DemoModel& model, const DemoSourceLines* lines = nullptr,
                            std::string_view from = "data/demo.file");

// `vantor2-demo build`: the demo file's bytes from a source; `lines` as WriteDemoFile gives them
// and `places` as ReadDemoSource does, for a caller that maps the file's lines to the source;
// `tracks` the source's controller tracks, which the caller writes beside the demo file
// (controller_tracks.h). Throws DemoSourceError.
std::string BuildDemoSource(const std::string& sourcePath, DemoSourcePlaces* places = nullptr,
                            std::vector<DemoFileLine>* lines = nullptr, std::vector<ControllerTrack>* tracks = nullptr);
// `vantor2-demo unbuild`: the source of a demo file, with the tracks of the controllers.txt
// beside it when there is one. Throws DemoFileError (common/demo_file_error.h) for a file the
// reader refuses, or a controller file with a problem.
std::string UnbuildDemoFile(const std::string& demoFile);
