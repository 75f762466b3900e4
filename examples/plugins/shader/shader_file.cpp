#include "shader_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool ReadShaderFile(const std::string& path, std::string& text, std::string& why) {
    text.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        why = std::string("cannot read it: ") + std::strerror(errno);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
        text.append(buffer, n);
        if (static_cast<long>(text.size()) > kMaxShaderBytes) {
            why = "cannot read it: larger than " + std::to_string(kMaxShaderBytes) + " bytes";
            ok = false;
            break;
        }
    }
    if (ok && std::ferror(f)) {
        why = std::string("cannot read it: ") + std::strerror(errno);  // a folder, for instance
        ok = false;
    }
    std::fclose(f);
    if (ok && text.find('\0') != std::string::npos) {
        why = "holds a NUL byte, not a shader's text";
        ok = false;
    }
    return ok;
}
