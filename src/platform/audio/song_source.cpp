#include "song_source.h"

#include <libopenmpt/libopenmpt.h>

#include "zip_module.h"

std::unique_ptr<SongSource> SongSource::load(const std::string& bytes, int mixRate) {
    std::string unzipped;
    const std::string* data = &bytes;
    if (IsZipArchive(bytes)) {
        unzipped = UnzipModule(bytes);
        data = &unzipped;
    }
    if (data->empty()) return nullptr;
    // libopenmpt finds the format from the content; its log and errors stay silent.
    openmpt_module* module = openmpt_module_create_from_memory2(
        data->data(), data->size(), openmpt_log_func_silent, nullptr, openmpt_error_func_ignore, nullptr,
        nullptr, nullptr, nullptr);
    if (!module) return nullptr;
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

std::string SongSource::formatName() const {
    const char* type = openmpt_module_get_metadata(module_, "type");
    std::string name = type ? type : "";
    openmpt_free_string(type);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    return name;
}
