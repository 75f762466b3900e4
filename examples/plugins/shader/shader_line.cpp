#include "shader_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A whole field as a decimal integer of at most nine digits (scene and layer numbers).
bool readIndex(std::string_view s, long& out) {
    s = trim(s);
    if (s.empty() || s.size() > 10) return false;
    const std::string copy(s);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(copy.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE) return false;
    out = v;
    return true;
}

bool readNumber(std::string_view s, float& out) {
    if (s.size() > 64) return false;
    const std::string copy(s);
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    // strtod also reads "nan", "inf" and hexadecimal: a shader could not use the first two.
    if (end == copy.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    // The bound is the float that 3.0e38 rounds to, as the plug-in clamps track values, compared
    // as floats: a number is taken as the float it becomes, so that float's own digits
    // ("3.00000001e+38") read too.
    const float f = static_cast<float>(v);
    if (!std::isfinite(f) || std::fabs(f) > static_cast<float>(3.0e38)) return false;
    out = f;
    return true;
}

bool readParam(std::string_view word, ShaderLine& out) {
    if (word == "blend") {
        out.blend = true;
        return true;
    }
    if (word.front() == '@') {
        const std::string_view name = word.substr(1);
        if (name.empty() || name.size() > 255) return false;
        for (const char c : name)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' ||
                  c == '-'))
                return false;
        if (out.paramCount < kMaxParams) out.tracks[out.paramCount++] = std::string(name);
        return true;
    }
    float v;
    if (!readNumber(word, v)) return false;
    if (out.paramCount < kMaxParams) out.params[out.paramCount++] = v;
    return true;
}

}  // namespace

bool ParseShaderLine(const char* text, ShaderLine& out) {
    out = ShaderLine{};
    if (!text) return false;
    std::string_view rest(text);

    // ",scene,layer" from the end.
    size_t comma = rest.rfind(',');
    if (comma == std::string_view::npos || !readIndex(rest.substr(comma + 1), out.layer)) return false;
    rest = rest.substr(0, comma);
    comma = rest.rfind(',');
    if (comma == std::string_view::npos || !readIndex(rest.substr(comma + 1), out.scene)) return false;
    rest = rest.substr(0, comma);

    const size_t nameEnd = rest.find_first_of(" \t,");
    out.file = std::string(rest.substr(0, nameEnd));
    if (out.file.empty() || out.file.size() > 4096) return false;
    if (nameEnd == std::string_view::npos) return true;

    std::string_view params = rest.substr(nameEnd);
    // "FILE,a,b": a comma right after the name separates it from a first parameter, which must
    // then be there; blanks after the name may also just end the line.
    if (params.front() == ',') params.remove_prefix(1);
    else if (trim(params).empty()) return true;
    // Fields between commas, each holding one or more words between blanks.
    for (;;) {
        const size_t end = params.find(',');
        std::string_view field = trim(params.substr(0, end));
        if (field.empty()) return false;
        while (!field.empty()) {
            size_t wordEnd = 0;
            while (wordEnd < field.size() && !isBlank(field[wordEnd])) ++wordEnd;
            if (!readParam(field.substr(0, wordEnd), out)) return false;
            field = trim(field.substr(wordEnd));
        }
        if (end == std::string_view::npos) return true;
        params = params.substr(end + 1);
    }
}
