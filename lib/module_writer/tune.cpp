// The generated tune: four channels over a I-V-vi-IV progression in C, one chord per 16 rows.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "lib/module_writer/module_writer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRowsPerPattern = 64;
constexpr int kChannels = 4;
enum Sample { kBass = 1, kLead = 2, kDrum = 3, kHat = 4 };

// One cycle of 32 samples played at 8363 Hz sounds near C-4 when looped.
ModuleSample loopedWave(const char* name, double (*wave)(double), int volume) {
    ModuleSample s{name, {}, 0, 32, volume};
    for (int i = 0; i < 32; ++i) s.data.push_back(static_cast<int8_t>(std::lround(100 * wave(i / 32.0))));
    return s;
}

double softSquare(double phase) { return std::tanh(4 * std::sin(2 * kPi * phase)); }
double triangle(double phase) { return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; }

// Noise through a decaying envelope; a falling sine under it makes a kick.
ModuleSample hit(const char* name, int length, double decay, double body, int volume) {
    ModuleSample s{name, {}, 0, 0, volume};
    uint32_t seed = 12345;
    double phase = 0;
    for (int i = 0; i < length; ++i) {
        seed = seed * 1664525u + 1013904223u;
        double noise = static_cast<int>(seed >> 24) / 128.0 - 1.0;
        phase += (160.0 - 100.0 * i / length) / 8363.0;
        double v = std::exp(-decay * i / length) * ((1 - body) * noise + body * std::sin(2 * kPi * phase));
        s.data.push_back(static_cast<int8_t>(std::lround(120 * v)));
    }
    return s;
}

// Chord roots as XM notes (C-4 = 49): C, G, A, F, and the chord's tones above the root.
constexpr int kRoots[4] = {49, 56, 57, 53};
constexpr int kMajor[3] = {0, 4, 7};
constexpr int kMinor[3] = {0, 3, 7};

ModuleCell cellFor(int row, int channel) {
    int chord = (row / 16) % 4;
    int root = kRoots[chord];
    const int* tones = chord == 2 ? kMinor : kMajor;
    int beat = row % 16;
    switch (channel) {
        case 0:  // bass, an octave down, on every half bar
            if (beat % 8 == 0) return {root - 12, kBass};
            break;
        case 1:  // arpeggio, one step every two rows
            if (beat % 2 == 0) return {root + tones[(beat / 2) % 3] + ((beat / 6) % 2) * 12 - 12, kLead};
            break;
        case 2:  // kick on the beat
            if (beat % 4 == 0) return {49, kDrum};
            break;
        case 3:  // hi-hat between beats
            if (beat % 4 == 2) return {61, kHat};
            break;
    }
    return {};
}

}  // namespace

ModuleSong ComposeTune(const TuneSettings& settings) {
    if (settings.bpm < 32 || settings.bpm > 255) throw std::invalid_argument("bpm must be 32..255");
    if (settings.speed < 1 || settings.speed > 31) throw std::invalid_argument("speed must be 1..31");
    if (!(settings.seconds > 0) || settings.seconds > 3600) throw std::invalid_argument("seconds must be in (0, 3600]");

    ModuleSong song;
    song.title = "generated tune";
    song.channels = kChannels;
    song.speed = settings.speed;
    song.bpm = settings.bpm;
    song.samples = {loopedWave("bass", softSquare, 48), loopedWave("lead", triangle, 40),
                    hit("drum", 3000, 5, 0.8, 64), hit("hat", 800, 6, 0, 24)};

    double rowSeconds = settings.speed * 2.5 / settings.bpm;
    int rows = std::max(1, static_cast<int>(std::lround(settings.seconds / rowSeconds)));
    // Every full pattern holds the same 64 rows (the progression repeats each pattern), so one
    // is stored and named again in the order; a shorter last one ends the song on time.
    for (int first = 0; first < rows; first += kRowsPerPattern) {
        int length = std::min(kRowsPerPattern, rows - first);
        if (length == kRowsPerPattern && !song.patterns.empty() && song.patterns[0].rows == kRowsPerPattern) {
            song.order.push_back(0);
            continue;
        }
        ModulePattern p;
        p.rows = length;
        for (int row = 0; row < p.rows; ++row)
            for (int ch = 0; ch < kChannels; ++ch) p.cells.push_back(cellFor(row, ch));
        song.order.push_back(static_cast<int>(song.patterns.size()));
        song.patterns.push_back(std::move(p));
    }
    return song;
}

double SongSeconds(const ModuleSong& song) {
    int rows = 0;
    for (int index : song.order) rows += song.patterns.at(index).rows;
    return rows * song.speed * 2.5 / song.bpm;
}
