// Writes a 4-channel ProTracker module ("M.K.", 31 samples, 64-row patterns).
#include "lib/module_writer/module_format.h"

#include <algorithm>
#include <stdexcept>

#include "lib/module_writer/byte_writer.h"

namespace {

// Amiga periods of ProTracker's octaves 1..3 (finetune 0), C-1 first.
constexpr int kPeriods[36] = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};
constexpr int kFirstNote = 37;  // XM's C-3 sounds as ProTracker's C-1

int periodOf(int note) {
    if (note == 0) return 0;
    if (note < kFirstNote || note >= kFirstNote + 36)
        throw std::invalid_argument("a MOD holds notes 37..72 only, found " + std::to_string(note));
    return kPeriods[note - kFirstNote];
}

// ProTracker sets speed and tempo by effect F; the header has no field for them. They go into
// free effect slots of the first row that plays.
std::vector<ModulePattern> withTempoEffects(const ModuleSong& song) {
    std::vector<ModulePattern> patterns = song.patterns;
    std::vector<ModuleCell> wanted;
    if (song.speed != 6) wanted.push_back({0, 0, 0xF, song.speed});
    if (song.bpm != 125) wanted.push_back({0, 0, 0xF, song.bpm});
    if (wanted.empty()) return patterns;
    ModulePattern& first = patterns.at(song.order.front());
    for (int ch = 0; ch < 4 && !wanted.empty(); ++ch) {
        ModuleCell& cell = first.cells[ch];
        if (cell.effect != 0 || cell.param != 0) continue;
        cell.effect = wanted.back().effect;
        cell.param = wanted.back().param;
        wanted.pop_back();
    }
    if (!wanted.empty()) throw std::invalid_argument("no free effect slot for speed and tempo");
    return patterns;
}

// A pattern shorter than 64 rows ends early with a pattern break on its last row.
void addBreak(ModulePattern& pattern) {
    if (pattern.rows == 64) return;
    for (int ch = 3; ch >= 0; --ch) {
        ModuleCell& cell = pattern.cells[(pattern.rows - 1) * 4 + ch];
        if (cell.effect == 0 && cell.param == 0) {
            cell.effect = 0xD;
            return;
        }
    }
    throw std::invalid_argument("no free effect slot for a pattern break");
}

}  // namespace

std::string WriteMod(const ModuleSong& song) {
    if (song.channels != 4) throw std::invalid_argument("a MOD has 4 channels");
    if (song.samples.size() > 31) throw std::invalid_argument("a MOD holds 31 samples");
    if (song.order.empty() || song.order.size() > 128) throw std::invalid_argument("a MOD has 1..128 orders");
    // Readers count the patterns by the highest one the order names; exactly those are stored.
    int stored = 0;
    for (int index : song.order) {
        if (index < 0 || index >= static_cast<int>(song.patterns.size()) || index >= 64)
            throw std::invalid_argument("an order names a missing pattern");
        stored = std::max(stored, index + 1);
    }
    std::vector<ModulePattern> patterns = withTempoEffects(song);
    for (ModulePattern& p : patterns) {
        if (p.rows < 1 || p.rows > 64) throw std::invalid_argument("a MOD pattern has 1..64 rows");
        addBreak(p);
    }

    ByteWriter out;
    out.text(song.title, 20);
    for (size_t i = 0; i < 31; ++i) {
        ModuleSample s = i < song.samples.size() ? song.samples[i] : ModuleSample{};
        if (s.data.size() % 2) s.data.push_back(0);  // lengths count 16-bit words
        if (s.data.size() > 131070) throw std::invalid_argument("a MOD sample holds 131070 bytes");
        out.text(s.name, 22);
        out.u16be(static_cast<int>(s.data.size() / 2));
        out.u8(0);  // finetune
        out.u8(s.volume);
        out.u16be(s.loopLength > 0 ? s.loopStart / 2 : 0);
        out.u16be(s.loopLength > 0 ? s.loopLength / 2 : 1);  // 1 word: no loop
    }
    out.u8(static_cast<int>(song.order.size()));
    out.u8(127);
    for (int i = 0; i < 128; ++i) out.u8(i < static_cast<int>(song.order.size()) ? song.order[i] : 0);
    out.text("M.K.", 4);

    for (int index = 0; index < stored; ++index) {
        const ModulePattern& p = patterns[index];
        for (int row = 0; row < 64; ++row) {
            for (int ch = 0; ch < 4; ++ch) {
                ModuleCell c = row < p.rows ? p.cells.at(row * 4 + ch) : ModuleCell{};
                int period = periodOf(c.note);
                out.u8((c.sample & 0xF0) | (period >> 8));
                out.u8(period);
                out.u8(((c.sample & 0x0F) << 4) | (c.effect & 0x0F));
                out.u8(c.param);
            }
        }
    }
    for (size_t i = 0; i < song.samples.size(); ++i) {
        const std::vector<int8_t>& d = song.samples[i].data;
        for (int8_t v : d) out.u8(v);
        if (d.size() % 2) out.u8(0);
    }
    return out.bytes;
}
