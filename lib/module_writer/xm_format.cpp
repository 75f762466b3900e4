// Writes a FastTracker 2 module (version 1.04, linear frequencies, one sample per instrument).
#include "lib/module_writer/module_format.h"

#include <stdexcept>

#include "lib/module_writer/byte_writer.h"

namespace {

constexpr int kInstrumentHeaderSize = 263;  // what FastTracker 2 writes, reserved bytes included
constexpr int kSampleHeaderSize = 40;

// Packed cells: a byte with the high bit set says which of the five fields follow.
void writeCell(ByteWriter& out, const ModuleCell& c) {
    int mask = 0x80 | (c.note ? 1 : 0) | (c.sample ? 2 : 0) | (c.effect ? 8 : 0) | (c.param ? 16 : 0);
    out.u8(mask);
    if (c.note) out.u8(c.note);
    if (c.sample) out.u8(c.sample);
    if (c.effect) out.u8(c.effect);
    if (c.param) out.u8(c.param);
}

void writePattern(ByteWriter& out, const ModulePattern& p, int channels) {
    if (p.rows < 1 || p.rows > 256) throw std::invalid_argument("an XM pattern has 1..256 rows");
    ByteWriter data;
    for (int i = 0; i < p.rows * channels; ++i) writeCell(data, p.cells.at(i));
    out.u32le(9);  // header length
    out.u8(0);     // packing type
    out.u16le(p.rows);
    out.u16le(static_cast<int>(data.size()));
    out.bytes += data.bytes;
}

void writeInstrument(ByteWriter& out, const ModuleSample& s) {
    size_t start = out.size();
    out.u32le(kInstrumentHeaderSize);
    out.text(s.name, 22);
    out.u8(0);      // type
    out.u16le(1);   // samples
    out.u32le(kSampleHeaderSize);
    out.zeros(96);  // every note plays sample 0
    out.zeros(48 + 48);  // envelope points, unused
    out.zeros(2 + 6 + 2 + 4);  // point counts, sustain and loop points, envelope flags (off), vibrato
    out.u16le(0);   // fadeout
    out.zeros(kInstrumentHeaderSize - (out.size() - start));

    bool loops = s.loopLength > 0;
    out.u32le(static_cast<uint32_t>(s.data.size()));
    out.u32le(loops ? s.loopStart : 0);
    out.u32le(loops ? s.loopLength : 0);
    out.u8(s.volume);
    out.u8(0);             // finetune
    out.u8(loops ? 1 : 0);  // forward loop, 8-bit
    out.u8(128);           // panning: centre
    out.u8(0);             // relative note
    out.u8(0);             // reserved
    out.text(s.name, 22);
}

// Sample data is stored as differences between neighbours.
void writeSampleData(ByteWriter& out, const ModuleSample& s) {
    int8_t previous = 0;
    for (int8_t v : s.data) {
        out.u8(static_cast<uint8_t>(v - previous));
        previous = v;
    }
}

}  // namespace

std::string WriteXm(const ModuleSong& song) {
    if (song.channels < 1 || song.channels > 32) throw std::invalid_argument("an XM has 1..32 channels");
    if (song.order.empty() || song.order.size() > 256) throw std::invalid_argument("an XM has 1..256 orders");
    if (song.samples.size() > 128) throw std::invalid_argument("an XM holds 128 instruments");
    for (int index : song.order)
        if (index < 0 || index >= static_cast<int>(song.patterns.size()))
            throw std::invalid_argument("an order names a missing pattern");

    ByteWriter out;
    out.text("Extended Module: ", 17);
    out.text(song.title, 20);
    out.u8(0x1A);
    out.text("vantor module writer", 20);
    out.u16le(0x0104);
    out.u32le(276);  // header size, counted from this field
    out.u16le(static_cast<int>(song.order.size()));
    out.u16le(0);  // restart position
    out.u16le(song.channels);
    out.u16le(static_cast<int>(song.patterns.size()));
    out.u16le(static_cast<int>(song.samples.size()));
    out.u16le(1);  // linear frequency table
    out.u16le(song.speed);
    out.u16le(song.bpm);
    for (int i = 0; i < 256; ++i) out.u8(i < static_cast<int>(song.order.size()) ? song.order[i] : 0);

    for (const ModulePattern& p : song.patterns) writePattern(out, p, song.channels);
    for (const ModuleSample& s : song.samples) {
        writeInstrument(out, s);
        writeSampleData(out, s);
    }
    return out.bytes;
}
