// report_output.h: a DemoReport (diagnostics/demo_report.h) written for people and for programs.
//
//     WriteReportText(report, out);    // readable: header, scenes, plug-ins, end, problems
//     WriteReportJson(report, out);    // one JSON document
//     WriteTimelineSvg(report, out);   // one row per scene, its blocks on a seconds axis
#pragma once

#include <string>
#include <string_view>

#include "common/demo_file_error.h"
#include "diagnostics/demo_report.h"
#include "programs/inspect/output_buffer.h"

void WriteReportText(const DemoReport& report, OutputBuffer& out);
void WriteReportJson(const DemoReport& report, OutputBuffer& out);
void WriteTimelineSvg(const DemoReport& report, OutputBuffer& out);
// The controller tracks: a "tracks:" section, and the JSON member "tracks":[...].
void WriteTracksText(const DemoReport& report, OutputBuffer& out);
void WriteTracksJson(const DemoReport& report, OutputBuffer& out);

// A demo's text (bytes, in no particular encoding) as a JSON string: bytes 0x80 to 0xFF stand
// for U+0080 to U+00FF, control bytes are escaped.
void AppendJsonString(std::string& out, std::string_view bytes);
// EscapedBytes (common/demo_file_error.h) written out, with no copy when all is printable.
void WritePrintable(OutputBuffer& out, std::string_view bytes);
// Seconds with three decimals: "46.000".
std::string SecondsText(double seconds);
// Hundredths of a second as seconds with three decimals, exactly: 4600 -> "46.000".
std::string HundredthsAsSeconds(int64_t hundredths);
// " (bar 7 beat 1)" after a time's seconds, for a time the source wrote musically; "" for none.
std::string MusicalBeside(const std::string& position);
// Why a line reaches no plug-in, in words; empty for a line that reaches one.
std::string_view TargetText(const DemoReport& report, int32_t target);
