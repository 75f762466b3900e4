// module_writer.h: writes small tracker modules (4-channel ProTracker MOD or FastTracker 2 XM)
// from plain data, and composes a short generated tune to fill them.
//
//     ModuleSong song = ComposeTune({.seconds = 8, .bpm = 125});
//     std::string mod = WriteModule(song, ModuleFormat::Mod);   // the file's bytes
//     std::string xmz = PackXmz(WriteModule(song, ModuleFormat::Xm), "song.xm");
//
// From the shell: make-module [--format mod|xm|xmz] [--seconds S] [--bpm N] [--speed N] OUTPUT
//
// Notes are numbered as in XM: 1 is C-0, 49 is C-4 (the sample's own rate, 8363 Hz), 97 is key
// off. A MOD holds only ProTracker's three octaves, XM notes 37..72 (C-3..B-5); the same number
// gives the same pitch in both formats. Effects use the numbers both formats share (0x0..0xF).
// Data a format cannot hold makes WriteModule throw std::invalid_argument.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ModuleFormat { Mod, Xm };

struct ModuleSample {
    std::string name;
    std::vector<int8_t> data;  // signed 8-bit PCM at 8363 Hz for C-4
    int loopStart = 0;         // in samples
    int loopLength = 0;        // in samples; 0: plays once
    int volume = 64;           // 0..64
};

struct ModuleCell {
    int note = 0;    // 0: none, 1..96 a pitch, 97 key off (XM only)
    int sample = 0;  // 1-based; 0: keep the channel's sample
    int effect = 0;  // 0x0..0xF
    int param = 0;   // 0x00..0xFF
};

struct ModulePattern {
    int rows = 64;                  // 1..64 for MOD (shorter ones end with a pattern break), 1..256 for XM
    std::vector<ModuleCell> cells;  // rows * channels, row by row
};

struct ModuleSong {
    std::string title;
    int channels = 4;  // MOD: 4; XM: 1..32
    int speed = 6;     // ticks per row
    int bpm = 125;     // a row lasts speed * 2.5 / bpm seconds
    std::vector<ModuleSample> samples;
    std::vector<ModulePattern> patterns;
    std::vector<int> order;  // pattern indices in play order; the song repeats from the first
};

struct TuneSettings {
    double seconds = 8;  // rounded to whole rows, at least one
    int bpm = 125;       // 32..255
    int speed = 6;       // 1..31
};

// A four-channel tune: bass, arpeggio, drum and hi-hat on a I-V-vi-IV progression, with
// synthesised samples. Its length is seconds rounded to rows.
ModuleSong ComposeTune(const TuneSettings& settings);

// The seconds one pass of the song lasts, by rows, speed and tempo (no tempo effects counted).
// A MOD has no header field for speed and tempo; they are set by effects on the first row, so
// the very first tick of a MOD at another tempo than 125 still runs at 125.
double SongSeconds(const ModuleSong& song);

std::string WriteModule(const ModuleSong& song, ModuleFormat format);

// A zip archive holding one file, as .XMZ files hold their XM.
std::string PackXmz(const std::string& xm, const std::string& nameInArchive);
