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
// a LastIndex above 3 takes part with those four. (Compile is built with the scheduler, in
// playback/.)
#pragma once

#include <string>

#include "common/string_collection.h"
#include "model/variables.h"

class PaddingLimit;
class TextFile;

class TFX {
public:
    TFX() { Plugins.checkIfExsists = true; }

    std::string Name;  // never set by the player
    TVariables Variables;
    TStringCollection MainStack;       // script lines as authored
    TStringCollection LoadingStack;    // read and held; nothing runs from it
    TStringCollection CompiledStack;   // what the scheduler dispatches
    TStringCollection Plugins;         // module file names, each once
    TStringCollection CompiledLoadingStack;  // stays empty

    bool Compiled() const { return compiled_; }
    void MarkCompiled() { compiled_ = true; }
    // Does nothing once marked compiled; the scheduler calls it for every layer in every frame,
    // so that test is inline.
    void Compile() {
        if (!compiled_) compileLines();
    }

    // The effect record at the file's position, in the file's order of sections.
    void LoadFromText(TextFile& file, PaddingLimit* limit = nullptr);

private:
    void compileLines();

    bool compiled_ = false;
};
