// variables.h: an effect's variables, the names and values its script lines refer to.
//
//     TVariables vars;                    // Count() 0, Variables holds the spare record alone
//     vars.LoadFromText(file);            // a count V, then V records of twelve lines
//     vars.append({.LastIndex = 1, .Name = "speed", .Values = {"2.5", "4"}});  // or built in memory
//     vars.clearToMinusOne();             // as a count of -1 in the file leaves it
//     for (int32_t i = 0; i < vars.Count(); ++i) use(vars.Variables[i].Name, vars.Variables[i].Values[0]);
//
// Variables holds Count() records followed by one spare, empty record. A count of -1 in the file
// leaves no record at all and Count() -1; a count below -1 is an input error.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/compact_string.h"

class PaddingLimit;
class TextFile;

// CompactStrings: a large demo holds hundreds of thousands of these, with short or empty texts.
struct RVariable {
    bool FlagA = false;            // read and held; nothing in the player reads it
    bool FlagB = false;            // the same
    uint8_t LastIndex = 0;         // highest slot of Values in use; may exceed 3 as read
    CompactString Name = {};       // what script lines refer to, as Name[slot]
    std::array<CompactString, 4> Values = {};    // replacement texts, slots 0 to 3
    std::array<CompactString, 4> AuxTexts = {};  // read and held; nothing in the player reads them
};
using AVariables = std::vector<RVariable>;

class TVariables {
public:
    AVariables Variables = AVariables(1);  // Count() records, then the spare

    int32_t Count() const { return count_; }

    // Appends a variable before the spare record, for demos built in memory. A list left with
    // Count() -1 by the file counts from 0 again.
    void append(RVariable variable);
    // Empties the list as a file's count of -1 does: no record, not even the spare, and Count() -1.
    void clearToMinusOne();

    // Replaces the list with the variables section at the file's position. `limit`, when given,
    // guards the records against a count the file does not hold.
    void LoadFromText(TextFile& file, PaddingLimit* limit = nullptr);

private:
    int32_t count_ = 0;
};
