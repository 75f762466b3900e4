// fx.h: one layer's effect: its variables and its script lines.
//
//     TFX fx;
//     fx.LoadFromText(file);   // variables, then MainStack, Plugins and LoadingStack
//     fx.Compile();            // CompiledStack = MainStack with every Name[slot] replaced
//     fx.MarkCompiled();       // from now on Compile leaves CompiledStack alone
//
// Compilation is plain text substitution, in a fixed order: for each authored line, each
// variable in list order and each of its slots from 0 to LastIndex, every occurrence of
// "Name[slot]" is replaced by Values[slot], left to right, without rescanning inserted text
// for the same pattern. A line that comes out empty is dropped. Only the slots 0 to 3 exist:
// a LastIndex above 3 takes part with those four.
//
// Substitution can cost without bound (each variable can multiply a line's length, and every
// line is searched once per variable and slot), so compiling draws on a CompileBudget: how long
// one line may grow, how much text may be added in all, and how much searched. Past any of them
// Compile throws std::length_error and leaves CompiledStack as it was. The limits are fixed
// numbers, not the machine's memory, so a demo compiles the same everywhere; real demos use a
// small fraction of them. A demo gives all its effects one budget (CompileLayer, demo_model.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/compact_string.h"
#include "common/string_collection.h"
#include "model/variables.h"

class PaddingLimit;
class TextFile;

// Where an effect's parts stand in the demo file (1-based lines), for messages about them.
// Each list, when given, gets the line of each string stored, appended to what it holds.
struct EffectLines {
    std::vector<int32_t>* script = nullptr;   // each line of MainStack
    std::vector<int32_t>* plugins = nullptr;  // each name of Plugins
};

// What compiling may cost; one budget is shared by every effect compiled with it. Tests set
// smaller numbers.
struct CompileBudget {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Fuzzing finds costly inputs quickly; at full size each would cost the fuzzer seconds. The
    // fuzzer compiles each input about seven times, every comparison of the search instrumented,
    // so the search budget is what keeps its slowest inputs from setting its pace.
    static constexpr int64_t kLineBytes = int64_t{64} << 10;
    static constexpr int64_t kAddedBytes = int64_t{64} << 10;
    static constexpr int64_t kSearchedBytes = int64_t{1} << 20;
#else
    static constexpr int64_t kLineBytes = int64_t{1} << 20;      // far above any real line
    static constexpr int64_t kAddedBytes = int64_t{1} << 30;     // text added by substitution
    static constexpr int64_t kSearchedBytes = int64_t{8} << 30;  // text searched for references
#endif
    // The longest a line may become by substitution; a line authored longer may stay so but
    // not grow.
    int64_t lineBytes = kLineBytes;
    int64_t addedBytes = kAddedBytes;       // what substitution may still add, in all lines
    int64_t searchedBytes = kSearchedBytes;  // what may still be searched
};

class TFX {
public:
    TFX() { Plugins.checkIfExsists = true; }

    CompactString Name;  // never set by the player
    TVariables Variables;
    TStringCollection MainStack;       // script lines as authored
    TStringCollection LoadingStack;    // read and held; nothing runs from it
    TStringCollection CompiledStack;   // what the scheduler dispatches
    TStringCollection Plugins;         // module file names, each once
    TStringCollection CompiledLoadingStack;  // stays empty

    bool Compiled() const { return compiled_; }
    void MarkCompiled() { compiled_ = true; }

    // With a full budget of its own; does nothing once marked compiled. Inline: the scheduler
    // calls it for every layer in every frame.
    void Compile() {
        if (!compiled_) compileWithOwnBudget();
    }
    void Compile(CompileBudget& budget);  // the same, drawing on a budget several effects share

    // For each line of CompiledStack, the index of the authored line it comes from (they differ
    // after a line that substitution empties). For messages, not for playing: it may compile
    // again, and throw std::length_error as Compile does.
    std::vector<int32_t> compiledSources() const;

    // The effect record at the file's position, in the file's order of sections.
    // `lines`, when given, gets where the effect's parts stand.
    void LoadFromText(TextFile& file, PaddingLimit* limit = nullptr, EffectLines* lines = nullptr);

private:
    void compileWithOwnBudget();

    bool compiled_ = false;
};
