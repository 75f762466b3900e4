#include "platform/audio/song_source.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>

#include <string>

#include "platform/audio/zip_module.h"

namespace {
// libopenmpt's log while it opens a module, one message after another: when it opens nothing,
// this is its reason. Only kept when someone asks for the reason.
void keepLog(const char* message, void* user) {
    std::string& log = *static_cast<std::string*>(user);
    if (!message || !*message) return;
    if (!log.empty()) log += "; ";
    log += message;
}

// libopenmpt's log says only that loading failed; its probe of the header tells a format it does
// not know from a module it knows but cannot load (cut short or damaged).
std::string whyNotLoaded(const std::string& data, const std::string& log) {
    const int probe = openmpt_probe_file_header(OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, data.data(), data.size(),
                                                data.size(), openmpt_log_func_silent, nullptr,
                                                openmpt_error_func_ignore, nullptr, nullptr, nullptr);
    if (probe == OPENMPT_PROBE_FILE_HEADER_RESULT_FAILURE) return "libopenmpt: not a module format it reads";
    return "libopenmpt: a module it recognises but cannot load" + (log.empty() ? std::string() : " (" + log + ")");
}
}  // namespace

std::unique_ptr<SongSource> SongSource::load(const std::string& bytes, int mixRate, std::string* whyNot) {
    std::string unzipped;
    const std::string* data = &bytes;
    const bool zipped = IsZipArchive(bytes);
    if (zipped) {
        unzipped = UnzipModule(bytes);
        data = &unzipped;
    }
    if (data->empty()) {
        if (whyNot) *whyNot = zipped ? "a zip archive without a readable module in it" : "an empty file";
        return nullptr;
    }
    // libopenmpt finds the format from the content; its log is kept only for the reason asked
    // for, and its errors are not stored.
    std::string log;
    openmpt_module* module = openmpt_module_create_from_memory2(
        data->data(), data->size(), whyNot ? keepLog : openmpt_log_func_silent, whyNot ? &log : nullptr,
        whyNot ? openmpt_error_func_log : openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
    if (!module) {
        if (whyNot) *whyNot = whyNotLoaded(*data, log);
        return nullptr;
    }
    openmpt_module_set_repeat_count(module, -1);
    return std::unique_ptr<SongSource>(new SongSource(module, mixRate));
}

SongSource::~SongSource() { openmpt_module_destroy(module_); }

int SongSource::render(float* stereo, int frames) {
    return static_cast<int>(openmpt_module_read_interleaved_float_stereo(module_, mixRate_, static_cast<size_t>(frames), stereo));
}

void SongSource::rewind() { openmpt_module_set_position_seconds(module_, 0.0); }

double SongSource::lengthSeconds() const { return openmpt_module_get_duration_seconds(module_); }

double SongSource::positionSeconds() const { return openmpt_module_get_position_seconds(module_); }

void SongSource::seekSeconds(double seconds) { openmpt_module_set_position_seconds(module_, seconds); }

std::vector<std::vector<double>> SongSource::rowSeconds() {
    std::vector<std::vector<double>> orders(static_cast<size_t>(std::max(openmpt_module_get_num_orders(module_), 0)));
    for (size_t order = 0; order < orders.size(); ++order) {
        const int32_t pattern = openmpt_module_get_order_pattern(module_, static_cast<int32_t>(order));
        const int32_t rows = pattern >= 0 && pattern < openmpt_module_get_num_patterns(module_)
                                 ? openmpt_module_get_pattern_num_rows(module_, pattern)
                                 : 0;  // the sequence's markers ("+++", "---") hold no rows
        for (int32_t row = 0; row < rows; ++row)
            orders[order].push_back(openmpt_module_set_position_order_row(module_, static_cast<int32_t>(order), row));
    }
    rewind();
    return orders;
}

void SongSource::notes(ModuleRowTimes& into) const {
    into.channels = std::max(openmpt_module_get_num_channels(module_), 0);
    const int32_t instruments = openmpt_module_get_num_instruments(module_);
    into.instruments = instruments > 0 ? instruments : std::max(openmpt_module_get_num_samples(module_), 0);
    // libopenmpt's note numbers: 1 and up are pitches; from 0xFB on the special notes (parameter
    // control, fade, cut, off), none of which strikes a note.
    constexpr uint8_t kFirstSpecialNote = 0xFB;
    std::vector<int32_t> given(static_cast<size_t>(into.channels), 0);  // each channel's last instrument
    const int32_t orders = openmpt_module_get_num_orders(module_), patterns = openmpt_module_get_num_patterns(module_);
    for (int32_t order = 0; order < orders; ++order) {
        const int32_t pattern = openmpt_module_get_order_pattern(module_, order);
        if (pattern < 0 || pattern >= patterns) continue;
        const int32_t rows = openmpt_module_get_pattern_num_rows(module_, pattern);
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t channel = 0; channel < into.channels; ++channel) {
                const uint8_t note = openmpt_module_get_pattern_row_channel_command(module_, pattern, row, channel, OPENMPT_MODULE_COMMAND_NOTE);
                const uint8_t instrument = openmpt_module_get_pattern_row_channel_command(module_, pattern, row, channel, OPENMPT_MODULE_COMMAND_INSTRUMENT);
                int32_t& last = given[static_cast<size_t>(channel)];
                if (instrument != 0) last = instrument;
                if (note >= 1 && note < kFirstSpecialNote) into.notes.push_back({order, row, channel + 1, last});
            }
    }
}

std::string SongSource::formatName() const {
    const char* type = openmpt_module_get_metadata(module_, "type");
    std::string name = type ? type : "";
    openmpt_free_string(type);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    return name;
}
